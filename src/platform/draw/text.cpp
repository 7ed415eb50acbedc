// Rich-text layout and rasterising through SDL_ttf, and the Label node's picture cache.
#include "platform/draw/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/draw/draw_context.h"
#include "platform/draw/fonts.h"
#include "platform/draw/tessellate.h"
#include "platform/draw/texture_store.h"

namespace zk {
namespace {

// Turns a string into a positioned, textured quad in stages. ParseRich yields code points with
// weight and colour; LayOut groups them into runs of one face and colour, measures them with
// SDL_ttf and wraps them into lines; RenderText draws the runs into one RGBA picture. Label::Draw
// keeps that picture in a texture store and makes it again only when something that affects its
// pixels has changed. The measuring functions use the same layout as the drawing, so both wrap
// alike. The counter here is shared by all callers and rises with each RenderText call, without
// locking.
uint64_t g_rasterCount = 0;
constexpr int kMaxTextPixels = 4096;  // picture side limit: longer text is cut off
// Empty pixels on each side of the picture, not counted in the layout's size.
constexpr int kPadding = 1;

struct Glyph {
  uint32_t cp;
  bool bold;
  int color;  // index into the colour list, -1 = base colour
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
bool ParseHexColor(std::string_view s, Color& out) {
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  // Alpha starts opaque for the six-digit form: "#FF8000" gives 255, 128, 0, 255.
  uint8_t v[4] = {0, 0, 0, 255};
  // The length check leaves an even number of digits after the '#', so `i + 1` stays inside the
  // string.
  for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
    int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    v[k] = static_cast<uint8_t>(hi * 16 + lo);
  }
  out = {v[0] / 255.f, v[1] / 255.f, v[2] / 255.f, v[3] / 255.f};
  return true;
}

// Next code point of UTF-8 text; malformed bytes become U+FFFD one byte at a time.
uint32_t DecodeUtf8(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  uint8_t b0 = byte(i);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  // The leading bits give the sequence length; 0 marks a byte that cannot start one, such as a
  // stray continuation byte.
  int len = (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : (b0 & 0xF8) == 0xF0 ? 4 : 0;
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  // The mask keeps the payload bits of the first byte. For E2 82 AC it is 0x0F, leaving 2, and the
  // next two bytes bring the value to 0x20AC.
  uint32_t cp = b0 & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    uint8_t b = byte(i + k);
    if ((b & 0xC0) != 0x80) {
      // Skipping only the first byte lets a valid character right after a broken sequence still be
      // read.
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Smallest value allowed for each length, which rejects overlong forms: C0 80 decodes to 0,
  // below 0x80, so each of its two bytes becomes U+FFFD.
  static constexpr uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  i += len;
  return cp;
}

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Splits rich text into glyphs with their weight and colour. Tags that are not ours (or
// malformed) stay visible as typed; closing tags with nothing open are dropped.
void ParseRich(std::string_view text, bool bold, std::vector<Glyph>& glyphs,
               std::vector<Color>& colors, bool plain = false) {
  // Holds indices into `colors`, which only grows, so they stay valid and a closing tag returns to
  // the enclosing colour.
  std::vector<int> colorStack;
  int boldDepth = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<' && !plain) {
      size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        // The tag reaches to the next '>', whatever lies between. In "a < b <b>" the first '<'
        // gives an unknown tag and is drawn alone; reading goes on one character later, so "<b>"
        // still works.
        std::string_view tag = text.substr(i + 1, close - i - 1);
        bool handled = true;
        if (tag == "b") {
          ++boldDepth;
        } else if (tag == "/b") {
          boldDepth = std::max(0, boldDepth - 1);
        } else if (tag == "/color") {
          if (!colorStack.empty()) colorStack.pop_back();
        } else if (tag.substr(0, 6) == "color=") {
          Color c;
          std::string_view value = tag.substr(6);
          if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
          if (ParseHexColor(value, c)) {
            colors.push_back(c);
            colorStack.push_back(static_cast<int>(colors.size()) - 1);
          } else {
            handled = false;
          }
        } else {
          handled = false;
        }
        if (handled) {
          i = close + 1;
          continue;
        }
      }
    }
    uint32_t cp = DecodeUtf8(text, i);
    // Dropped so that a CR LF pair makes a single line break.
    if (cp == '\r') continue;
    if (cp == '\t') cp = ' ';
    if (cp < 0x20 && cp != '\n') continue;  // other control characters draw nothing
    // Bold set by the caller holds for the whole text; a closing tag cannot switch it off.
    glyphs.push_back({cp, bold || boldDepth > 0, colorStack.empty() ? -1 : colorStack.back()});
  }
}

// A stretch of text in one face and colour, drawn with one SDL_ttf call. `firstChar` counts code
// points over the whole text without newlines, and `x` is the pixel offset within the line.
struct Run {
  std::string utf8;
  FontFace face;
  int color;
  int firstChar, charCount;
  int x = 0, width = 0;
  bool space = false;
};
struct Line {
  std::vector<Run> runs;
  int width = 0;
};
struct Layout {
  std::vector<Line> lines;
  std::vector<Color> colors;
  int width = 0, lineSkip = 0, ascent = 0, pixelSize = 0;
  bool ok = false;
};

// A run whose font cannot be opened or measured takes no room.
int RunWidth(const Run& r, int px) {
  TTF_Font* f = Fonts::Shared().Get(r.face, px);
  int w = 0, h = 0;
  if (!f || TTF_SizeUTF8(f, r.utf8.c_str(), &w, &h) != 0) return 0;
  return w;
}

// Tokens of a layout: words (runs split by face and colour), spaces, newlines.
struct Token {
  enum Kind { Word, Space, Newline } kind;
  std::vector<Run> runs;
  int width = 0;
};

// A word wider than the line (a file's path) is cut after each of its slashes, so that it
// can wrap there; the pieces follow each other without a space.
std::vector<Token> BreakAfterSlashes(const Token& word, int px) {
  std::vector<Token> pieces(1, Token{Token::Word, {}, 0});
  for (const Run& r : word.runs) {
    Run part{std::string(), r.face, r.color, r.firstChar, 0};
    // Measures the part gathered so far, adds it to the current piece and starts the next part
    // with the same face and colour. Character numbers carry on across the cut, so a limit on
    // visible characters still counts correctly.
    auto close = [&](bool endPiece) {
      const int next = part.firstChar + part.charCount;
      if (part.charCount > 0) {
        part.width = RunWidth(part, px);
        pieces.back().width += part.width;
        pieces.back().runs.push_back(std::move(part));
      }
      part = Run{std::string(), r.face, r.color, next, 0};
      if (endPiece) pieces.push_back(Token{Token::Word, {}, 0});
    };
    for (size_t i = 0; i < r.utf8.size();) {
      const size_t start = i;
      const uint32_t cp = DecodeUtf8(r.utf8, i);
      part.utf8.append(r.utf8, start, i - start);
      ++part.charCount;
      if (cp == '/') close(true);
    }
    close(false);
  }
  // A word ending in a slash leaves an empty piece behind: "a/b/" gives "a/" and "b/" only.
  if (pieces.back().runs.empty()) pieces.pop_back();
  return pieces;
}

Layout LayOut(std::string_view text, int px, bool bold, int wrap, bool plain) {
  Layout L;
  L.pixelSize = px;
  Fonts& fonts = Fonts::Shared();
  TTF_Font* main = fonts.Get(bold ? FontFace::Bold : FontFace::Regular, px);
  if (!main) return L;
  L.ok = true;
  // Line height and baseline come from the game font of the base weight, even when runs on the
  // line use other faces.
  L.lineSkip = TTF_FontLineSkip(main);
  L.ascent = TTF_FontAscent(main);

  std::vector<Glyph> glyphs;
  ParseRich(text, bold, glyphs, L.colors, plain);

  std::vector<Token> tokens;
  // Newlines are not counted but spaces are, the same rule as in VisibleCharacterCount.
  int charIndex = 0;
  for (size_t i = 0; i < glyphs.size();) {
    const Glyph& g = glyphs[i];
    if (g.cp == '\n') {
      tokens.push_back({Token::Newline, {}, 0});
      ++i;
      continue;
    }
    bool isSpace = g.cp == ' ';
    Token t{isSpace ? Token::Space : Token::Word, {}, 0};
    // The first pass always accepts glyph `i` itself, so the outer loop moves forward each time.
    while (i < glyphs.size() && glyphs[i].cp != '\n' && (glyphs[i].cp == ' ') == isSpace) {
      const Glyph& h = glyphs[i];
      // The face is chosen per character, so one missing glyph splits a word into runs but does
      // not change the font of the rest.
      FontFace face = fonts.FaceFor(h.bold, h.cp);
      if (t.runs.empty() || t.runs.back().face != face || t.runs.back().color != h.color) {
        t.runs.push_back({std::string(), face, h.color, charIndex, 0});
        t.runs.back().space = isSpace;
      }
      AppendUtf8(t.runs.back().utf8, h.cp);
      ++t.runs.back().charCount;
      ++charIndex;
      ++i;
    }
    for (Run& r : t.runs) {
      r.width = RunWidth(r, px);
      t.width += r.width;
    }
    if (wrap > 0 && t.kind == Token::Word && t.width > wrap) {
      // A piece without a slash is not cut further and may still be wider than `wrap`.
      for (Token& piece : BreakAfterSlashes(t, px)) tokens.push_back(std::move(piece));
    } else {
      tokens.push_back(std::move(t));
    }
  }

  L.lines.emplace_back();
  // Spaces wait here until the next word shows whether they belong on this line or fall at a
  // break.
  std::vector<Run> pendingSpace;
  int pendingSpaceWidth = 0;
  for (Token& t : tokens) {
    Line* line = &L.lines.back();
    if (t.kind == Token::Newline) {
      L.lines.emplace_back();
      pendingSpace.clear();
      pendingSpaceWidth = 0;
      continue;
    }
    if (t.kind == Token::Space) {
      for (Run& r : t.runs) pendingSpace.push_back(r);
      pendingSpaceWidth += t.width;
      continue;
    }
    // A word that exactly fills the line stays: with wrap 100, width 60 and a space of 5, a word
    // of 35 fits and one of 36 moves down. An empty line takes any word, so an overlong one causes
    // no blank line before it.
    if (wrap > 0 && !line->runs.empty() && line->width + pendingSpaceWidth + t.width > wrap) {
      L.lines.emplace_back();
      // Adding a line can move the vector's storage, so the pointer has to be fetched again.
      line = &L.lines.back();
      pendingSpace.clear();  // spaces at a break are dropped
      pendingSpaceWidth = 0;
    }
    for (Run& r : pendingSpace) {
      r.x = line->width;
      line->width += r.width;
      line->runs.push_back(r);
    }
    pendingSpace.clear();
    pendingSpaceWidth = 0;
    for (Run& r : t.runs) {
      r.x = line->width;
      line->width += r.width;
      line->runs.push_back(std::move(r));
    }
  }
  // Leading spaces of the text (before any word) are kept; trailing ones are not.
  if (!pendingSpace.empty() && L.lines.back().runs.empty()) {
    Line& line = L.lines.back();
    for (Run& r : pendingSpace) {
      r.x = line.width;
      line.width += r.width;
      line.runs.push_back(r);
    }
  }
  for (const Line& l : L.lines) L.width = std::max(L.width, l.width);
  // Text with nothing to place has no lines, while a lone newline keeps its two empty ones and
  // their height.
  if (L.lines.size() == 1 && L.lines[0].runs.empty()) L.lines.clear();
  return L;
}

// Copies a rendered run into the picture, keeping the stronger coverage where glyphs overlap.
void Composite(std::vector<uint8_t>& rgba, int W, int H, SDL_Surface* src, int x0, int y0) {
  SDL_Surface* s = src;
  if (src->format->format != SDL_PIXELFORMAT_ARGB8888)
    s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!s) return;
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    int ty = y0 + y;
    // Pixels outside the picture are skipped, both for text cut at the size limit and for glyphs
    // reaching above the first line.
    if (ty < 0 || ty >= H) continue;
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      int tx = x0 + x;
      if (tx < 0 || tx >= W) continue;
      uint32_t p = row[x];
      uint8_t a = static_cast<uint8_t>(p >> 24);
      uint8_t* d = &rgba[(static_cast<size_t>(ty) * W + tx) * 4];
      // The pixel with more alpha replaces the other whole, without mixing; on a tie the earlier
      // run stays.
      if (a <= d[3]) continue;
      d[0] = static_cast<uint8_t>(p >> 16);
      d[1] = static_cast<uint8_t>(p >> 8);
      d[2] = static_cast<uint8_t>(p);
      d[3] = a;
    }
  }
  SDL_UnlockSurface(s);
  // Only a converted copy is freed here; the source remains the caller's.
  if (s != src) SDL_FreeSurface(s);
}

}  // namespace

