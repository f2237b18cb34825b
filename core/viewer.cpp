// The viewer's construction and its loading order.
#include "core/viewer.h"

#include <memory>
#include <utility>

#include "core/asset_loading.h"

// Builds a viewer around the services it is given and then loads its data. The constructor falls
// back to the system clock when none is passed, and hands the present sink to the pipeline,
// keeping a plain pointer to it for the overlay. LoadViewerFiles fills the finished viewer
// afterwards.
Viewer::Viewer(std::filesystem::path folder, const ViewerServices& services)
    : dataFolder(std::move(folder)),
      window(services.window),
      controller(services.clock != nullptr ? *services.clock : gfx::SystemClock(), services.escape,
                 services.unpaced, services.keys) {
  presentSink = static_cast<PresentSink*>(
      &pipeline.Add(std::make_unique<PresentSink>(surfaces.FrameBuffer)));
  presentSink->SetOverlay(&overlay);
}

void LoadViewerFiles(Viewer& viewer, TextOutput& progress, GeneratedMasks masks,
                     StartedAssetReads started) {
  LoadAssets(viewer, nullptr, masks, std::move(started));
  LoadMapGrid(viewer.mapGrid, viewer.dataFolder / MapGridFileName);
  BuildKindMap(viewer.kindMap);
  // This table and the ground object table are both loaded with the same rowTriggers.
  LoadMoverPathTable(viewer.moverPathTable, viewer.rowTriggers,
                     viewer.dataFolder / MoverPathFileName, progress);
  LoadGroundObjectTable(viewer.groundObjectTable, viewer.rowTriggers,
                        viewer.dataFolder / GroundObjectFileName, progress);
}
