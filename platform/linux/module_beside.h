// Our modules (korvane-window.so, korvane-recorder.so) live beside the platform library, which
// is beside the program: each is loaded on first use, once, and stays loaded until the end.
#pragma once

#include <string>

namespace gfx {

struct ModuleEntry {
  void* function = nullptr;  // nullptr when the module or its entry cannot be loaded
  std::string error;         // then, why
};

// The exported function `entry` of `file` in the platform library's folder. Loads the module
// the first time only; later calls with the same file give the same answer.
ModuleEntry LoadModuleEntry(const char* file, const char* entry);

}  // namespace gfx
