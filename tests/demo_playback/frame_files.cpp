// PNG frames through libpng's simplified reader; BMP tiles and sprites by hand.
#include "tests/demo_playback/frame_files.h"

#include <png.h>

#include <fstream>
#include <iterator>

// Decodes PNG and BMP files into the same 0xRRGGBB, top-row-first layout, so that pixels from
// either can be compared directly. Both readers set the image's size only after their checks pass,
// so a width of 0 tells the caller that reading failed.
RgbImage ReadPng(const std::string& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  RgbImage image;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return image;
  // The format must be set before PNG_IMAGE_SIZE, which derives the buffer size from it.
  png.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(png));
  // A row stride of 0 means tightly packed rows, which the 3 * i indexing below relies on.
  if (!png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr)) return image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  for (std::size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = (std::uint32_t{bytes[3 * i]} << 16) | (std::uint32_t{bytes[3 * i + 1]} << 8) |
                      bytes[3 * i + 2];
  return image;
}

RgbImage ReadBmp24(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
  RgbImage image;
  auto le32 = [&b](std::size_t at) {
    return static_cast<std::int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
                                     (std::uint32_t{b[at + 3]} << 24));
  };
  // An unopened file gives no bytes and stops here, before le32 indexes the header.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || (b[28] | (b[29] << 8)) != 24) return image;
  const std::int32_t offset = le32(10), width = le32(18), height = le32(22);
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  // Bytes after the pixel data are accepted; a negative height, which marks a top-down BMP, is
  // refused.
  if (width <= 0 || height <= 0 || b.size() < offset + stride * height) return image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    // The file stores the bottom row first: with height 4, y = 0 reads stored row 3.
    const unsigned char* row = b.data() + offset + stride * (height - 1 - y);
    for (int x = 0; x < width; ++x)
      image.pixels[static_cast<std::size_t>(y) * width + x] =
          (std::uint32_t{row[3 * x + 2]} << 16) | (row[3 * x + 1] << 8) | row[3 * x];
  }
  return image;
}
