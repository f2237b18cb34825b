// Entry point of the viewer.
#include <cstdio>

int main() {
  std::puts("korvane-map: the window and the playback are not built yet.");
  return 0;
}
