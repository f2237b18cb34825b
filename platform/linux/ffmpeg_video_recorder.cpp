// The recorder on FFmpeg's libraries: .mkv lossless (x264 in RGB at quantiser 0, or FFV1),
// .mp4 as H.264 in yuv420p, .gif with each frame's own colours. Frames wait in a bounded
// queue for the encoding thread.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/linux/recorder_av_handles.h"
#include "platform/linux/recorder_module.h"
#include "platform/video_recorder.h"

namespace gfx {
namespace {

enum class Container { Mkv, Mp4, Gif };

// Enough to ride out an encoder hiccup during paced playback without holding much memory.
constexpr int QueueSlots = 8;
constexpr AVRational Milliseconds{1, 1000};
constexpr AVRational Centiseconds{1, 100};  // the resolution of a GIF frame delay
constexpr int PaletteSize = 256;
constexpr int EncoderNiceness = 10;
// The H.264 encoders' limit, and a bound on the buffers an enlarged frame needs.
constexpr int MaxRecordedSide = 8192;

bool ContainerOf(const std::string& path, Container& container) {
  std::string extension = std::filesystem::path(path).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".mkv") container = Container::Mkv;
  else if (extension == ".mp4") container = Container::Mp4;
  else if (extension == ".gif") container = Container::Gif;
  else return false;
  return true;
}

const char* MuxerName(Container container) {
  switch (container) {
    case Container::Mkv: return "matroska";
    case Container::Mp4: return "mp4";
    case Container::Gif: return "gif";
  }
  return "";
}

// COLORREF bytes are R, G, B, 0; the lossless encoders take B, G, R, 0.
inline std::uint32_t SwapRedBlue(std::uint32_t c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Writes the row `scale` times wider, each pixel passed through `convert`.
template <typename Out, typename Convert>
void WidenRow(const std::uint32_t* src, int width, int scale, Out* dst, Convert convert) {
  if (scale == 1) {
    for (int x = 0; x < width; ++x) dst[x] = convert(src[x]);
    return;
  }
  for (int x = 0; x < width; ++x) {
    const Out value = convert(src[x]);
    for (int k = 0; k < scale; ++k) *dst++ = value;
  }
}

// Colour to palette index for one frame: open addressing over a fixed table.
class ColourIndex {
 public:
  static constexpr std::uint32_t Empty = 0xFFFFFFFF;  // no COLORREF has a top byte
  void Clear() {
    std::fill(std::begin(keys_), std::end(keys_), Empty);
    size_ = 0;
  }
  // The slot of the colour, or of the empty place where it belongs; -1 when full.
  int Find(std::uint32_t colour) const {
    std::uint32_t h = (colour * 2654435761u) >> (32 - Bits);
    for (int probe = 0; probe < Size; ++probe, h = (h + 1) & (Size - 1)) {
      if (keys_[h] == colour || keys_[h] == Empty) return static_cast<int>(h);
    }
    return -1;
  }
  bool Has(int slot) const { return slot >= 0 && keys_[slot] != Empty; }
  std::uint8_t Value(int slot) const { return values_[slot]; }
  // Kept below three quarters full so that probes stay short.
  bool Insert(int slot, std::uint32_t colour, std::uint8_t value) {
    if (slot < 0 || size_ >= Size * 3 / 4) return false;
    keys_[slot] = colour;
    values_[slot] = value;
    ++size_;
    return true;
  }

 private:
  static constexpr int Bits = 13;
  static constexpr int Size = 1 << Bits;
  std::uint32_t keys_[Size];
  std::uint8_t values_[Size];
  int size_ = 0;
};

int NearestColour(std::uint32_t colour, const std::vector<std::uint32_t>& palette) {
  int best = 0;
  long bestDistance = -1;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const long dr = long{RedOf(colour)} - RedOf(palette[i]);
    const long dg = long{GreenOf(colour)} - GreenOf(palette[i]);
    const long db = long{BlueOf(colour)} - BlueOf(palette[i]);
    const long distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(i);
    }
  }
  return best;
}

struct QueuedFrame {
  std::vector<std::uint32_t> pixels;
  int width = 0;
  int height = 0;
  std::int64_t timestampMs = 0;
};

class FfmpegVideoRecorder final : public VideoRecorder {
 public:
  ~FfmpegVideoRecorder() override { Finish(); }

