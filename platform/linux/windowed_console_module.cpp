// The window from korvane-window.so, loaded when a window is first asked for.
#include <cstdio>

#include "platform/linux/module_beside.h"
#include "platform/linux/window_module.h"

namespace gfx {

std::unique_ptr<ConsoleWindow> CreateWindowedConsole() {
  const ModuleEntry module = LoadModuleEntry(WindowModuleFile, WindowModuleEntry);
  if (module.function == nullptr) {
    std::fprintf(stderr, "korvane-map: the window is not available: %s\n", module.error.c_str());
    return nullptr;
  }
  using CreateFunction = ConsoleWindow* (*)();
  return std::unique_ptr<ConsoleWindow>(reinterpret_cast<CreateFunction>(module.function)());
}

}  // namespace gfx
