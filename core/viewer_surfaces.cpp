// The viewer's surfaces, constructed empty before anything is loaded.
#include "core/viewer_surfaces.h"

// Defines one process-wide set of surfaces and the reset that returns them to their empty state.
// ResetViewerSurfaces visits each surface and array element, dropping its image and its window
// binding.
Surface FrameBuffer;
Surface ScrollBuffer;
PixelSurface MaskWorkSurface;
PixelSurface TileSet[TileCount];
PixelSurface SpriteImages[SpriteVariants][SpriteNumbers];
Surface SpriteMasks[SpriteVariants][SpriteNumbers];
PixelSurface GlyphSet[GlyphCount];

namespace {

// Taking the base Surface lets one helper serve both surface kinds.
void Unbind(Surface& s) {
  s.window = nullptr;
  s.backBuffer = nullptr;
  s.useBackBuffer = 0;
}

// Pixel surfaces also carry a row delay, which has to go back to 0 with the image.
void ResetPixelSurface(PixelSurface& s) {
  s.ReleaseImage();
  s.SetRowDelay(0);
  Unbind(s);
}

}  // namespace

void ResetViewerSurfaces() {
  FrameBuffer.DeleteImage();
  Unbind(FrameBuffer);
  ScrollBuffer.DeleteImage();
  Unbind(ScrollBuffer);
  ResetPixelSurface(MaskWorkSurface);
  for (PixelSurface& tile : TileSet) ResetPixelSurface(tile);
  for (auto& variant : SpriteImages)
    for (PixelSurface& image : variant) ResetPixelSurface(image);
  for (auto& variant : SpriteMasks)
    for (Surface& mask : variant) {
      mask.DeleteImage();
      Unbind(mask);
    }
  for (PixelSurface& glyph : GlyphSet) ResetPixelSurface(glyph);
}
