// --watch: the data folder's changes, once settled, read again into the viewer, so that the
// playback can replay its area on the edited data from the area's first row.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/change_settling.h"
#include "core/glyph_text.h"
#include "core/playback.h"
#include "platform/clock.h"
#include "platform/folder_watch.h"
#include "platform/gfx/bitmap.h"

class Viewer;

class LiveReload {
 public:
  // Made after start-up's loading: a replay starts from the viewer's state as it is now.
  LiveReload(Viewer& viewer, std::unique_ptr<gfx::FolderWatch> watch, gfx::Clock& clock);
  ~LiveReload();
  LiveReload(const LiveReload&) = delete;
  LiveReload& operator=(const LiveReload&) = delete;

  // One poll between frames, never waiting: true when changes had settled and what they
  // touched has been read again. The note then says what was reloaded, and the data check's
  // findings in those files go to standard error.
  bool Poll();
  // Before an area starts: changes still settling are waited for, then read again without a
  // note, since nothing is on screen to replay; the findings still go to standard error.
  void ReloadPending();
  // The surfaces, slots and cursors as they were after start-up, for a replay of the area.
  void RestoreStartState();

  // "reloaded FILE: N findings", for the status line; empty before the first reload.
  const std::string& Note() const { return note_; }
  // The last reload's findings, as written to standard error.
  const std::vector<std::string>& Findings() const { return findings_; }
  int Reloads() const { return reloads_; }

 private:
  struct Entry;
  struct Stamp {
    std::filesystem::file_time_type time;
    std::uintmax_t size = 0;
  };

  void Collect();
  // The settled changes read again, their findings written, with a note if asked for; false
  // when they touched nothing.
  bool ReloadSettled(bool noted);
  // Reads again what the paths touch, in start-up's order; the names of the paths that
  // touched something.
  std::vector<std::string> Reload(const std::vector<std::string>& paths);
  // Adds the catalogue entries the path stands for; false when there are none.
  bool Touches(const std::string& path, std::set<std::size_t>& touched) const;
  bool OwnWrite(const std::string& path);
  void RecordOwnWrite(const std::string& path);

  Viewer& viewer_;
  std::unique_ptr<gfx::FolderWatch> watch_;
  gfx::Clock& clock_;
  ChangeSettling settling_;
  std::vector<Entry> catalogue_;  // every file the viewer reads, in start-up's order
  std::map<std::string, std::size_t> byName_;
  std::map<std::string, Stamp> ownWrites_;  // masks this viewer wrote, as it left them
  std::vector<std::string> seen_;

  gfx::Bitmap frameAtStart_;
  gfx::Bitmap scrollAtStart_;
  GlyphCursorPosition glyphCursorAtStart_;
  BoxPoint boxPointAtStart_;

  std::string note_;
  std::vector<std::string> findings_;
  int reloads_ = 0;
};

// Watches the viewer's data folder and hooks the reload into its playback; null, with the
// reason on standard error, when the folder cannot be watched.
std::unique_ptr<LiveReload> StartLiveReload(Viewer& viewer);