int QuantizeFontPixels(float pixels) {
  // Written as a negated test so that NaN also ends up at size 1.
  if (!(pixels > 0)) return 1;
  if (pixels <= 24) return std::max(1, static_cast<int>(std::lround(pixels)));
  // Larger text moves in coarser steps, so a gradual change of scale needs fewer fonts and
  // pictures: 37 becomes 38 here, and 70 becomes 72 below.
  if (pixels <= 64) return static_cast<int>(std::lround(pixels / 2)) * 2;
  int q = static_cast<int>(std::lround(pixels / 4)) * 4;
  return std::min(q, Fonts::kMaxPixelSize);
}

TextImage RenderText(std::string_view text, const TextStyle& style) {
  ++g_rasterCount;
  TextImage img;
  int px = std::clamp(style.pixelSize, 1, Fonts::kMaxPixelSize);
  Layout L = LayOut(text, px, style.bold, style.wrapWidth, style.plain);
  img.hasColorTags = !L.colors.empty();
  if (!L.ok || L.lines.empty()) return img;
  img.lines = static_cast<int>(L.lines.size());
  img.padding = kPadding;
  img.width = std::min(L.width + 2 * kPadding, kMaxTextPixels);
  img.height =
      std::min(static_cast<int>(L.lines.size()) * L.lineSkip + 2 * kPadding, kMaxTextPixels);
  img.width = std::max(img.width, 1);
  img.height = std::max(img.height, 1);
  img.rgba.assign(static_cast<size_t>(img.width) * img.height * 4, 0);
  // Without colour tags the text is drawn white, so the label can colour it by tinting. With tags
  // the base colour has to be in the picture itself.
  SDL_Color base{255, 255, 255, 255};
  if (img.hasColorTags)
    base = {ToByte(style.baseColor.r), ToByte(style.baseColor.g), ToByte(style.baseColor.b), 255};
  int visible = style.visibleCharacters;
  for (size_t li = 0; li < L.lines.size(); ++li) {
    const Line& line = L.lines[li];
    // Lines are aligned within the widest line, not the wrap width: a line of 150 in a layout of
    // 200 has slack 50 and starts at 25 when centred.
    int slack = L.width - line.width;
    int xoff = style.align == TextAlign::Left     ? 0
               : style.align == TextAlign::Center ? slack / 2
                                                  : slack;
    int top = kPadding + static_cast<int>(li) * L.lineSkip;
    if (top >= img.height) break;
    for (const Run& r : line.runs) {
      if (r.space) continue;
      std::string shown = r.utf8;
      if (visible >= 0) {
        if (r.firstChar >= visible) continue;
        // With a limit of 8, a run starting at character 6 shows its first 2. The layout was made
        // from the full text, so letters do not shift as more are revealed.
        int keep = visible - r.firstChar;
        if (keep < r.charCount) {
          shown.clear();
          size_t i = 0;
          for (int k = 0; k < keep && i < r.utf8.size(); ++k)
            AppendUtf8(shown, DecodeUtf8(r.utf8, i));
        }
      }
      TTF_Font* f = Fonts::Shared().Get(r.face, px);
      if (!f || shown.empty()) continue;
      SDL_Color c = base;
      if (r.color >= 0) {
        const Color& rc = L.colors[static_cast<size_t>(r.color)];
        c = {ToByte(rc.r), ToByte(rc.g), ToByte(rc.b), 255};
      }
      SDL_Surface* s = TTF_RenderUTF8_Blended(f, shown.c_str(), c);
      if (!s) continue;
      // Puts all faces on one baseline: with a main ascent of 30 and a fallback ascent of 34, the
      // fallback run starts 4 pixels higher.
      int y = top + L.ascent - TTF_FontAscent(f);
      Composite(img.rgba, img.width, img.height, s, kPadding + xoff + r.x, y);
      SDL_FreeSurface(s);
    }
  }
  return img;
}

