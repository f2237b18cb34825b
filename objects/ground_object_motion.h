// Per-frame motion of the objects that are not movers: riding down with the map, or, for
// the hold object, descending to the hold line, holding, and rising away once released.
#pragma once

// i is an occupied slot that does not hold a mover.
void MoveGroundObject(int i);
