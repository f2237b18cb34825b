// Builds the comma-separated text of the data files: fields joined by commas, every line ended by CR LF.
#pragma once

#include <string>
#include <vector>

namespace demo {

// Appends one line; fields must hold no comma, quote or line break.
void AppendCsvLine(std::string& out, const std::vector<std::string>& fields);
void AppendCsvLine(std::string& out, const std::vector<int>& fields);

}  // namespace demo
