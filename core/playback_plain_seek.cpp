// Seeking by composing every frame without handing it on: exact, and as slow as playing
// unpaced.
#include "core/playback.h"

void Playback::SeekTo(std::int32_t row) {
  while (row_ > row && row_ >= LastPlaybackRow) ComposeNext();
}
