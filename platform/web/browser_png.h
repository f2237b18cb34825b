// PNG files made by the browser's encoder and offered as downloads.
#pragma once

#include <string>

#include "platform/gfx/bitmap.h"

namespace gfx {

// Starts the download of the image as a PNG named after the last part of `name`; false for
// an empty image or a page without a download handler.
bool DownloadPng(const Bitmap& image, const std::string& name);

}  // namespace gfx
