// Which files a changed path touches, and reading them again as start-up reads them: images
// one by one, the map grid whole, and both record tables together since they share the
// RowTriggers.
#include "core/live_reload.h"

#include <cstdio>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>

#include "core/asset_loading.h"
#include "core/check_report.h"
#include "core/data_check.h"
#include "core/viewer.h"
#include "data/text_output.h"

namespace {

// Matches the paths reported by a folder watch against a catalogue of data file names, and reads
// the matching data into the viewer again once the changes have settled. Poll and ReloadPending
// both gather paths through Collect and end in ReloadSettled, which has Reload do the reading and
// then checks the folder for findings in what was reloaded. Reloading a sprite can write its mask
// file, so that write is stamped and the change notice it causes is dropped by Collect.
// RestoreStartState is separate: it resets playback state but leaves the reloaded data alone.
enum class FileKind { Tile, Sprite, Glyph, Map, Records };

// The slash test keeps siblings apart: "ab/c" starts with "a" but is not below it, while "a/c" is.
// A name is not below itself, and an empty folder holds every name.
bool Below(const std::string& name, const std::string& folder) {
  return folder.empty() ||
         (name.size() > folder.size() && name.compare(0, folder.size(), folder) == 0 &&
          name[folder.size()] == '/');
}

// What a check of the folder finds in the files reloaded, in its words.
std::vector<std::string> FindingLines(const std::filesystem::path& folder,
                                      const std::vector<std::string>& reloaded) {
  std::vector<std::string> lines;
  const CheckReport report = CheckDataFolder(folder);
  for (const Finding& finding : report.findings)
    for (const std::string& path : reloaded)
      if (finding.file == path || Below(finding.file, path)) {
        lines.push_back(FindingLine(finding));
        // One matching path is enough; without the break, a finding would be listed twice when
        // both a folder and a file inside it were reloaded.
        break;
      }
  return lines;
}

void WriteFindings(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) std::fprintf(stderr, "%s\n", line.c_str());
}

void CopyInto(const gfx::Bitmap* from, gfx::Bitmap& to) {
  if (from != nullptr) to = *from;
}

// A start copy whose size differs from the bitmap's is not copied, so the surface keeps its
// present size and pixels.
void CopyBack(const gfx::Bitmap& from, gfx::Bitmap* to) {
  if (to != nullptr && to->Width() == from.Width() && to->Height() == from.Height()) *to = from;
}

}  // namespace

// Map and Records entries leave both numbers at 0, since the kind alone says what to read.
struct LiveReload::Entry {
  std::string name;
  FileKind kind;
  int number = 0;  // tile, sprite or glyph file
  int variant = 0;
};

LiveReload::LiveReload(Viewer& viewer, std::unique_ptr<gfx::FolderWatch> watch, gfx::Clock& clock)
    : viewer_(viewer), watch_(std::move(watch)), clock_(clock) {
  // The order of these pushes is the order of reloading, because Reload walks a sorted set of
  // catalogue positions.
  for (int tile = 0; tile < TileCount; ++tile)
    catalogue_.push_back({TileFileName(tile), FileKind::Tile, tile});
  for (int number = 1; number <= LoadedSpriteNumbers; ++number)
    for (int variant = 1; variant <= LoadedSpriteVariants; ++variant) {
      catalogue_.push_back({SpriteFileName(number, variant), FileKind::Sprite, number, variant});
      // The mask is filed under its sprite's number and variant, so an edit to either file reloads
      // the sprite.
      catalogue_.push_back({MaskFileName(number, variant), FileKind::Sprite, number, variant});
    }
  for (int file = 0; file < GlyphFiles; ++file)
    catalogue_.push_back({GlyphFileName(file), FileKind::Glyph, file});
  catalogue_.push_back({MapGridFileName, FileKind::Map});
  catalogue_.push_back({MoverPathFileName, FileKind::Records});
  catalogue_.push_back({GroundObjectFileName, FileKind::Records});
  // The map holds positions in the catalogue, so entries must not be added in between or reordered
  // after this.
  for (std::size_t i = 0; i < catalogue_.size(); ++i) byName_.emplace(catalogue_[i].name, i);

  CopyInto(viewer.surfaces.FrameBuffer.Bitmap(), frameAtStart_);
  CopyInto(viewer.surfaces.ScrollBuffer.Bitmap(), scrollAtStart_);
  glyphCursorAtStart_ = viewer.glyphCursor;
  boxPointAtStart_ = viewer.lastBoxPoint;
}

