#pragma once
// One TrueType face baked once into a single-channel atlas (stb_truetype), and the layout of a text
// label into glyph quads: lines break at '\n' and wrap at word boundaries to the label's width, then
// the block is placed in the rectangle by the label's alignment. Coordinates are y up.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/core/Utf8.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace gm::render {

struct GlyphQuad {
    Vec2 min, max;      // y up
    Vec2 uvMin, uvMax;  // uvMin at the glyph's bottom-left
};

class FontAtlas {
public:
    // False with the reason when the file is missing or not a font.
    bool Load(const std::string& ttfPath, std::string& error);
    bool loaded() const { return !pixels_.empty(); }

    int width() const { return kSize; }
    int height() const { return kSize; }
    // kSize x kSize coverage bytes, top row first.
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    // The quads of text drawn at pixelSize in rect.
    std::vector<GlyphQuad> Layout(std::string_view text, const Rect& rect, float pixelSize, TextAnchor alignment) const;
    // Width of one line (no wrapping) at pixelSize.
    float LineWidth(std::string_view line, float pixelSize) const;
    float LineHeight(float pixelSize) const;
    // The largest size from pixelSize down to minPixelSize at which text fits rect: no word broken
    // across lines and the wrapped block no taller than the rect (minPixelSize when none does).
    float FitSize(std::string_view text, const Rect& rect, float pixelSize, float minPixelSize) const;
    // The screen quads of a label in its node's frame. Lines are broken in the node's own units and
    // the result is scaled after, so a label that grows or shrinks keeps its lines; at scale 0 there
    // is nothing to draw.
    std::vector<GlyphQuad> LayoutLabel(const Text& text, const RectTransform::Frame& frame) const;

    static constexpr int kSize = 2048;
    static constexpr float kBakeSize = 48;

private:
    struct Glyph {
        float advance = 0;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // offsets from the pen at the bake size, y down
        float s0 = 0, t0 = 0, s1 = 0, t1 = 0;
        bool present = false;
    };
    const Glyph* Find(uint32_t codepoint) const;
    struct Line {
        size_t begin, end;  // codepoints [begin, end)
        float width;
    };
    // Lines at '\n' and at word boundaries within width; s scales the bake size. brokeAWord (when
    // given) tells whether a word had to be cut because it is wider than the label.
    std::vector<Line> BreakLines(const std::vector<uint32_t>& cps, float width, float s, bool* brokeAWord) const;

    std::vector<uint8_t> pixels_;
    std::vector<std::pair<uint32_t, uint32_t>> ranges_;  // first codepoint, index of its glyph
    std::vector<uint32_t> rangeCounts_;
    std::vector<Glyph> glyphs_;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;  // at the bake size
};

using gm::DecodeUtf8;

} // namespace gm::render
