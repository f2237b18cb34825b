// Keeps the shared libraries loaded so far in memory until the process ends, even once
// their users unload them (SDL unloads the GL driver when it shuts down). The leak checker
// can then name the frames of what they left behind, and match them to its suppressions.
#pragma once

void PinLoadedLibraries();