Vec2 MeasureTextPixels(std::string_view text, int pixelSize, bool bold, int wrapWidth, bool plain) {
  Layout L = LayOut(text, std::clamp(pixelSize, 1, Fonts::kMaxPixelSize), bold, wrapWidth, plain);
  if (!L.ok) return {};
  // The padding is left out, so this is the size of the text box and not of the picture.
  return {static_cast<float>(L.width), static_cast<float>(L.lines.size() * L.lineSkip)};
}

Vec2 MeasureText(std::string_view text, float fontSize, bool bold, float maxWidth, bool plain) {
  if (!(fontSize > 0)) return {};
  // Measured at a whole reference size and scaled, so the answer does not depend on the screen.
  constexpr float kMeasurePixels = 64;
  float k = kMeasurePixels / fontSize;
  // For font size 2 and width 10, k is 32 and the wrap 320 pixels; a result of 160 pixels becomes
  // 5 units. At least 1 is kept because 0 means no wrapping.
  int wrap = maxWidth > 0 ? std::max(1, static_cast<int>(std::lround(maxWidth * k))) : 0;
  Vec2 px = MeasureTextPixels(text, static_cast<int>(kMeasurePixels), bold, wrap, plain);
  return px / k;
}

int VisibleCharacterCount(std::string_view text) {
  std::vector<Glyph> glyphs;
  std::vector<Color> colors;
  ParseRich(text, false, glyphs, colors);
  return static_cast<int>(
      std::count_if(glyphs.begin(), glyphs.end(), [](const Glyph& g) { return g.cp != '\n'; }));
}

