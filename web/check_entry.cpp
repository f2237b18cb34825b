// The page's findings panel: the data check of a folder in the page's files, in the words of
// --check. Exported to the page by the link options; the page frees the text.
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/check_report.h"
#include "core/data_check.h"

extern "C" char* KorvaneCheckFolder(const char* folder) {
  const std::string text = ReportText(CheckDataFolder(folder));
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}
