#include "media/gif_encoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kPaletteSize = 256;
constexpr int kTransparent = kPaletteSize - 1;  // never a colour: "as the picture before"
constexpr std::size_t kPaletteOffset = 13;      // "GIF89a" and the logical screen descriptor
constexpr int kCentiseconds = 100;

// Pixels [left, right) x [top, bottom).
struct Rect {
  int left, top, right, bottom;
};

class GifEncoder final : public VideoEncoder {
 public:
  explicit GifEncoder(int fps) : fps_(fps) {}
  ~GifEncoder() override {
    if (gif_) EGifCloseFile(gif_, nullptr);
  }

  void Add(const QImage& picture, int ticks) override {
    const QImage rgb =
        picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    if (!gif_) Start(rgb.width(), rgb.height());
    const Rect changed = previous_.isNull() ? Rect{0, 0, rgb.width(), rgb.height()} : ChangedRect(rgb);
    PutControl(DelayOf(ticks), !previous_.isNull());
    PutImage(rgb, changed);
    previous_ = rgb.copy();
  }

  std::string Finish() override {
    int error = 0;
    const bool closed = EGifCloseFile(gif_, &error) == GIF_OK;
    gif_ = nullptr;
    if (!closed) Fail(error);
    // The header reserved the palette; the colours are known only now.
    for (const auto& [colour, index] : indices_) {
      char* entry = bytes_.data() + kPaletteOffset + 3 * static_cast<std::size_t>(index);
      entry[0] = static_cast<char>(qRed(colour));
      entry[1] = static_cast<char>(qGreen(colour));
      entry[2] = static_cast<char>(qBlue(colour));
    }
    return std::move(bytes_);
  }

 private:
  static int Write(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<GifEncoder*>(gif->UserData)
        ->bytes_.append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
    return length;
  }

  [[noreturn]] static void Fail(int error) {
    const char* text = GifErrorString(error);
    throw std::runtime_error(std::string("GIF encoding failed: ") + (text ? text : "unknown error"));
  }

  void Check(int result) const {
    if (result != GIF_OK) Fail(gif_ ? gif_->Error : 0);
  }

  void Start(int width, int height) {
    int error = 0;
    gif_ = EGifOpen(this, &GifEncoder::Write, &error);
    if (!gif_) Fail(error);
    EGifSetGifVersion(gif_, true);
    ColorMapObject* palette = GifMakeMapObject(kPaletteSize, nullptr);  // all black, for now
    const int described = EGifPutScreenDesc(gif_, width, height, 8, 0, palette);
    GifFreeMapObject(palette);
    Check(described);
    // Loop for ever (the NETSCAPE2.0 application extension).
    const unsigned char loop[] = {1, 0, 0};
    Check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE));
    Check(EGifPutExtensionBlock(gif_, 11, "NETSCAPE2.0"));
    Check(EGifPutExtensionBlock(gif_, sizeof loop, loop));
    Check(EGifPutExtensionTrailer(gif_));
  }

  // Hundredths of a second for `ticks` pictures, rounded on the running total so that the
  // animation keeps its rate however the delays round.
  int DelayOf(int ticks) {
    const long long before = elapsedTicks_;
    elapsedTicks_ += ticks;
    const auto centiseconds = [this](long long total) {
      return std::llround(static_cast<double>(total) * kCentiseconds / fps_);
    };
    return static_cast<int>(centiseconds(elapsedTicks_) - centiseconds(before));
  }

  void PutControl(int delay, bool transparent) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;  // each picture is drawn over the one before
    control.UserInputFlag = false;
    control.DelayTime = delay;
    control.TransparentColor = transparent ? kTransparent : NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    Check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension));
  }

  // The smallest rectangle holding every pixel that differs from the picture before; a single
  // pixel when none does, so that the picture still takes its time.
  Rect ChangedRect(const QImage& picture) const {
    Rect r{picture.width(), picture.height(), 0, 0};
    const auto rowBytes = static_cast<std::size_t>(picture.width()) * 4;
    for (int y = 0; y < picture.height(); ++y) {
      const auto* now = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
      const auto* before = reinterpret_cast<const QRgb*>(previous_.constScanLine(y));
      if (std::memcmp(now, before, rowBytes) == 0) continue;
      int first = 0, last = picture.width() - 1;
      while (now[first] == before[first]) ++first;
      while (now[last] == before[last]) --last;
      r = {std::min(r.left, first), std::min(r.top, y), std::max(r.right, last + 1), y + 1};
    }
    return r.right > r.left ? r : Rect{0, 0, 1, 1};
  }

  GifPixelType IndexOf(QRgb colour) {
    colour |= 0xff000000u;
    if (colour == lastColour_) return lastIndex_;  // most neighbours share a colour
    auto found = indices_.find(colour);
    if (found == indices_.end()) {
      if (indices_.size() == kTransparent)
        throw std::runtime_error("GIF encoding failed: more than 255 colours");
      found = indices_.emplace(colour, static_cast<GifPixelType>(indices_.size())).first;
    }
    lastColour_ = colour;
    lastIndex_ = found->second;
    return lastIndex_;
  }

  void PutImage(const QImage& picture, Rect r) {
    const int width = r.right - r.left;
    Check(EGifPutImageDesc(gif_, r.left, r.top, width, r.bottom - r.top, false, nullptr));
    std::vector<GifPixelType> line(static_cast<std::size_t>(width));
    for (int y = r.top; y < r.bottom; ++y) {
      const auto* now = reinterpret_cast<const QRgb*>(picture.constScanLine(y)) + r.left;
      const auto* before =
          previous_.isNull() ? nullptr : reinterpret_cast<const QRgb*>(previous_.constScanLine(y)) + r.left;
      for (int x = 0; x < width; ++x)
        line[static_cast<std::size_t>(x)] =
            before && now[x] == before[x] ? GifPixelType{kTransparent} : IndexOf(now[x]);
      Check(EGifPutLine(gif_, line.data(), width));
    }
  }

  const int fps_;
  GifFileType* gif_ = nullptr;
  std::string bytes_;
  QImage previous_;  // the picture shown before, as the decoder has it
  std::unordered_map<QRgb, GifPixelType> indices_;
  QRgb lastColour_ = 0;  // never a colour of a picture: those have their alpha set
  GifPixelType lastIndex_ = 0;
  long long elapsedTicks_ = 0;
};

}  // namespace

std::unique_ptr<VideoEncoder> MakeGifEncoder(int fps) { return std::make_unique<GifEncoder>(fps); }