std::string StripRichText(std::string_view text) {
  std::vector<Glyph> glyphs;
  std::vector<Color> colors;
  ParseRich(text, false, glyphs, colors);
  std::string out;
  // Newlines are kept, tabs have become spaces, and unrecognised tags remain as text.
  for (const Glyph& g : glyphs) AppendUtf8(out, g.cp);
  return out;
}

uint64_t TextRasterCount() {
  return g_rasterCount;
}

// --- Label

Label::~Label() {
  ReleaseTexture();
}

void Label::ReleaseTexture() const {
  // The store may be gone before the label, so its pointer is checked for life before use. The id
  // is then zeroed, which makes a second call harmless.
  if (_texture && TextureStore::IsAlive(_store)) _store->Release(_texture);
  _texture = 0;
}

Rect Label::Bounds() const {
  Vec2 size = Size();
  float boxW = maxWidth > 0 ? maxWidth : size.x;
  // With a maximum width the box is centred on the origin and alignment moves the text inside it:
  // width 10 and right-aligned text of 4 span 1 to 5. Without one, alignment sets the text's side
  // of the origin.
  float left = maxWidth > 0                 ? -maxWidth * 0.5f
               : align == TextAlign::Left   ? 0
               : align == TextAlign::Center ? -size.x * 0.5f
                                            : -size.x;
  if (maxWidth > 0)
    left += align == TextAlign::Left     ? 0
            : align == TextAlign::Center ? (boxW - size.x) * 0.5f
                                         : boxW - size.x;
  float bottom = vAlign == TextVAlign::Top      ? -size.y
                 : vAlign == TextVAlign::Middle ? -size.y * 0.5f
                                                : 0;
  return {left, bottom, size.x, size.y};
}

