// korvane-map --check: reads a data folder as a start would, with no window, generating no
// mask and writing nothing, and reports what the viewer will do with what it finds.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/check_report.h"
#include "core/command_line.h"
#include "core/viewer_surfaces.h"

// The findings and tallies of the folder, read into a viewer of its own.
CheckReport CheckDataFolder(const std::filesystem::path& folder);

// The line a start prints on standard error when images did not load, for example
// "0 of 701 tiles loaded from DIR (run --check for details)"; empty when all loaded.
std::string MissingImagesLine(const ViewerSurfaces& surfaces, std::string_view folder);

// Prints the report of options.dataFolder (text, or JSON with options.json) to standard
// output. 0 without errors and warnings, 1 with any, 2 when the folder cannot be used.
int RunCheck(const ViewerOptions& options);
