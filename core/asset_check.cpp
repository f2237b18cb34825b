// What loading meets, for a check: why an image did not load, from the same read and decoder
// the load ran, and the tally of each image group.
#include "core/asset_check.h"

#include <vector>

#include "data/unreadable_file.h"
#include "platform/files.h"
#include "platform/gfx/bmp_decoder.h"
#include "platform/picture_decoder.h"

namespace {

void ReportImage(AssetCheck& check, FindingLevel level, const std::string& name, std::string problem,
                 std::string effect) {
  check.sink.Report({level, name, 0, 0, "", std::nullopt, std::move(problem), std::move(effect)});
}

std::string SizeText(int width, int height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// Why an image did not load, from the same read and decoder that the load ran; "missing"
// when there is no file.
std::string ImageProblem(const std::string& path, bool bmpOnly) {
  std::vector<std::uint8_t> bytes;
  switch (gfx::ReadWholeFile(path.c_str(), gfx::MaxBmpFileBytes, bytes)) {
    case gfx::FileRead::Ok:
      break;
    case gfx::FileRead::TooLarge:
      return "refused: TooLarge";
    default:
      return UnreadableReason(path);
  }
  const ImageKind kind = ImageFile::DetectKind(bytes.data(), bytes.size());
  if (bmpOnly && kind != ImageKind::Bmp) return "refused: masks are read as BMP only";
  switch (kind) {
    case ImageKind::Bmp:
      return std::string("refused: ") + gfx::BmpRefusalName(gfx::DecodeBmp(bytes.data(), bytes.size()).refusal);
    case ImageKind::Jpeg:
      return std::string("refused: ") +
             gfx::PictureRefusalName(gfx::DecodeJpeg(bytes.data(), bytes.size()).refusal);
    case ImageKind::Gif:
      return std::string("refused: ") +
             gfx::PictureRefusalName(gfx::DecodeGif(bytes.data(), bytes.size()).refusal);
    case ImageKind::Png:
      return "refused: a PNG file, which is only measured";
    default:
      return "refused: not a BMP, JPEG or GIF file";
  }
}

}  // namespace

// Counts a load in its group's tally; a failed one is reported as missing (a note, which the
// check makes an error when something needs the file) or refused (an error). The check says
// what needs it.
void TallyLoad(AssetCheck* check, GroupTally AssetCheck::*group, const std::string& name,
               const std::string& path, bool loaded, ImageKind kind) {
  if (check == nullptr || group == nullptr) return;
  GroupTally& tally = check->*group;
  if (loaded) {
    ++tally.loaded;
    if (kind == ImageKind::Jpeg || kind == ImageKind::Gif)
      ReportImage(*check, FindingLevel::Note, name,
                  std::string(kind == ImageKind::Jpeg ? "a JPEG" : "a GIF") + " file under a .bmp name",
                  "read as what its leading bytes say");
    return;
  }
  const std::string problem = ImageProblem(path, false);
  if (problem == "missing") {
    ReportImage(*check, FindingLevel::Note, name, problem, "nothing draws it");
    return;
  }
  ++tally.refused;
  ReportImage(*check, FindingLevel::Error, name, problem, "nothing draws it");
}

// The mask of a sprite whose image loaded, as a check sees it: nothing is generated.
void CheckMask(AssetCheck& check, const PixelSurface& image, Surface& mask, const std::string& imageName,
               const std::string& maskName, const std::string& maskPath, gfx::FileReadAhead* ahead) {
  if (mask.LoadBitmapFile(maskPath.c_str(), ahead) == 1) {
    ++check.masks.loaded;
    if (mask.Width() != image.Width() || mask.Height() != image.Height())
      ReportImage(check, FindingLevel::Warning, maskName,
                  "the mask is " + SizeText(mask.Width(), mask.Height()) + ", its sprite " +
                      SizeText(image.Width(), image.Height()),
                  "the mask is applied at its own size");
    return;
  }
  const std::string problem = ImageProblem(maskPath, true);
  if (problem == "missing") {
    ReportImage(check, FindingLevel::Note, maskName, problem,
                "generated from " + imageName + " and written here on the first start");
    return;
  }
  ++check.masks.refused;
  // The writer replaces a regular file only.
  ReportImage(check, FindingLevel::Error, maskName, problem,
              problem == "not a regular file"
                  ? "a mask is generated on every start and cannot be written there: a message box each time"
                  : "a mask is generated and written over it on the first start");
}