  std::string Open(const std::string& path, const RecordingOptions& options) override {
    if (opened_) return "the recorder has been opened before";
    if (!ContainerOf(path, container_)) {
      return "cannot record to " + path + ": the name must end in .mkv, .mp4 or .gif";
    }
    scale_ = options.scale == RecordingOptions::DefaultScale
                 ? (container_ == Container::Mp4 ? 2 : 1)
                 : options.scale;
    if (scale_ < 1 || scale_ > RecordingOptions::MaxScale) {
      return "the recording scale must be 1 to " + std::to_string(RecordingOptions::MaxScale);
    }
    if (options.firstFrame > options.lastFrame) return "the frame range ends before it starts";
    firstFrame_ = options.firstFrame;
    lastFrame_ = options.lastFrame;
    path_ = path;
    // Written under a temporary name, so that a failed recording leaves no broken file.
    partialPath_ = path + ".part";
    AVFormatContext* format = nullptr;
    int status = avformat_alloc_output_context2(&format, nullptr, MuxerName(container_),
                                                partialPath_.c_str());
    if (status < 0) return "cannot record to " + path + ": " + av::ErrorText(status);
    format_ = format;
    status = avio_open(&format_->pb, partialPath_.c_str(), AVIO_FLAG_WRITE);
    if (status < 0) {
      avformat_free_context(format_);
      format_ = nullptr;
      return "cannot open " + path + ": " + av::ErrorText(status);
    }
    opened_ = true;
    slots_.resize(QueueSlots);
    encoder_ = std::thread([this] { EncodeLoop(); });
    return {};
  }

  std::string Push(const Bitmap& frame, std::int64_t timestampMs) override {
    if (!encoder_.joinable()) return {};
    const std::uint64_t number = pushed_++;
    if (number < firstFrame_ || number > lastFrame_) return {};
    if (number == firstFrame_) firstTimestampMs_ = timestampMs;
    int slot;
    {
      std::unique_lock lock(mutex_);
      spaceFreed_.wait(lock, [this] { return queued_ < QueueSlots || !error_.empty(); });
      if (!error_.empty()) return TakeErrorLocked();
      slot = (head_ + queued_) % QueueSlots;
    }
    // The slot is outside the queue until it is published, so it is filled unlocked.
    QueuedFrame& queued = slots_[slot];
    queued.width = frame.Width();
    queued.height = frame.Height();
    queued.timestampMs = timestampMs - firstTimestampMs_;
    queued.pixels.assign(frame.Data(),
                         frame.Data() + static_cast<std::size_t>(frame.Width()) * frame.Height());
    {
      std::lock_guard lock(mutex_);
      ++queued_;
    }
    frameQueued_.notify_one();
    if (number == lastFrame_) return Finish();
    std::lock_guard lock(mutex_);
    return TakeErrorLocked();
  }

  std::string Finish() override {
    if (!encoder_.joinable()) return {};
    {
      std::lock_guard lock(mutex_);
      closing_ = true;
    }
    frameQueued_.notify_one();
    encoder_.join();
    std::lock_guard lock(mutex_);
    return TakeErrorLocked();
  }

 private:
  std::string TakeErrorLocked() {
    if (error_.empty() || errorTaken_) return {};
    errorTaken_ = true;
    return error_;
  }

  void Fail(const std::string& reason) {
    std::lock_guard lock(mutex_);
    if (error_.empty()) error_ = reason;
    spaceFreed_.notify_one();
  }

  bool Failed() {
    std::lock_guard lock(mutex_);
    return !error_.empty();
  }

  void EncodeLoop() {
    // Below the playback, so that a busy machine takes its time from the encoder and not
    // from the frame pacing; the encoder's own threads, started from here, inherit it.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), EncoderNiceness);
    for (;;) {
      int slot;
      {
        std::unique_lock lock(mutex_);
        frameQueued_.wait(lock, [this] { return queued_ > 0 || closing_; });
        if (queued_ == 0) break;
        slot = head_;
      }
      if (!Failed()) EncodeFrame(slots_[slot]);
      {
        std::lock_guard lock(mutex_);
        head_ = (head_ + 1) % QueueSlots;
        --queued_;
      }
      spaceFreed_.notify_one();
    }
    Complete();
  }

