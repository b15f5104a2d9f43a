// vok-sim run --video: every picture of the GIF and the MP4 against the frames the window showed.
#include <gif_lib.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <QImage>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "media/run_picture.h"
#include "platform/manual_clock.h"
#include "tests/tool_runner.h"

namespace {

using testing::HasSubstr;

// The tests pass this seed and the step below as literal arguments, "7" and "100", so a change
// here must be made there too.
constexpr std::uint32_t kSeed = 7;
constexpr int kEvery = 100;

// The pictures a video of seed 7 must hold: frames 1, 101, ..., 1901 as the window showed them
// (what --frame writes), and the results picture (what --png writes).
struct Reference {
  std::vector<QImage> frames;
  QImage results;
};

// The run is played on the first call and kept in a static, so later calls in the same process
// reuse its pictures.
const Reference& ReferencePictures() {
  static const Reference reference = [] {
    Reference r;
    DrawnRun run = PlayDrawnRun(DefaultMixSet(), kSeed, std::nullopt, ManualClock(),
                                [&](int frame, const QImage& shown) {
                                  // Frame 1 gives 0 % 100 and frame 101 gives 100 % 100, so both
                                  // are kept; frame 100 gives 99 and is skipped.
                                  if ((frame - 1) % kEvery == 0)
                                    r.frames.push_back(shown.convertToFormat(QImage::Format_RGB32));
                                });
    // The pictures are brought to one pixel format, because the tests compare them with == or read
    // their scan lines as 32-bit pixels.
    r.results = run.results.convertToFormat(QImage::Format_RGB32);
    return r;
  }();
  return reference;
}

QImage PngPicture(const std::string& path) {
  return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
}

// A GIF decoded as a viewer shows it: each picture drawn over the ones before, its transparent
// pixels leaving them be; with each picture's delay in hundredths of a second.
struct ShownGif {
  std::vector<QImage> pictures;
  std::vector<int> delays;
};

ShownGif DecodeGif(const std::string& path) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  EXPECT_NE(gif, nullptr);
  EXPECT_EQ(DGifSlurp(gif), GIF_OK);
  EXPECT_NE(gif->SColorMap, nullptr) << "one global palette";
  ShownGif shown;
  // One canvas serves the whole GIF, because a picture may cover just a part of the screen and
  // rely on what earlier ones left there.
  QImage canvas(gif->SWidth, gif->SHeight, QImage::Format_RGB32);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    EXPECT_EQ(image.ImageDesc.ColorMap, nullptr) << "no palette of its own";
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(gif, i, &control);
    const GifImageDesc& d = image.ImageDesc;
    for (int y = 0; y < d.Height; ++y) {
      for (int x = 0; x < d.Width; ++x) {
        // The raster is packed by the picture's own width, not the screen's; Left and Top are
        // added further down to place the pixel on the canvas.
        const int index = image.RasterBits[y * d.Width + x];
        // A transparent pixel keeps the colour of the pictures before it, which is how an
        // unchanged part can be left out of a later picture.
        if (index == control.TransparentColor) continue;
        const GifColorType c = gif->SColorMap->Colors[index];
        canvas.setPixel(d.Left + x, d.Top + y, qRgb(c.Red, c.Green, c.Blue));
      }
    }
    // The copy has its own pixels, so drawing the next picture on the canvas leaves this one as it
    // was.
    shown.pictures.push_back(canvas.copy());
    shown.delays.push_back(control.DelayTime);
  }
  DGifCloseFile(gif, &error);
  return shown;
}

using VokSimVideo = ToolFilesTest;

TEST_F(VokSimVideo, EveryPictureOfTheGifIsTheFrameTheWindowShowed) {
  const std::string gif = PathOf("run.gif");
  const Outcome o =
      RunTool({"run", "--seed", "7", "--video", gif, "--every", "100", "--fps", "20", "--hold", "2"});
  ASSERT_EQ(o.status, 0) << o.err;
  const ShownGif shown = DecodeGif(gif);
  const Reference& reference = ReferencePictures();
  ASSERT_EQ(shown.pictures.size(), 20u + 1);
  // GIF delays are in hundredths of a second: 20 pictures a second gives 100 / 20 = 5, and a hold
  // of 2 seconds gives 200 on the last picture.
  for (std::size_t i = 0; i < 20; ++i) {
    EXPECT_TRUE(shown.pictures[i] == reference.frames[i]) << "frame " << 1 + 100 * i;
    EXPECT_EQ(shown.delays[i], 5) << "20 pictures a second";
  }
  EXPECT_TRUE(shown.pictures.back() == reference.results);
  EXPECT_EQ(shown.delays.back(), 200) << "the results for 2 seconds";

  // The reference is what --frame writes.
  for (int frame : {1, 1501}) {
    const std::string png = PathOf("frame.png");
    ASSERT_EQ(RunTool({"run", "--seed", "7", "--frame", std::to_string(frame), "--png", png}).status, 0);
    // Whole-number division finds the reference: 1 / 100 is index 0, and 1501 / 100 is index 15,
    // which holds frame 1 + 15 * 100.
    EXPECT_TRUE(PngPicture(png) == reference.frames[static_cast<std::size_t>(frame / 100)]) << frame;
  }
}