LiveReload::~LiveReload() = default;

void LiveReload::Collect() {
  if (!watch_) return;
  seen_.clear();
  watch_->Poll(seen_);
  if (seen_.empty()) return;
  const std::uint32_t now = clock_.TickMs();
  // Touches needs a set to fill, but only its yes or no matters here; Reload works out the entries
  // again later.
  std::set<std::size_t> ignored;
  for (std::string& path : seen_) {
    // Files the viewer never reads, such as an editor's swap files, and the masks it wrote
    // itself neither wait for a quiet spell nor start one.
    if (!Touches(path, ignored) || OwnWrite(path)) continue;
    settling_.Add(std::move(path), now);
  }
}

// The order of the test matters: ReloadSettled takes the paths out of settling_, so it must not
// run before they have settled.
bool LiveReload::Poll() {
  Collect();
  return settling_.Settled(clock_.TickMs()) && ReloadSettled(true);
}

// Collects again after each short sleep, so changes that arrive during the wait join the same
// reload. When the loop ends, either nothing is pending or everything pending has settled.
void LiveReload::ReloadPending() {
  Collect();
  while (settling_.Pending() && !settling_.Settled(clock_.TickMs())) {
    clock_.SleepMs(SettleMs / 10);
    Collect();
  }
  if (settling_.Pending()) ReloadSettled(false);
}

bool LiveReload::ReloadSettled(bool noted) {
  const std::vector<std::string> reloaded = Reload(settling_.Take());
  // Paths that touch no catalogue entry leave the count, the note and the earlier findings as they
  // were.
  if (reloaded.empty()) return false;
  reloads_ += 1;
  findings_ = FindingLines(viewer_.dataFolder, reloaded);
  if (noted) {
    note_ = "reloaded " + reloaded.front();
    // The first name stands for the rest: with three names the note reads "reloaded A and 2 more".
    if (reloaded.size() > 1) note_ += " and " + std::to_string(reloaded.size() - 1) + " more";
    note_ += ": " + Plural(static_cast<int>(findings_.size()), "finding");
    std::fprintf(stderr, "korvane-map: %s\n", note_.c_str());
  }
  WriteFindings(findings_);
  return true;
}

// The slots are emptied rather than copied back. The map grid and record tables are not touched,
// so a replay runs on the data last read.
void LiveReload::RestoreStartState() {
  CopyBack(frameAtStart_, viewer_.surfaces.FrameBuffer.Bitmap());
  CopyBack(scrollAtStart_, viewer_.surfaces.ScrollBuffer.Bitmap());
  viewer_.objectSlots = ObjectSlots{};
  viewer_.glyphCursor = glyphCursorAtStart_;
  viewer_.lastBoxPoint = boxPointAtStart_;
}

