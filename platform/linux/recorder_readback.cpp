// Decoding with libavformat and libavcodec; swscale turns each frame back into COLORREF
// pixels with the matrix the recorder writes H.264 with, each chroma sample over its own
// 2 x 2 pixels, as the recorder averaged them.
#include "platform/linux/recorder_readback.h"

#include <memory>

#include "platform/linux/recorder_av_handles.h"

namespace gfx {
namespace {

struct InputClose {
  void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};

// Borrows the format context, the codec and the callback, which must all outlive it, and owns one
// frame and one packet that are reused throughout. Run feeds packets to the decoder, ReceiveFrames
// empties it after each one, and Convert hands each picture to the callback.
class Reader {
 public:
  Reader(AVFormatContext* format, int stream, AVCodecContext* codec,
         const std::function<void(RecordedFrame&&)>& onFrame)
      : format_(format), stream_(stream), codec_(codec), onFrame_(onFrame) {}

  std::string Run() {
    // The member initializers allocate both and cannot report a failure themselves.
    if (!frame_ || !packet_) return av::ErrorText(AVERROR(ENOMEM));
    int status;
    while ((status = av_read_frame(format_, packet_.get())) >= 0) {
      // A packet of another stream leaves status at the reader's non-negative value, so it passes
      // the check below.
      if (packet_->stream_index == stream_) status = avcodec_send_packet(codec_, packet_.get());
      av_packet_unref(packet_.get());
      if (status < 0) return "cannot decode: " + av::ErrorText(status);
      // Taking out every ready frame before the next packet keeps avcodec_send_packet from
      // answering EAGAIN, which Run would treat as a failure.
      std::string reason = ReceiveFrames();
      if (!reason.empty()) return reason;
    }
    if (status != AVERROR_EOF) return "cannot read: " + av::ErrorText(status);
    // A null packet starts draining: the decoder gives up the frames it held back for reordering,
    // and ReceiveFrames then ends on AVERROR_EOF.
    avcodec_send_packet(codec_, nullptr);
    return ReceiveFrames();
  }

 private:
  std::string ReceiveFrames() {
    for (;;) {
      const int status = avcodec_receive_frame(codec_, frame_.get());
      // EAGAIN asks for another packet and EOF means fully drained; neither is an error.
      if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return {};
      if (status < 0) return "cannot decode: " + av::ErrorText(status);
      std::string reason = Convert();
      av_frame_unref(frame_.get());
      if (!reason.empty()) return reason;
    }
  }

  std::string Convert() {
    const AVPixelFormat from = static_cast<AVPixelFormat>(frame_->format);
    if (!rgb_ || from != fromFormat_) {
      fromFormat_ = from;
      rgb_.reset(sws_getContext(frame_->width, frame_->height, from, frame_->width,
                                frame_->height, AV_PIX_FMT_RGB0,
                                SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr,
                                nullptr, nullptr));
      if (!rgb_) return "no conversion from this pixel format";
      const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
      // The source range 0 is limited and the destination range 1 is full, so luma 16 becomes 0
      // and 235 becomes 255. Brightness 0 and 1 << 16, which is 1.0 in 16.16 fixed point, leave
      // the colours unadjusted.
      sws_setColorspaceDetails(rgb_.get(), bt709, 0, bt709, 1, 0, 1 << 16, 1 << 16);
    }
    RecordedFrame out;
    out.image = Bitmap(frame_->width, frame_->height);
    std::uint8_t* planes[1] = {reinterpret_cast<std::uint8_t*>(out.image.Data())};
    // Four bytes per pixel without padding: a width of 640 gives 2560.
    const int strides[1] = {frame_->width * 4};
    sws_scale(rgb_.get(), frame_->data, frame_->linesize, 0, frame_->height, planes, strides);
    for (int y = 0; y < out.image.Height(); ++y) {
      std::uint32_t* row = out.image.Row(y);
      // The fourth byte of RGB0 is padding without a defined value.
      for (int x = 0; x < out.image.Width(); ++x) row[x] &= ColorMask;
    }
    const AVRational base = format_->streams[stream_]->time_base;
    // Rounds to the nearest millisecond: 1500 ticks of 1/90000 s are 16.67 ms and give 17.
    out.timestampMs = av_rescale_q(frame_->best_effort_timestamp, base, AVRational{1, 1000});
    onFrame_(std::move(out));
    return {};
  }

  AVFormatContext* format_;
  int stream_;
  AVCodecContext* codec_;
  const std::function<void(RecordedFrame&&)>& onFrame_;
  av::Frame frame_{av_frame_alloc()};
  av::Packet packet_{av_packet_alloc()};
  av::Scaler rgb_;
  AVPixelFormat fromFormat_ = AV_PIX_FMT_NONE;
};

}  // namespace

std::string ReadRecording(const std::string& path,
                          const std::function<void(RecordedFrame&& frame)>& onFrame) {
  AVFormatContext* opened = nullptr;
  int status = avformat_open_input(&opened, path.c_str(), nullptr, nullptr);
  if (status < 0) return "cannot open " + path + ": " + av::ErrorText(status);
  // Owned only from here, since avformat_open_input frees the context itself when it fails.
  std::unique_ptr<AVFormatContext, InputClose> format(opened);
  status = avformat_find_stream_info(format.get(), nullptr);
  if (status < 0) return "cannot read " + path + ": " + av::ErrorText(status);
  const AVCodec* decoder = nullptr;
  const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (stream < 0) return path + " has no video stream";
  av::CodecContext codec(avcodec_alloc_context3(decoder));
  if (!codec) return av::ErrorText(AVERROR(ENOMEM));
  // Needed before avcodec_open2: the stream's parameters include the extradata, where H.264 in MP4
  // keeps its headers.
  avcodec_parameters_to_context(codec.get(), format->streams[stream]->codecpar);
  status = avcodec_open2(codec.get(), decoder, nullptr);
  if (status < 0) return "cannot start the decoder for " + path + ": " + av::ErrorText(status);
  return Reader(format.get(), stream, codec.get(), onFrame).Run();
}

std::string ReadRecording(const std::string& path, std::vector<RecordedFrame>& frames) {
  return ReadRecording(path,
                       [&frames](RecordedFrame&& frame) { frames.push_back(std::move(frame)); });
}

}  // namespace gfx
