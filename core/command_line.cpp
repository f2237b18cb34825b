// Option parsing and the --help text.
#include "core/command_line.h"

#include <charconv>
#include <string_view>

#include "platform/video_recorder.h"

namespace {

// Turns the arguments into ViewerOptions one by one, stopping at the first bad one with a message
// in error and false; what was set before then stays set. Numbers pass through ParseUnsigned,
// which accepts a text only when from_chars uses all of it, so "", "12x", "-1" and a number beyond
// 64 bits fail. Names not known here are handed to ParseViewingOption, and rules between options
// are tested after the loop, once every argument has been seen. The help text is a separate
// constant text with the viewing and key parts inserted.
bool ParseUnsigned(std::string_view text, std::uint64_t& value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

bool ParseFrameList(std::string_view text, std::vector<std::uint64_t>& frames) {
  while (true) {
    const std::size_t comma = text.find(',');
    std::uint64_t frame = 0;
    // For "100,130" the first pass reads 100 and drops four characters; the second finds no comma,
    // so substr takes the whole rest, 130. An empty piece, as in "100,", fails. Numbers are
    // appended as they are read, with no test of order or repeats.
    if (!ParseUnsigned(text.substr(0, comma), frame)) return false;
    frames.push_back(frame);
    if (comma == std::string_view::npos) return true;
    text.remove_prefix(comma + 1);
  }
}

// A-B, both inclusive, A no later than B.
bool ParseFrameRange(std::string_view text, std::uint64_t& first, std::uint64_t& last) {
  // Numbers carry no sign, so the first dash must be the separator: "-5" and "5-" fail on an empty
  // half, "1-2-3" on "2-3". "5-5" is a range of one frame.
  const std::size_t dash = text.find('-');
  return dash != std::string_view::npos && ParseUnsigned(text.substr(0, dash), first) &&
         ParseUnsigned(text.substr(dash + 1), last) && first <= last;
}

}  // namespace

bool ParseCommandLine(int argc, const char* const* argv, ViewerOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::string_view joined;  // the value of --name=value
    bool hasJoined = false;
    // Only names with two dashes are split, at the first equals sign: "--data=a=b" gives the name
    // --data and the value a=b. The value has to be taken before arg is shortened to the name.
    if (const std::size_t equals = arg.find('='); arg.starts_with("--") && equals != arg.npos) {
      joined = arg.substr(equals + 1);
      arg = arg.substr(0, equals);
      hasJoined = true;
    }
    auto value = [&](std::string_view& out) {
      if (hasJoined) {
        // Clearing the flag marks the joined value as used; the test at the end of the loop body
        // refuses one that is still set.
        hasJoined = false;
        out = joined;
        return true;
      }
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return false;
      }
      // Moving i on here keeps the loop from reading the value as an option. The next argument is
      // taken whatever it looks like, so "--data --json" names a folder --json.
      out = argv[++i];
      return true;
    };
    std::string_view text;
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on after this flag, so a bad argument further along still makes the call
      // fail.
      options.showHelp = true;
    } else if (arg == "--version") {
      options.showVersion = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--unpaced") {
      options.unpaced = true;
    } else if (arg == "--watch") {
      options.watch = true;
    } else if (arg == "--check") {
      options.check = true;
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg == "--data") {
      if (!value(text)) return false;
      options.dataFolder = text;
    } else if (arg == "--capture") {
      if (!value(text)) return false;
      options.captureFolder = text;
    } else if (arg == "--capture-every") {
      if (!value(text)) return false;
      std::uint64_t every = 0;
      // The range is tested on the 64-bit number, before the narrowing below: 4294967296 would
      // otherwise turn into 0, the very step refused here.
      if (!ParseUnsigned(text, every) || every == 0 || every > UINT32_MAX) {
        error = "--capture-every needs a whole number of at least 1";
        return false;
      }
      options.captureEvery = static_cast<std::uint32_t>(every);
    } else if (arg == "--escape-at") {
      if (!value(text)) return false;
      // The list is added to what is already held, so giving the option twice joins both lists,
      // whereas a repeated --data or --record replaces the earlier value.
      if (!ParseFrameList(text, options.escapeAt)) {
        error = "--escape-at needs frame numbers separated by commas";
        return false;
      }
    } else if (arg == "--record") {
      if (!value(text)) return false;
      options.recordPath = text;
    } else if (arg == "--record-scale") {
      if (!value(text)) return false;
      std::uint64_t scale = 0;
      // The limit and its message both come from the recorder's MaxScale, so they move together.
      if (!ParseUnsigned(text, scale) || scale < 1 || scale > gfx::RecordingOptions::MaxScale) {
        error = "--record-scale needs a whole number from 1 to " +
                std::to_string(gfx::RecordingOptions::MaxScale);
        return false;
      }
      options.recordScale = static_cast<int>(scale);
    } else if (arg == "--record-frames") {
      if (!value(text)) return false;
      if (!ParseFrameRange(text, options.recordFirst, options.recordLast)) {
        error = "--record-frames needs two frame numbers A-B, A no later than B";
        return false;
      }
    } else {
      bool known = false;
      // The value lambda is passed on, so viewing options take both "--name value" and
      // "--name=value". A false result with known set ends the parse with the error as the call
      // left it; known still false means the name belongs to nobody, and the message is made here.
      if (!ParseViewingOption(arg, value, options.viewing, error, known) && known) return false;
      if (!known) {
        error = "unknown option " + std::string(arg);
        return false;
      }
    }
    // No branch asked for the joined value, so the option is a plain switch: "--json=1" ends here.
    if (hasJoined) {
      error = std::string(arg) + " takes no value";
      return false;
    }
  }
  // Tested after the loop so that the two options may come in either order.
  if (options.json && !options.check) {
    error = "--json goes with --check";
    return false;
  }
  return CheckViewingOptions(options.viewing, error);
}

