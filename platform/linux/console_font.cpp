// fontconfig look-up of the console font by family, spacing and coverage.
#include "platform/console_font.h"

#include <fontconfig/fontconfig.h>

namespace gfx {
namespace {

constexpr const char* ConsoleFontFamily = "IPAGothic";
constexpr FcChar32 KanaProbe = 0x3042;  // HIRAGANA LETTER A

// Best match for the pattern, accepted only if it is monospace (or dual-width) and draws kana.
std::string MatchFile(const char* family) {
  FcPattern* pattern = FcPatternCreate();
  if (family) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return {};

  std::string file;
  FcChar8* path = nullptr;
  FcCharSet* charset = nullptr;
  int spacing = FC_PROPORTIONAL;
  const bool mono = FcPatternGetInteger(match, FC_SPACING, 0, &spacing) == FcResultMatch &&
                    spacing >= FC_DUAL;  // dual: wide characters take two cells
  const bool kana = FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch &&
                    FcCharSetHasChar(charset, KanaProbe);
  if (mono && kana && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
    file = reinterpret_cast<const char*>(path);
  }
  FcPatternDestroy(match);
  return file;
}

}  // namespace

std::string FindConsoleFontFile() {
  if (!FcInit()) return {};
  std::string file = MatchFile(ConsoleFontFamily);
  if (file.empty()) file = MatchFile(nullptr);
  return file;
}

}  // namespace gfx
