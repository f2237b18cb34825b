// Loading for an export: no window, no pacing, masks generated in memory only.
#include "core/export_start.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "core/area_export.h"
#include "core/command_line.h"
#include "core/viewer.h"
#include "data/text_output.h"

// Loads the data folder into a windowless, unpaced viewer and writes the requested areas as
// pictures. The options are settled before the load, so a bad layer list or an output folder that
// cannot be created ends with 2 at once. After that, a failed area is reported and the rest are
// still tried, leaving status 1.
int RunExport(const ViewerOptions& options) {
  const ViewingOptions& o = options.viewing;
  std::error_code error;
  if (!options.dataFolder.empty() && !std::filesystem::is_directory(options.dataFolder, error)) {
    std::fprintf(stderr, "korvane-map: cannot use %s as the data folder\n",
                 options.dataFolder.c_str());
    return 2;
  }
  ExportLayers layers;
  std::string problem;
  if (!ParseExportLayers(o.layers, layers, problem)) {
    std::fprintf(stderr, "korvane-map: %s\n", problem.c_str());
    return 2;
  }
  if (!o.exportAllFolder.empty()) {
    // An existing folder is not an error here, so an export can go into the same one again.
    std::filesystem::create_directories(o.exportAllFolder, error);
    if (error) {
      std::fprintf(stderr, "korvane-map: cannot create %s: %s\n", o.exportAllFolder.c_str(),
                   error.message().c_str());
      return 2;
    }
  }
  ViewerServices services;
  services.unpaced = true;
  const auto viewer = std::make_unique<Viewer>(options.dataFolder, services);
  NoProgress progress;
  LoadViewerFiles(*viewer, progress, GeneratedMasks::InMemory);

  int status = 0;
  auto write = [&](std::int32_t area, const std::string& path) {
    if (ExportArea(*viewer, area, path, layers, o.exportScale, problem)) return;
    std::fprintf(stderr, "korvane-map: %s\n", problem.c_str());
    status = 1;
  };
  // Area 0 stands for no single area; both kinds of export can run in one call.
  if (o.exportArea != 0) write(o.exportArea, o.exportOutput);
  if (!o.exportAllFolder.empty()) {
    for (std::int32_t area = FirstArea; area <= LastArea; ++area) {
      char name[16];
      // Pads to two digits: area 7 becomes area-07.png.
      std::snprintf(name, sizeof name, "area-%02d.png", area);
      write(area, (std::filesystem::path(o.exportAllFolder) / name).string());
    }
  }
  return status;
}
