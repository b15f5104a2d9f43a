#include "web/text_mask.h"

#include <emscripten.h>
#include <emscripten/em_js.h>

#include <map>
#include <string>

namespace {

constexpr int kMostWidth = 800;
constexpr int kLineHeight = 13;  // DejaVu Sans at 11 pixels: ascent 11, descent 2 (rounded up)

// The canvas antialiases text and the desktop's is not: a pixel a glyph covers by about a
// third or more is ink, which keeps the thin strokes of "k" and "r" that half would lose.
constexpr int kInkAlpha = 80;

// Letters `text` on a scratch canvas in black, reads back its pixels and writes 1 for each
// one that is ink. Returns the width used.
// clang-format off
EM_JS(int, LetterText, (const char* text, std::uint8_t* ink, int mostWidth, int height, int inkAlpha), {
  if (typeof OffscreenCanvas === 'undefined') return 0;
  const words = UTF8ToString(text);
  const canvas = Module['vokLetteringCanvas'] || (Module['vokLetteringCanvas'] = new OffscreenCanvas(mostWidth, height));
  const context = canvas.getContext('2d', {willReadFrequently: true});
  context.font = '11px "DejaVu Sans", "Bitstream Vera Sans", sans-serif';
  const width = Math.min(mostWidth, Math.ceil(context.measureText(words).width));
  if (width <= 0) return 0;
  context.clearRect(0, 0, mostWidth, height);
  context.textBaseline = 'alphabetic';
  context.fillStyle = '#000';
  context.fillText(words, 0, 11);
  const alpha = context.getImageData(0, 0, width, height).data;
  for (let i = 0; i < width * height; ++i) HEAPU8[ink + i] = alpha[4 * i + 3] >= inkAlpha ? 1 : 0;
  return width;
});
// clang-format on

}  // namespace

const TextMask& MaskOfText(std::string_view text) {
  static std::map<std::string, TextMask, std::less<>> lettered;
  if (const auto found = lettered.find(text); found != lettered.end()) return found->second;

  TextMask mask;
  mask.height = kLineHeight;
  mask.ink.resize(static_cast<std::size_t>(kMostWidth) * kLineHeight);
  const std::string zeroEnded(text);
  mask.width = LetterText(zeroEnded.c_str(), mask.ink.data(), kMostWidth, kLineHeight, kInkAlpha);
  mask.ink.resize(static_cast<std::size_t>(mask.width) * kLineHeight);
  if (mask.width == 0) mask.height = 0;
  return lettered.emplace(zeroEnded, std::move(mask)).first->second;
}