// Gathers the entries in a set before reading, so an entry touched by several paths is read once.
// The returned names keep the order of the paths and may be folders, which FindingLines matches by
// prefix.
std::vector<std::string> LiveReload::Reload(const std::vector<std::string>& paths) {
  std::set<std::size_t> touched;
  std::vector<std::string> names;
  for (const std::string& path : paths)
    if (Touches(path, touched)) names.push_back(path);

  bool records = false;
  for (const std::size_t i : touched) {
    const Entry& entry = catalogue_[i];
    switch (entry.kind) {
      case FileKind::Tile:
        ReloadTile(viewer_, entry.number);
        break;
      case FileKind::Sprite:
        if (ReloadSprite(viewer_, entry.number, entry.variant))
          RecordOwnWrite(MaskFileName(entry.number, entry.variant));
        break;
      case FileKind::Glyph:
        ReloadGlyphFile(viewer_, entry.number);
        break;
      case FileKind::Map:
        // Starting from a default grid means no cell of the old map can survive the load.
        viewer_.mapGrid = MapGrid{};
        LoadMapGrid(viewer_.mapGrid, viewer_.dataFolder / MapGridFileName);
        break;
      case FileKind::Records:
        // Only noted here, so that a change to both record files still leads to a single load of
        // the pair.
        records = true;
        break;
    }
  }
  if (records) {
    // Both tables register into the one index, movers first as at start-up.
    NoProgress quiet;
    // Emptying the index drops the triggers of both tables, so both are read again even if only
    // one file changed.
    viewer_.rowTriggers = RowTriggers{};
    viewer_.moverPathTable = MoverPathTable{};
    viewer_.groundObjectTable = GroundObjectTable{};
    LoadMoverPathTable(viewer_.moverPathTable, viewer_.rowTriggers,
                       viewer_.dataFolder / MoverPathFileName, quiet);
    LoadGroundObjectTable(viewer_.groundObjectTable, viewer_.rowTriggers,
                          viewer_.dataFolder / GroundObjectFileName, quiet);
  }
  return names;
}

// Adds to the set without clearing it, so calls can be accumulated over many paths. An exact file
// name is tried first, and only an unknown path is treated as a folder.
bool LiveReload::Touches(const std::string& path, std::set<std::size_t>& touched) const {
  if (const auto it = byName_.find(path); it != byName_.end()) {
    touched.insert(it->second);
    return true;
  }
  // A folder made, moved or lost stands for every file below it.
  bool any = false;
  for (std::size_t i = 0; i < catalogue_.size(); ++i)
    if (Below(catalogue_[i].name, path)) {
      touched.insert(i);
      any = true;
    }
  return any;
}

// A path counts as the viewer's own write while its time and size still equal the stamp, so
// repeated notices for one write are all ignored. On a mismatch the stamp is dropped, and later
// changes count as edits until the mask is written again.
bool LiveReload::OwnWrite(const std::string& path) {
  const auto it = ownWrites_.find(path);
  if (it == ownWrites_.end()) return false;
  std::error_code error;
  const auto time = std::filesystem::last_write_time(viewer_.dataFolder / path, error);
  const auto size = std::filesystem::file_size(viewer_.dataFolder / path, error);
  if (!error && time == it->second.time && size == it->second.size) return true;
  ownWrites_.erase(it);  // changed since: someone else's edit
  return false;
}

void LiveReload::RecordOwnWrite(const std::string& path) {
  std::error_code error;
  Stamp stamp;
  stamp.time = std::filesystem::last_write_time(viewer_.dataFolder / path, error);
  if (!error) stamp.size = std::filesystem::file_size(viewer_.dataFolder / path, error);
  // If the time or size could not be read, no new stamp is stored and the next notice is treated
  // as an edit.
  if (!error) ownWrites_[path] = stamp;
}

std::unique_ptr<LiveReload> StartLiveReload(Viewer& viewer) {
  // An empty data folder means the working directory, which is also where joining a file name to
  // an empty path leads.
  const std::filesystem::path folder = viewer.dataFolder.empty() ? "." : viewer.dataFolder;
  std::string error;
  std::unique_ptr<gfx::FolderWatch> watch = gfx::StartFolderWatch(folder, error);
  if (!watch) {
    std::fprintf(stderr, "korvane-map: cannot watch %s: %s\n", folder.c_str(), error.c_str());
    return nullptr;
  }
  auto reload = std::make_unique<LiveReload>(viewer, std::move(watch), gfx::SystemClock());
  // The viewer gets a plain pointer and the caller the ownership, so the caller must keep the
  // returned object alive for as long as playback may use it.
  viewer.liveReload = reload.get();
  return reload;
}
