// The export run: the data folder loaded with no window and the areas asked for written.
#pragma once

struct ViewerOptions;

// 0 when every picture and list was written, 1 when one was not, 2 for an unusable folder.
int RunExport(const ViewerOptions& options);