  void EncodeFrame(const QueuedFrame& queued) {
    if (codec_ == nullptr) {
      std::string reason = StartEncoder(queued.width, queued.height);
      if (!reason.empty()) return Fail(reason);
    }
    if (queued.width != sourceWidth_ || queued.height != sourceHeight_) {
      return Fail("cannot record to " + path_ + ": the frame size changed");
    }
    int status = av_frame_make_writable(frame_.get());
    if (status < 0) return Fail(WriteError(status));
    switch (container_) {
      case Container::Mkv: FillBgr0(queued); break;
      case Container::Mp4: FillYuv(queued); break;
      case Container::Gif: FillPalette(queued); break;
    }
    std::int64_t pts = av_rescale_q(queued.timestampMs, Milliseconds, codec_->time_base);
    // A GIF's centiseconds may round two close stamps together; each frame needs its own.
    if (lastPts_ != AV_NOPTS_VALUE && pts <= lastPts_) pts = lastPts_ + 1;
    if (lastPts_ != AV_NOPTS_VALUE) frameDuration_ = pts - lastPts_;
    frame_->pts = lastPts_ = pts;
    status = avcodec_send_frame(codec_.get(), frame_.get());
    if (status < 0) return Fail(WriteError(status));
    DrainPackets();
  }

  std::string StartEncoder(int width, int height) {
    sourceWidth_ = width;
    sourceHeight_ = height;
    if (width > MaxRecordedSide / scale_ || height > MaxRecordedSide / scale_) {
      return "cannot record to " + path_ + ": frames of " + std::to_string(width) + " x " +
             std::to_string(height) + " at scale " + std::to_string(scale_) +
             " would be larger than " + std::to_string(MaxRecordedSide) + " pixels a side";
    }
    const int outWidth = width * scale_;
    const int outHeight = height * scale_;
    const AVCodec* codec = nullptr;
    AVPixelFormat pixelFormat = AV_PIX_FMT_NONE;
    switch (container_) {
      case Container::Mkv:
        // x264 in RGB at quantiser 0 follows the scroll with motion search: on the map's
        // frames it is several times faster than FFV1 and ten times smaller.
        codec = avcodec_find_encoder_by_name("libx264rgb");
        if (codec == nullptr) codec = avcodec_find_encoder(AV_CODEC_ID_FFV1);
        pixelFormat = AV_PIX_FMT_BGR0;
        break;
      case Container::Mp4:
        codec = avcodec_find_encoder_by_name("libx264");
        if (codec == nullptr) codec = avcodec_find_encoder(AV_CODEC_ID_H264);
        pixelFormat = AV_PIX_FMT_YUV420P;
        break;
      case Container::Gif:
        codec = avcodec_find_encoder(AV_CODEC_ID_GIF);
        pixelFormat = AV_PIX_FMT_PAL8;
        break;
    }
    if (codec == nullptr) {
      return "cannot record to " + path_ + ": this FFmpeg has no encoder for it";
    }
    if (container_ == Container::Mp4 && (outWidth % 2 != 0 || outHeight % 2 != 0)) {
      return "cannot record to " + path_ + ": H.264 in yuv420p needs an even width and height";
    }
    codec_.reset(avcodec_alloc_context3(codec));
    if (!codec_) return WriteError(AVERROR(ENOMEM));
    codec_->width = outWidth;
    codec_->height = outHeight;
    codec_->pix_fmt = pixelFormat;
    codec_->time_base = container_ == Container::Gif ? Centiseconds : Milliseconds;
    codec_->framerate = AVRational{3000, 101};  // the cadence's average, a hint for rate control
    frameDuration_ = std::max<std::int64_t>(
        1, av_rescale_q(1, av_inv_q(codec_->framerate), codec_->time_base));
    codec_->thread_count = 0;  // as many as the machine has
    if (format_->oformat->flags & AVFMT_GLOBALHEADER) codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* settings = nullptr;
    switch (container_) {
      case Container::Mkv:
        if (codec->id == AV_CODEC_ID_H264) {
          av_dict_set(&settings, "qp", "0", 0);
          av_dict_set(&settings, "preset", "ultrafast", 0);
        } else {
          // FFV1 version 3 has slices, which are what it spreads over its threads.
          av_dict_set(&settings, "level", "3", 0);
          av_dict_set(&settings, "slices", "24", 0);
        }
        break;
      case Container::Mp4:
        av_dict_set(&settings, "preset", "fast", 0);
        av_dict_set(&settings, "crf", "16", 0);
        codec_->colorspace = AVCOL_SPC_BT709;
        codec_->color_primaries = AVCOL_PRI_BT709;
        codec_->color_trc = AVCOL_TRC_IEC61966_2_1;
        codec_->color_range = AVCOL_RANGE_MPEG;
        // Each chroma sample is the mean of its 2 x 2 pixels, so it sits at their centre.
        codec_->chroma_sample_location = AVCHROMA_LOC_CENTER;
        break;
      case Container::Gif:
        break;
    }
    int status = avcodec_open2(codec_.get(), codec, &settings);
    av_dict_free(&settings);
    if (status < 0) return "cannot start the encoder for " + path_ + ": " + av::ErrorText(status);

    AVStream* stream = avformat_new_stream(format_, nullptr);
    if (stream == nullptr) return WriteError(AVERROR(ENOMEM));
    stream->time_base = codec_->time_base;
    status = avcodec_parameters_from_context(stream->codecpar, codec_.get());
    if (status < 0) return WriteError(status);
    AVDictionary* muxing = nullptr;
    if (container_ == Container::Mp4) av_dict_set(&muxing, "movflags", "+faststart", 0);
    status = avformat_write_header(format_, &muxing);
    av_dict_free(&muxing);
    if (status < 0) return WriteError(status);
    headerWritten_ = true;

    frame_.reset(av_frame_alloc());
    packet_.reset(av_packet_alloc());
    if (!frame_ || !packet_) return WriteError(AVERROR(ENOMEM));
    frame_->format = pixelFormat;
    frame_->width = outWidth;
    frame_->height = outHeight;
    status = av_frame_get_buffer(frame_.get(), 0);
    if (status < 0) return WriteError(status);
    if (container_ == Container::Mp4) {
      scaled_.resize(static_cast<std::size_t>(outWidth) * outHeight);
      yuv_.reset(sws_getContext(outWidth, outHeight, AV_PIX_FMT_RGB0, outWidth, outHeight,
                                AV_PIX_FMT_YUV420P, SWS_AREA | SWS_ACCURATE_RND, nullptr,
                                nullptr, nullptr));
      if (!yuv_) return "cannot record to " + path_ + ": no colour conversion to yuv420p";
      const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
      sws_setColorspaceDetails(yuv_.get(), bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
    }
    return {};
  }

  std::string WriteError(int status) const {
    return "cannot write " + path_ + ": " + av::ErrorText(status);
  }

  // Enlarges each source row `scale_` times into consecutive output rows.
  template <typename Out, typename Convert>
  void FillScaled(const QueuedFrame& queued, std::uint8_t* data, int linesize, Convert convert) {
    const int outWidthBytes = queued.width * scale_ * static_cast<int>(sizeof(Out));
    for (int y = 0; y < queued.height; ++y) {
      std::uint8_t* first = data + static_cast<std::ptrdiff_t>(y) * scale_ * linesize;
      WidenRow(queued.pixels.data() + static_cast<std::size_t>(y) * queued.width, queued.width,
               scale_, reinterpret_cast<Out*>(first), convert);
      for (int k = 1; k < scale_; ++k) std::memcpy(first + k * linesize, first, outWidthBytes);
    }
  }

  void FillBgr0(const QueuedFrame& queued) {
    FillScaled<std::uint32_t>(queued, frame_->data[0], frame_->linesize[0], SwapRedBlue);
  }

  void FillYuv(const QueuedFrame& queued) {
    const int outWidth = codec_->width;
    FillScaled<std::uint32_t>(queued, reinterpret_cast<std::uint8_t*>(scaled_.data()),
                              outWidth * 4, [](std::uint32_t c) { return c; });
    const std::uint8_t* planes[1] = {reinterpret_cast<const std::uint8_t*>(scaled_.data())};
    const int strides[1] = {outWidth * 4};
    sws_scale(yuv_.get(), planes, strides, 0, codec_->height, frame_->data, frame_->linesize);
  }

  // The frame's own colours become its palette; a frame whose colours are all in the first
  // frame's palette takes that one, which the encoder then leaves out of the file. Beyond 256
  // colours the rest take their nearest palette entry.
  void FillPalette(const QueuedFrame& queued) {
    frameColours_.Clear();
    palette_.clear();
    bool inFirst = !firstPalette_.empty();
    for (const std::uint32_t colour : queued.pixels) {
      const int slot = frameColours_.Find(colour);
      if (frameColours_.Has(slot)) continue;
      if (inFirst && !firstColours_.Has(firstColours_.Find(colour))) inFirst = false;
      if (palette_.size() < PaletteSize) {
        frameColours_.Insert(slot, colour, static_cast<std::uint8_t>(palette_.size()));
        palette_.push_back(colour);
      } else {
        frameColours_.Insert(slot, colour,
                             static_cast<std::uint8_t>(NearestColour(colour, palette_)));
      }
    }
    const ColourIndex& index = inFirst ? firstColours_ : frameColours_;
    const std::vector<std::uint32_t>& colours = inFirst ? firstPalette_ : palette_;
    if (firstPalette_.empty()) {
      firstPalette_ = palette_;
      firstColours_ = frameColours_;
    }
    auto* entries = reinterpret_cast<std::uint32_t*>(frame_->data[1]);
    for (int i = 0; i < PaletteSize; ++i) {
      // FFmpeg's palette entries are 0xAARRGGBB, opaque here: no entry means transparent.
      const std::uint32_t c = i < static_cast<int>(colours.size()) ? colours[i] : 0;
      entries[i] = 0xFF000000u | (std::uint32_t{RedOf(c)} << 16) |
                   (std::uint32_t{GreenOf(c)} << 8) | BlueOf(c);
    }
    FillScaled<std::uint8_t>(queued, frame_->data[0], frame_->linesize[0],
                             [&index, &colours](std::uint32_t c) {
                               const int slot = index.Find(c);
                               if (index.Has(slot)) return index.Value(slot);
                               // Colours beyond the table's room: the nearest, looked up anew.
                               return static_cast<std::uint8_t>(NearestColour(c, colours));
                             });
  }

  void DrainPackets() {
    for (;;) {
      int status = avcodec_receive_packet(codec_.get(), packet_.get());
      if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return;
      if (status < 0) return Fail(WriteError(status));
      AVStream* stream = format_->streams[0];
      // The last frame's duration is not known until it ends; the one before stands in.
      // Without any, an MP4's edit list would leave the last frame out.
      packet_->duration = frameDuration_;
      av_packet_rescale_ts(packet_.get(), codec_->time_base, stream->time_base);
      packet_->stream_index = stream->index;
      status = av_interleaved_write_frame(format_, packet_.get());
      if (status < 0) return Fail(WriteError(status));
    }
  }

  // Flushes the encoder, writes the trailer and puts the file under its name.
  void Complete() {
    if (!Failed() && codec_ == nullptr) {
      Fail("nothing was recorded to " + path_ + ": no frame came");
    }
    if (!Failed() && avcodec_send_frame(codec_.get(), nullptr) >= 0) DrainPackets();
    if (!Failed() && headerWritten_) {
      const int status = av_write_trailer(format_);
      if (status < 0) Fail(WriteError(status));
    }
    const int closed = avio_closep(&format_->pb);
    if (closed < 0) Fail(WriteError(closed));
    avformat_free_context(format_);
    format_ = nullptr;
    std::error_code error;
    if (!Failed()) {
      std::filesystem::rename(partialPath_, path_, error);
      if (error) Fail("cannot rename " + partialPath_ + " to " + path_ + ": " + error.message());
    }
    if (Failed()) std::filesystem::remove(partialPath_, error);
  }

  Container container_ = Container::Mkv;
  int scale_ = 1;
  std::uint64_t firstFrame_ = 0;
  std::uint64_t lastFrame_ = 0;
  std::string path_;
  std::string partialPath_;

  // Caller's side.
  bool opened_ = false;
  std::uint64_t pushed_ = 0;
  std::int64_t firstTimestampMs_ = 0;

  // Shared, under mutex_: the queue is slots_[head_ .. head_ + queued_), the error text.
  std::mutex mutex_;
  std::condition_variable frameQueued_;
  std::condition_variable spaceFreed_;
  std::vector<QueuedFrame> slots_;
  int head_ = 0;
  int queued_ = 0;
  bool closing_ = false;
  std::string error_;
  bool errorTaken_ = false;
  std::thread encoder_;

  // The encoding thread's own.
  AVFormatContext* format_ = nullptr;
  av::CodecContext codec_;
  av::Frame frame_;
  av::Packet packet_;
  av::Scaler yuv_;
  bool headerWritten_ = false;
  int sourceWidth_ = 0;
  int sourceHeight_ = 0;
  std::int64_t lastPts_ = AV_NOPTS_VALUE;
  std::int64_t frameDuration_ = 0;
  std::vector<std::uint32_t> scaled_;
  ColourIndex frameColours_;
  ColourIndex firstColours_;
  std::vector<std::uint32_t> palette_;
  std::vector<std::uint32_t> firstPalette_;
};

}  // namespace

}  // namespace gfx

extern "C" __attribute__((visibility("default"))) gfx::VideoRecorder*
korvane_create_video_recorder() {
  // The libraries' own notes and statistics would repeat, or bury, the one report we give.
  static std::once_flag quiet;
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
  return new gfx::FfmpegVideoRecorder();
}
