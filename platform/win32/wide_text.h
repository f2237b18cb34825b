// UTF-8, as the rest of the viewer keeps its text and paths, to and from the UTF-16 that the
// Windows API takes. Malformed input becomes U+FFFD rather than failing.
#pragma once

#include <string>
#include <string_view>

namespace gfx {

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

}  // namespace gfx