TEST_F(VokSimVideo, TheSameRunGivesTheSameGifBytesAndItsDelaysKeepTheRate) {
  const std::vector<std::string> args = {"run", "--seed", "3",  "--stop-at-frame", "400", "--every",
                                         "7",   "--fps",  "30", "--video"};
  // The shared arguments end with --video, so the path pushed onto each copy becomes its value.
  std::vector<std::string> first = args, second = args;
  first.push_back(PathOf("a.gif"));
  second.push_back(PathOf("b.gif"));
  ASSERT_EQ(RunTool(first).status, 0);
  ASSERT_EQ(RunTool(second).status, 0);
  EXPECT_EQ(ReadFile(PathOf("a.gif")), ReadFile(PathOf("b.gif")));
  const ShownGif shown = DecodeGif(PathOf("a.gif"));
  // The last frame kept is 1 + 57 * 7 = 400, the very frame the run stops at, which makes 58
  // frames.
  ASSERT_EQ(shown.pictures.size(), 58u + 1);  // frames 1, 8, ..., 400, then the results
  int total = 0;
  // A thirtieth of a second is 3.33 hundredths, which one delay can't hold, so delays of 3 and 4
  // must be mixed. With 3 throughout, the sum would be 174 instead of 193 and the video would run
  // too fast.
  for (std::size_t i = 0; i < 58; ++i) {
    EXPECT_TRUE(shown.delays[i] == 3 || shown.delays[i] == 4) << i;
    total += shown.delays[i];
  }
  EXPECT_EQ(total, 193) << "58 pictures at 30 a second: 1.933 seconds";
  // No --hold is given here, so this fixes the default: the results stay for 3 seconds.
  EXPECT_EQ(shown.delays.back(), 300);
}

