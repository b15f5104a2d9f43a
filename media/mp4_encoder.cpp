/*
 * Turns pictures into an MP4 held in a string, using FFmpeg to encode and mux. The first picture
 * sets up muxer, codec, frame and scaler for its size, so later ones must match it. A picture is
 * converted to YUV once and sent to the encoder once per tick, and the packets that come out go to
 * the muxer. Finishing drains the encoder, writes the trailer and hands over the string, which the
 * muxer reaches through cursors with separate positions.
 */
#include "media/mp4_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

constexpr int kIoBufferBytes = 1 << 16;
constexpr const char* kQuality = "14";      // x264's constant rate factor: near the floor 4:2:0 chroma sets
constexpr const char* kSpeed = "veryfast";  // x264's preset: this video compresses easily anyway

[[noreturn]] void Fail(const char* what, int error = 0) {
  char text[AV_ERROR_MAX_STRING_SIZE] = "";
  if (error < 0) av_strerror(error, text, sizeof text);
  throw std::runtime_error(std::string("MP4 encoding failed: ") + what +
                           (error < 0 ? std::string(": ") + text : ""));
}

// FFmpeg signals failure by negative codes, so zero and positive results pass:
// avformat_write_header, for one, may return 1 on success.
void Check(int result, const char* what) {
  if (result < 0) Fail(what, result);
}

// The file in memory, written through FFmpeg's I/O with a position of its own, so that the
// muxer can go back to fill in sizes, and read back when it moves its index to the front.
struct MemoryFile {
  std::string bytes;
};

struct MemoryCursor {
  MemoryFile* file;
  std::int64_t position = 0;

  static int Write(void* opaque, std::uint8_t* data, int size) {
    auto* cursor = static_cast<MemoryCursor*>(opaque);
    std::string& bytes = cursor->file->bytes;
    const auto end = static_cast<std::size_t>(cursor->position) + static_cast<std::size_t>(size);
    // With 100 bytes and position 40, writing 8 bytes overwrites in place and leaves the size at
    // 100, while writing 80 ends at 120 and grows the file to that.
    if (end > bytes.size()) bytes.resize(end);
    std::memcpy(bytes.data() + cursor->position, data, static_cast<std::size_t>(size));
    cursor->position += size;
    return size;
  }

  static int Read(void* opaque, std::uint8_t* data, int size) {
    auto* cursor = static_cast<MemoryCursor*>(opaque);
    const std::string& bytes = cursor->file->bytes;
    const auto left = static_cast<std::int64_t>(bytes.size()) - cursor->position;
    // The end must be reported as AVERROR_EOF, not as 0, but short reads are allowed: with 100
    // bytes and position 70, a request for 50 gives 30 and the next one the end.
    if (left <= 0) return AVERROR_EOF;
    const int count = static_cast<int>(std::min<std::int64_t>(left, size));
    std::memcpy(data, bytes.data() + cursor->position, static_cast<std::size_t>(count));
    cursor->position += count;
    return count;
  }

  static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
    auto* cursor = static_cast<MemoryCursor*>(opaque);
    const auto size = static_cast<std::int64_t>(cursor->file->bytes.size());
    // AVSEEK_FORCE is a flag mixed into `whence`, masked off so that the cases match. AVSEEK_SIZE
    // asks for the length and must not move the position.
    switch (whence & ~AVSEEK_FORCE) {
      case AVSEEK_SIZE: return size;
      case SEEK_SET: cursor->position = offset; break;
      case SEEK_CUR: cursor->position += offset; break;
      case SEEK_END: cursor->position = size + offset; break;
      default: return AVERROR(EINVAL);
    }
    return cursor->position;
  }
};

AVIOContext* OpenMemory(MemoryFile& file, bool writing) {
  auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
  auto* cursor = new MemoryCursor{&file};
  AVIOContext* io = avio_alloc_context(buffer, kIoBufferBytes, writing ? 1 : 0, cursor,
                                       writing ? nullptr : &MemoryCursor::Read,
                                       writing ? &MemoryCursor::Write : nullptr, &MemoryCursor::Seek);
  if (!io) Fail("no memory for the output");
  return io;
}

void CloseMemory(AVIOContext*& io) {
  if (!io) return;
  // The flush goes first, as it may still call Write, which needs the cursor. The buffer is freed
  // through the context because FFmpeg may have replaced the one it was given. The pointer passed
  // in ends up null, so closing it twice does no harm.
  avio_flush(io);
  delete static_cast<MemoryCursor*>(io->opaque);
  av_freep(&io->buffer);
  avio_context_free(&io);
}

class Mp4Encoder final : public VideoEncoder {
 public:
  explicit Mp4Encoder(int fps) : fps_(fps) {}

  ~Mp4Encoder() override {
    sws_freeContext(scaler_);
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    avcodec_free_context(&codec_);
    if (format_) {
      CloseMemory(format_->pb);
      avformat_free_context(format_);
    }
  }

  void Add(const QImage& picture, int ticks) override {
    const QImage rgb =
        picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    if (!format_) Start(rgb.width(), rgb.height());
    Convert(rgb);
    // The converted pixels are encoded `ticks` times with rising timestamps: 75 ticks from pts 40
    // give 40 to 114. Zero ticks encode nothing.
    for (int i = 0; i < ticks; ++i) {
      Check(av_frame_make_writable(frame_), "frame");
      frame_->pts = nextPts_++;
      Encode(frame_);
    }
  }

