// One viewer: its surfaces, data tables, object slots and playback state, owned together,
// with the folder its files are read from and the window its surfaces are bound to.
#pragma once

#include <filesystem>

#include "core/asset_loading.h"
#include "core/frame_pacing.h"
#include "core/frame_sinks.h"
#include "core/glyph_text.h"
#include "core/overlays.h"
#include "core/playback.h"
#include "core/playback_controller.h"
#include "core/viewer_surfaces.h"
#include "data/ground_object_table.h"
#include "data/map_grid.h"
#include "data/mover_path_table.h"
#include "data/row_triggers.h"
#include "data/text_output.h"
#include "objects/kind_map.h"
#include "objects/object_slots.h"
#include "platform/clock.h"
#include "platform/window_canvas.h"

struct ViewerServices {
  gfx::WindowCanvas* window = nullptr;  // none: frames are composed but shown nowhere
  gfx::Clock* clock = nullptr;          // none: the system clock
  EscapeKey* escape = nullptr;          // none: the playback never pauses
  bool unpaced = false;
  PlaybackKeys* keys = nullptr;         // none: no playback keys
};

class LiveReload;

class Viewer {
 public:
  // The pipeline starts with the sink that presents to the window.
  Viewer(std::filesystem::path dataFolder, const ViewerServices& services);
  Viewer(const Viewer&) = delete;
  Viewer& operator=(const Viewer&) = delete;

  const std::filesystem::path dataFolder;
  gfx::WindowCanvas* const window;

  ViewerSurfaces surfaces;
  MapGrid mapGrid;
  RowTriggers rowTriggers{};
  GroundObjectTable groundObjectTable;
  MoverPathTable moverPathTable;
  KindMap kindMap{};
  ObjectSlots objectSlots{};

  GlyphCursorPosition glyphCursor;
  BoxPoint lastBoxPoint;
  FramePipeline pipeline;
  PlaybackController controller;
  LiveReload* liveReload = nullptr;  // --watch: the data folder's edits, read between frames
  ViewerOverlay overlay{*this};
  PresentSink* presentSink = nullptr;  // the pipeline's first sink
};

// Start-up's loading, in its order: the assets (taking over reads started for them), the map
// grid, the kind map, the mover path table and then the ground object table, whose record
// numbers are shown on progress.
void LoadViewerFiles(Viewer& viewer, TextOutput& progress,
                     GeneratedMasks masks = GeneratedMasks::Written,
                     StartedAssetReads started = nullptr);
