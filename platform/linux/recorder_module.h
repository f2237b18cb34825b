// The entry point of the recorder module (korvane-recorder.so), which holds the FFmpeg
// recorder so that the program loads FFmpeg's libraries only when it records.
#pragma once

#include "platform/video_recorder.h"

// A new recorder, owned by the caller.
extern "C" gfx::VideoRecorder* korvane_create_video_recorder();

namespace gfx {
inline constexpr const char* RecorderModuleFile = "korvane-recorder.so";
inline constexpr const char* RecorderModuleEntry = "korvane_create_video_recorder";
}  // namespace gfx
