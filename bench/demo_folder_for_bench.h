// A demo data folder for the measurements: generated once per run into a temporary folder.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/demo_data/demo_folder.h"

inline std::filesystem::path MakeBenchDemoFolder(const std::string& tag) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("korvane-" + tag + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  demo::WriteOptions options;
  options.outputDir = folder.string();
  std::string error;
  if (!demo::WriteDemoFolder(options, error)) {
    std::fprintf(stderr, "cannot write the demo folder: %s\n", error.c_str());
    std::exit(1);
  }
  return folder;
}
