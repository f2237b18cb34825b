// CSV lines for the data reader tests.
#include "data_test_files.h"

std::string CsvLine(int count, std::string_view field) {
  std::string line;
  for (int i = 0; i < count; ++i) {
    if (i > 0) line += ',';
    line += field;
  }
  return line + "\r\n";
}