// The MP4 decoded by FFmpeg: its codec and pixel format, every picture, and how close each is
// to the frame it shows (H.264 is lossy: at least 30 dB of peak signal to noise).
TEST_F(VokSimVideo, TheMp4IsH264WithEveryPictureCloseToItsFrame) {
  const std::string mp4 = PathOf("run.mp4");
  const Outcome o =
      RunTool({"run", "--seed", "7", "--video", mp4, "--every", "100", "--fps", "10", "--hold", "1"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_TRUE(o.err.empty()) << "FFmpeg's own messages stay quiet: " << o.err;

  AVFormatContext* format = nullptr;
  ASSERT_EQ(avformat_open_input(&format, mp4.c_str(), nullptr, nullptr), 0);
  ASSERT_GE(avformat_find_stream_info(format, nullptr), 0);
  ASSERT_EQ(format->nb_streams, 1u);
  const AVCodecParameters* parameters = format->streams[0]->codecpar;
  EXPECT_EQ(parameters->codec_id, AV_CODEC_ID_H264);
  EXPECT_EQ(parameters->format, AV_PIX_FMT_YUV420P);
  EXPECT_EQ(parameters->width, 800);
  const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
  AVCodecContext* codec = avcodec_alloc_context3(decoder);
  // The decoder needs the stream's parameters before it is opened, since an MP4 usually keeps the
  // H.264 parameter sets in its header rather than in the packets.
  avcodec_parameters_to_context(codec, parameters);
  ASSERT_EQ(avcodec_open2(codec, decoder, nullptr), 0);
  // BGRA bytes are what QImage's RGB32 holds in memory on a little-endian machine, so the scaler
  // can write straight into a QImage.
  SwsContext* toRgb =
      sws_getContext(800, 800, AV_PIX_FMT_YUV420P, 800, 800, AV_PIX_FMT_BGRA,
                     SWS_BICUBIC | SWS_FULL_CHR_H_INP | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
  const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
  // The source is read as BT.709 in limited range (0) and written in full range (1), with
  // brightness 0 and with contrast and saturation at 1.0, which is 1 << 16 in fixed point. Another
  // matrix or range would shift the colours and lower the measured closeness.
  sws_setColorspaceDetails(toRgb, bt709, 0, bt709, 1, 0, 1 << 16, 1 << 16);

  const Reference& reference = ReferencePictures();
  int pictures = 0;
  double worst = INFINITY;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  // One packet may yield no picture or several, so this takes pictures until the decoder has none
  // ready. The count lives outside the lambda and carries on from call to call.
  const auto drain = [&] {
    while (avcodec_receive_frame(codec, frame) == 0) {
      QImage rgb(800, 800, QImage::Format_RGB32);
      std::uint8_t* out[] = {rgb.bits()};
      const int stride[] = {static_cast<int>(rgb.bytesPerLine())};
      sws_scale(toRgb, frame->data, frame->linesize, 0, 800, out, stride);
      // Pictures 0 to 19 are the run's frames. The MP4 holds the results by repeating them, so
      // later pictures are compared with the results picture.
      const QImage& expected =
          pictures < 20 ? reference.frames[static_cast<std::size_t>(pictures)] : reference.results;
      double squares = 0;
      for (int y = 0; y < 800; ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        for (int x = 0; x < 800; ++x) {
          for (int shift : {0, 8, 16}) {
            // The channels are made signed before subtracting; as unsigned values, 10 - 20 would
            // wrap to a huge number. The shifts pick blue, green and red and leave out the top
            // byte, which carries no colour.
            const int difference =
                static_cast<int>((a[x] >> shift) & 0xff) - static_cast<int>((b[x] >> shift) & 0xff);
            squares += difference * difference;
          }
        }
      }
      // The squares are averaged over 800 * 800 * 3 channel values. The 30 dB limit allows a mean
      // square of about 65, or roughly 8 levels out of 255. An exact match divides by zero, gives
      // infinity and passes.
      const double psnr = 10 * std::log10(255.0 * 255.0 / (squares / (800.0 * 800 * 3)));
      EXPECT_GE(psnr, 30.0) << "picture " << pictures;
      worst = std::min(worst, psnr);
      ++pictures;
    }
  };
  while (av_read_frame(format, packet) >= 0) {
    avcodec_send_packet(codec, packet);
    av_packet_unref(packet);
    drain();
  }
  // A null packet tells the decoder that the stream has ended, so it releases pictures it still
  // holds back for reordering. Without this and the last drain, the count could fall short.
  avcodec_send_packet(codec, nullptr);
  drain();
  EXPECT_EQ(pictures, 20 + 1 * 10) << "20 frames, then the results for 1 second at 10 a second";
  std::printf("worst PSNR %.2f dB\n", worst);

  av_frame_free(&frame);
  av_packet_free(&packet);
  sws_freeContext(toRgb);
  avcodec_free_context(&codec);
  avformat_close_input(&format);
}

TEST_F(VokSimVideo, ArgumentsItCannotUseGetStatus2AndNothingIsWritten) {
  const std::string gif = PathOf("v.gif");
  std::ofstream(PathOf("w.gif")) << "earlier";
  // The hard link gives one file two names with different endings, so comparing paths can't reveal
  // the clash; the tool has to see that both lead to the same file.
  std::filesystem::create_hard_link(PathOf("w.gif"), PathOf("w.png"));
  // The numeric options are tried with a value that is too low and one that is too high. --every
  // is also refused when no --video goes with it.
  const BadInput cases[] = {
      {{"run", "--video", PathOf("v.avi")}, "--video"},
      {{"run", "--video", PathOf("v")}, "--video"},
      {{"run", "--video", PathOf("missing/v.gif")}, "--video"},
      {{"run", "--video", gif, "--every", "0"}, "--every"},
      {{"run", "--video", gif, "--every", "2001"}, "--every"},
      {{"run", "--video", gif, "--fps", "0"}, "--fps"},
      {{"run", "--video", gif, "--fps", "121"}, "--fps"},
      {{"run", "--video", gif, "--hold", "-1"}, "--hold"},
      {{"run", "--video", gif, "--hold", "61"}, "--hold"},
      {{"run", "--every", "10"}, "--every"},
      {{"run", "--video", PathOf("w.gif"), "--png", PathOf("w.png")}, "is the same file as"},
      {{"run", "--png", PathOf("v.gif")}, "--png: expected a file ending in .png"},
  };
  for (const BadInput& c : cases) ExpectRejected(c);
  // The old text must survive, which shows that the file was not emptied before the arguments were
  // refused.
  EXPECT_EQ(ReadFile(PathOf("w.gif")), "earlier");
  // The two entries are w.gif and its link w.png, so a v.gif left by a refused command would raise
  // the count.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 2) << "nothing written";
}

}  // namespace