std::string HelpText() {
  // Neighbouring literals merge by themselves; a plus is needed only around the inserted parts,
  // each of which has to end its own last line. Limits and defaults are fixed text here, such as
  // the 1 to 8 of --record-scale, so a change of MaxScale has to be repeated in this text.
  return "Usage: korvane-map [options]\n"
         "Plays back the area maps of a data folder, by default the working directory.\n"
         "\n"
         "  --data DIR          read the data files from DIR\n"
         "  --headless          run without a window: the text goes to standard output and\n"
         "                      standard input is the keyboard (a line answers AREA=, one\n"
         "                      byte is one key; the end of input closes the viewer)\n"
         "  --unpaced           do not wait between frames\n"
         "  --check             report what the viewer will do with the data folder, with no\n"
         "                      window, writing nothing; exit status 0 when it finds no\n"
         "                      error or warning, 1 otherwise\n"
         "  --json              with --check: the report as one JSON document\n"
         "  --capture DIR       write presented frames as DIR/frame-NNNNNN.png; a frame\n"
         "                      takes about 42 KB of disk, so every frame of the longest\n"
         "                      area (1, about 30,000 frames) needs about 1.4 GB. A frame\n"
         "                      that cannot be written stops the capture; the viewer plays\n"
         "                      on and ends with status 1\n"
         "  --capture-every N   capture every Nth presented frame (default 1)\n"
         "  --escape-at K[,K...]  headless only: press Escape when K frames have been\n"
         "                      presented, holding it for one frame (34 ms); while paused,\n"
         "                      every 34 ms without a frame counts as one, so 100,130 pauses\n"
         "                      at frame 100 for about a second; a pause that no press\n"
         "                      ends lasts until the end of input\n"
         "  --watch             reload the data files and bitmaps as they are saved, and\n"
         "                      replay the area to the row on screen on the edited data\n"
         "  --record FILE       record the presented frames as a video, by FILE's ending:\n"
         "                      .mkv lossless, .mp4 H.264 for sharing, .gif an animated\n"
         "                      GIF for short clips; paused time is not recorded\n"
         "  --record-scale N    enlarge the recorded frames N times, 1 to 8 (default 2 for\n"
         "                      .mp4, 1 otherwise)\n"
         "  --record-frames A-B record only frames A to B, numbered as --capture names them\n" +
         ViewingHelpText() +
         "  --version           print the version\n"
         "  --help              print this help\n"
         "\n" +
         PlaybackKeysHelpText();
}
