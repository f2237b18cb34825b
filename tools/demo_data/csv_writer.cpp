// CSV lines in the data files' own dialect: no quoting, CR LF line ends.
#include "tools/demo_data/csv_writer.h"

namespace demo {

void AppendCsvLine(std::string& out, const std::vector<std::string>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    out += fields[i];
  }
  out += "\r\n";
}

void AppendCsvLine(std::string& out, const std::vector<int>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    out += std::to_string(fields[i]);
  }
  out += "\r\n";
}

}  // namespace demo