void Label::Draw(DrawContext& ctx) const {
  if (text.empty() || !(fontSize > 0) || !ctx.textures) return;
  float exactPx = fontSize * ctx.pixelScale;
  if (!(exactPx >= 0.5f)) return;
  CacheKey key;
  key.pixelSize = QuantizeFontPixels(exactPx);
  // Taken from the rounded size, not the exact one, so that wrapping and the quad's size match the
  // picture actually made.
  float pxPerUnit = key.pixelSize / fontSize;  // texture pixels per local unit
  key.wrapWidth =
      maxWidth > 0 ? std::max(1, static_cast<int>(std::lround(maxWidth * pxPerUnit))) : 0;
  // All negative limits mean "show everything" and become one value, so switching between them
  // does not redraw.
  key.visible = visibleCharacters < 0 ? -1 : visibleCharacters;
  key.bold = bold;
  key.plain = plain;
  key.align = align;
  key.baseColor =
      (uint32_t(ToByte(color.r)) << 16) | (uint32_t(ToByte(color.g)) << 8) | ToByte(color.b);
  // Plain text is drawn white and tinted, so only tagged text depends on the colour.
  bool stale = !_cached || _store != ctx.textures || key.pixelSize != _key.pixelSize ||
               key.wrapWidth != _key.wrapWidth || key.visible != _key.visible ||
               key.bold != _key.bold || key.plain != _key.plain || key.align != _key.align ||
               (_hasColorTags && key.baseColor != _key.baseColor) || _key.text != text;
  if (stale) {
    TextStyle style;
    style.pixelSize = key.pixelSize;
    style.bold = bold;
    style.plain = plain;
    style.wrapWidth = key.wrapWidth;
    style.align = align;
    style.baseColor = color;
    style.visibleCharacters = key.visible;
    TextImage img = RenderText(text, style);
    // Has to come before `_store` changes, since the old texture id belongs to the old store.
    if (_store != ctx.textures) ReleaseTexture();
    _store = ctx.textures;
    _hasColorTags = img.hasColorTags;
    // Text that gives no picture is cached too, so it is not laid out again on each draw.
    if (img.width == 0) {
      ReleaseTexture();
      _texW = _texH = 0;
    } else if (_texture && _store->Update(_texture, img.width, img.height, std::move(img.rgba))) {
    } else {
      // Reached when there is no texture yet or the store did not accept the update; a new picture
      // then takes its place.
      ReleaseTexture();
      _texture = _store->Create(img.width, img.height, std::move(img.rgba));
    }
    _texW = img.width;
    _texH = img.height;
    _padding = img.padding;
    // The text is copied only after a redraw; the comparison above uses the member directly, so an
    // unchanged label copies no string.
    key.text = text;
    _key = std::move(key);
    _cached = true;
  }
  if (!_texture) return;

  // Place the picture (local units, y up) by alignment; the padding hangs outside the box.
  float unitsPerPx = 1.f / pxPerUnit;
  // Removing the padding gives the size of the text box, which is what alignment works on.
  float w = (_texW - 2 * _padding) * unitsPerPx, h = (_texH - 2 * _padding) * unitsPerPx;
  float left;
  if (maxWidth > 0) {
    left = -maxWidth * 0.5f + (align == TextAlign::Left     ? 0
                               : align == TextAlign::Center ? (maxWidth - w) * 0.5f
                                                            : maxWidth - w);
  } else {
    left = align == TextAlign::Left ? 0 : align == TextAlign::Center ? -w * 0.5f : -w;
  }
  float top = vAlign == TextVAlign::Top ? 0 : vAlign == TextVAlign::Middle ? h * 0.5f : h;
  float pad = _padding * unitsPerPx;
  Vec2 tl{left - pad, top + pad};
  Vec2 size{_texW * unitsPerPx, _texH * unitsPerPx};
  const Affine2& m = ctx.transform;
  Vec2 corners[4] = {m.Apply(tl), m.Apply({tl.x + size.x, tl.y}),
                     m.Apply({tl.x + size.x, tl.y - size.y}), m.Apply({tl.x, tl.y - size.y})};
  // Unrotated text at (nearly) its rasterised size lands on whole pixels, so it stays crisp.
  if (std::fabs(m.b) < 1e-4f && std::fabs(m.c) < 1e-4f && m.a > 0 && m.d < 0) {
    // A width within 5 percent counts as unscaled: a 200-pixel picture that would cover 194 pixels
    // is drawn at 200.
    float sx = corners[1].x - corners[0].x;
    if (std::fabs(sx - _texW) < 0.05f * _texW) {
      // Only the top-left corner is rounded. The others follow from the picture's size, so each
      // texture pixel covers exactly one target pixel.
      Vec2 snap{std::round(corners[0].x) - corners[0].x, std::round(corners[0].y) - corners[0].y};
      float fw = static_cast<float>(_texW), fh = static_cast<float>(_texH);
      Vec2 o = corners[0] + snap;
      corners[0] = o;
      corners[1] = {o.x + fw, o.y};
      corners[2] = {o.x + fw, o.y + fh};
      corners[3] = {o.x, o.y + fh};
    }
  }
  // Tagged pictures already hold their colours, so only the label's alpha is applied to them.
  Color tintColor = _hasColorTags ? Color(1, 1, 1, color.a) : color;
  AddTexturedQuad(*ctx.list, ctx.clip, _texture, corners, tintColor * ctx.tint);
}

}  // namespace zk