  std::string Finish() override {
    if (!format_) Fail("no pictures");
    // Draining gives the muxer the packets the encoder held back, the trailer completes the index,
    // and closing flushes buffered bytes into the string before it is moved out. A drained encoder
    // takes no more frames, so this call comes last.
    Encode(nullptr);  // drain the encoder
    Check(av_write_trailer(format_), "trailer");
    CloseMemory(format_->pb);
    return std::move(file_.bytes);
  }

 private:
  // The muxer reopens its output to move the index to the front: it gets the memory again.
  static int OpenAgain(AVFormatContext* format, AVIOContext** io, const char*, int flags, AVDictionary**) {
    auto* self = static_cast<Mp4Encoder*>(format->opaque);
    *io = OpenMemory(self->file_, (flags & AVIO_FLAG_WRITE) != 0);
    return 0;
  }

  static int CloseAgain(AVFormatContext*, AVIOContext* io) {
    CloseMemory(io);
    return 0;
  }

  void Start(int width, int height) {
    av_log_set_level(AV_LOG_ERROR);  // the libraries' chatter is no message of ours; failures are
    Check(avformat_alloc_output_context2(&format_, nullptr, "mp4", nullptr), "mp4 muxer");
    format_->pb = OpenMemory(file_, true);
    // The flag tells the library that `pb` is the caller's to close. The callbacks find the
    // encoder through `opaque`, so it must stay at this address while the muxer lives.
    format_->flags |= AVFMT_FLAG_CUSTOM_IO;
    format_->opaque = this;
    format_->io_open = &Mp4Encoder::OpenAgain;
    format_->io_close2 = &Mp4Encoder::CloseAgain;

    const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
    if (!h264) h264 = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (!h264) Fail("no H.264 encoder in this FFmpeg");
    codec_ = avcodec_alloc_context3(h264);
    codec_->width = width;
    codec_->height = height;
    codec_->time_base = {1, fps_};
    codec_->framerate = {fps_, 1};
    codec_->pix_fmt = AV_PIX_FMT_YUV420P;
    codec_->color_range = AVCOL_RANGE_MPEG;
    codec_->colorspace = AVCOL_SPC_BT709;
    codec_->color_primaries = AVCOL_PRI_BT709;
    codec_->color_trc = AVCOL_TRC_BT709;
    codec_->gop_size = 2 * fps_;  // a picture to start playing from every two seconds
    // MP4 keeps the H.264 parameter sets in its header. The flag must be set before avcodec_open2,
    // which then produces them as extradata for the stream parameters copied below.
    if (format_->oformat->flags & AVFMT_GLOBALHEADER) codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(codec_->priv_data, "preset", kSpeed, 0);
    av_opt_set(codec_->priv_data, "crf", kQuality, 0);
    Check(avcodec_open2(codec_, h264, nullptr), "H.264 encoder");

    stream_ = avformat_new_stream(format_, nullptr);
    if (!stream_) Fail("stream");
    stream_->time_base = codec_->time_base;
    Check(avcodec_parameters_from_context(stream_->codecpar, codec_), "stream parameters");
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "+faststart", 0);
    const int header = avformat_write_header(format_, &options);
    // Freed before the check, so that a failed header does not leak it. Writing the header may
    // also change the stream's time base, which is why Encode rescales.
    av_dict_free(&options);
    Check(header, "header");

    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    frame_->format = codec_->pix_fmt;
    frame_->width = width;
    frame_->height = height;
    Check(av_frame_get_buffer(frame_, 0), "frame");
    // Qt's RGB32 is 0xffRRGGBB in a 32-bit word: blue, green, red, alpha in memory.
    scaler_ = sws_getContext(width, height, AV_PIX_FMT_BGRA, width, height, AV_PIX_FMT_YUV420P,
                             SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
    if (!scaler_) Fail("colour conversion");
    // Maps full-range RGB to limited-range BT.709, matching the tags on the codec: white, 255,
    // becomes luma 235. With other coefficients players would show shifted colours. 1 << 16 is 1.0
    // in fixed point, for contrast and saturation.
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    sws_setColorspaceDetails(scaler_, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
  }

  void Convert(const QImage& picture) {
    // The encoder may still hold references to the last picture's buffers. Writing into them would
    // alter frames it has yet to encode, so a shared frame gets new buffers first.
    Check(av_frame_make_writable(frame_), "frame");
    const std::uint8_t* source[] = {picture.constBits()};
    const int stride[] = {static_cast<int>(picture.bytesPerLine())};
    sws_scale(scaler_, source, stride, 0, picture.height(), frame_->data, frame_->linesize);
  }

  void Encode(const AVFrame* frame) {
    Check(avcodec_send_frame(codec_, frame), "encoding");
    for (;;) {
      const int received = avcodec_receive_packet(codec_, packet_);
      // EAGAIN means that the encoder wants another frame, EOF that it is drained. A frame may
      // yield no packet or several, since encoders delay and reorder.
      if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return;
      Check(received, "encoding");
      packet_->duration =
          1;  // one picture: without it the muxer gives the last one no time, and players drop it
      // From a codec base of 1/25 to a stream base of 1/12800, pts 3 becomes 1536 and the duration
      // 512.
      av_packet_rescale_ts(packet_, codec_->time_base, stream_->time_base);
      packet_->stream_index = stream_->index;
      Check(av_interleaved_write_frame(format_, packet_), "writing");
    }
  }

  const int fps_;
  MemoryFile file_;
  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  AVStream* stream_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* scaler_ = nullptr;
  std::int64_t nextPts_ = 0;
};

}  // namespace

std::unique_ptr<VideoEncoder> MakeMp4Encoder(int fps) { return std::make_unique<Mp4Encoder>(fps); }
