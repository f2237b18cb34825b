// Finding the console's Japanese Gothic monospace font through fontconfig.
#pragma once

#include <string>

namespace gfx {

// The file of "IPAGothic" (monospace, Japanese), else of any monospace font that covers
// kana; empty when there is none.
std::string FindConsoleFontFile();

}  // namespace gfx
