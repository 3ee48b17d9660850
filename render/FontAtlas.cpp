/*
 * Bakes a TrueType font into one coverage texture with a glyph table, then turns strings into
 * positioned, textured quads. Load fills the table and the metrics at the bake size; measuring and
 * layout only read them and scale by pixelSize / kBakeSize. LayoutLabel picks the size, through
 * FitSize for best-fit text, and hands over to Layout, which gets its lines from BreakLines and
 * its glyphs from Find. FitSize measures with the same BreakLines, so its verdict matches the
 * lines that get drawn. Until Load has succeeded, Layout returns no quads.
 */
#include "render/FontAtlas.h"

#include <algorithm>
#include <iterator>

#include <stb_truetype.h>

#include "engine/core/RegularFile.h"

namespace gm::render {

namespace {

// Latin with its extensions (Vietnamese included), Greek and Cyrillic, and the usual punctuation.
constexpr std::pair<uint32_t, uint32_t> kRanges[] = {
    {32, 95}, {160, 432}, {880, 144}, {1024, 256}, {7680, 256}, {8192, 112}, {8352, 48}, {0xFFFD, 1},
};

// Far more than any font the game ships.
constexpr std::size_t kMaxFontBytes = 64u << 20;

} // namespace

// Every step that can make this return false comes before the old tables are cleared, and pixels_,
// which loaded() tests, is filled last, so a failed call leaves the earlier state as it was.
bool FontAtlas::Load(const std::string& path, std::string& error) {
    std::string bytes, problem;
    if (!RegularFile::Read(path, kMaxFontBytes, bytes, problem)) {
        error = "cannot open the font " + path + ": " + problem;
        return false;
    }
    std::vector<unsigned char> ttf(bytes.begin(), bytes.end());
    stbtt_fontinfo info;
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        error = "not a TrueType font: " + path;
        return false;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(kSize) * kSize, 0);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, pixels.data(), kSize, kSize, 0, 1, nullptr)) {
        error = "cannot pack the font " + path;
        return false;
    }
    stbtt_PackSetOversampling(&pack, 1, 1);
    glyphs_.clear();
    ranges_.clear();
    rangeCounts_.clear();
    for (auto [first, count] : kRanges) {
        std::vector<stbtt_packedchar> chars(count);
        // A range that does not fit is dropped whole; its glyphs draw as blanks.
        const bool packed = stbtt_PackFontRange(&pack, ttf.data(), 0, kBakeSize, static_cast<int>(first),
                                                static_cast<int>(count), chars.data()) != 0;
        // Each codepoint of the range gets a slot, present or not, because Find computes the slot
        // by subtraction. The range from 160 starts at index 95, after the 95 glyphs from 32, so
        // codepoint 233 is at 95 + 73 = 168.
        ranges_.emplace_back(first, static_cast<uint32_t>(glyphs_.size()));
        rangeCounts_.push_back(count);
        for (uint32_t i = 0; i < count; ++i) {
            Glyph g;
            const stbtt_packedchar& p = chars[i];
            // Glyph index 0 is the font's missing-character shape; leaving such slots not present
            // lets callers fall back to U+FFFD instead.
            if (packed && stbtt_FindGlyphIndex(&info, static_cast<int>(first + i)) != 0) {
                g.present = true;
                g.advance = p.xadvance;
                g.x0 = p.xoff;
                g.y0 = p.yoff;
                g.x1 = p.xoff2;
                g.y1 = p.yoff2;
                g.s0 = p.x0 / float(kSize);
                g.t0 = p.y0 / float(kSize);
                g.s1 = p.x1 / float(kSize);
                g.t1 = p.y1 / float(kSize);
            }
            glyphs_.push_back(g);
        }
    }
    stbtt_PackEnd(&pack);
    // The metrics come in font units with descent normally negative, hence the subtraction in
    // LineHeight. The scale makes ascent minus descent equal kBakeSize, so a line is pixelSize
    // high plus the scaled gap.
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
    ascent_ = ascent * scale;
    descent_ = descent * scale;
    lineGap_ = gap * scale;
    pixels_ = std::move(pixels);
    return true;
}

const FontAtlas::Glyph* FontAtlas::Find(uint32_t cp) const {
    for (size_t r = 0; r < ranges_.size(); ++r)
        if (cp >= ranges_[r].first && cp < ranges_[r].first + rangeCounts_[r]) {
            const Glyph& g = glyphs_[ranges_[r].second + (cp - ranges_[r].first)];
            return g.present ? &g : nullptr;
        }
    return nullptr;
}

float FontAtlas::LineHeight(float pixelSize) const { return (ascent_ - descent_ + lineGap_) * pixelSize / kBakeSize; }

float FontAtlas::LineWidth(std::string_view line, float pixelSize) const {
    float w = 0;
    for (uint32_t cp : DecodeUtf8(line)) {
        const Glyph* g = Find(cp);
        if (!g) g = Find(0xFFFD);
        if (g) w += g->advance;
    }
    return w * pixelSize / kBakeSize;
}

// Greedy: glyphs are added until one crosses the width, then the line ends at its last space, or
// before that glyph if there is none. With advances of 10 and a width of 50, "abc defg" overflows
// at 'e', giving "abc" with width 30 and restarting at 'd', while "abcdefg" is cut into "abcde"
// and "fg".
std::vector<FontAtlas::Line> FontAtlas::BreakLines(const std::vector<uint32_t>& cps, float width, float s,
                                                bool* brokeAWord) const {
    auto advanceOf = [&](uint32_t cp) {
        const Glyph* g = Find(cp);
        if (!g && cp != '\n') g = Find(0xFFFD);
        return g ? g->advance * s : 0.0f;
    };
    if (brokeAWord) *brokeAWord = false;
    std::vector<Line> lines;
    size_t begin = 0;
    // The <= yields an empty line for empty text and after a trailing '\n', so both take up
    // height.
    while (begin <= cps.size()) {
        size_t i = begin, lastSpace = std::string::npos;
        float lineWidth = 0, widthAtSpace = 0;
        bool broke = false;
        for (; i < cps.size(); ++i) {
            if (cps[i] == '\n') break;
            const float a = advanceOf(cps[i]);
            if (cps[i] == ' ') {
                lastSpace = i;
                widthAtSpace = lineWidth;
            }
            // i > begin puts at least one glyph on each wrapped line; without it a label narrower
            // than a glyph would loop forever. Spaces may hang over the edge.
            if (lineWidth + a > width + 0.5f && i > begin && cps[i] != ' ') {
                if (lastSpace != std::string::npos && lastSpace > begin) {
                    lines.push_back({begin, lastSpace, widthAtSpace});
                    begin = lastSpace + 1;
                } else {
                    lines.push_back({begin, i, lineWidth});
                    begin = i;
                    if (brokeAWord) *brokeAWord = true;
                }
                broke = true;
                break;
            }
            lineWidth += a;
        }
        if (broke) continue;
        lines.push_back({begin, i, lineWidth});
        if (i >= cps.size()) break;
        begin = i + 1;  // past the '\n'
    }
    // A single glyph wider than the whole label is a word that does not fit either.
    if (brokeAWord)
        for (const Line& line : lines)
            if (line.width > width + 0.5f) *brokeAWord = true;
    return lines;
}

// Tries sizes in steps of 6 percent and takes the first that fits: from 20 with a minimum of 18 it
// tries 20, 18.8 and 18. The std::max lands exactly on the minimum, which ends the loop when
// nothing fits.
float FontAtlas::FitSize(std::string_view text, const Rect& rect, float pixelSize, float minPixelSize) const {
    if (!loaded() || !(pixelSize > 0)) return pixelSize;
    const std::vector<uint32_t> cps = DecodeUtf8(text);
    minPixelSize = std::clamp(minPixelSize, 1.0f, pixelSize);
    for (float size = pixelSize;; size = std::max(minPixelSize, size * 0.94f)) {
        bool brokeAWord = false;
        const auto lines = BreakLines(cps, rect.width, size / kBakeSize, &brokeAWord);
        if (!brokeAWord && LineHeight(size) * static_cast<float>(lines.size()) <= rect.height + 0.5f) return size;
        if (size <= minPixelSize) return minPixelSize;
    }
}

std::vector<GlyphQuad> FontAtlas::Layout(std::string_view text, const Rect& rect, float pixelSize,
                                         TextAnchor alignment) const {
    std::vector<GlyphQuad> quads;
    if (!loaded() || !(pixelSize > 0)) return quads;
    const float s = pixelSize / kBakeSize;
    const std::vector<uint32_t> cps = DecodeUtf8(text);

    const std::vector<Line> lines = BreakLines(cps, rect.width, s, nullptr);

    // Relies on TextAnchor counting row by row from the upper left: 5 gives column 2 and row 1,
    // middle right.
    const int a = static_cast<int>(alignment);
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    const float lineHeight = LineHeight(pixelSize);
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    float top = rect.yMax();
    if (row == 1) top = rect.yMin() + (rect.height + blockHeight) * 0.5f;
    else if (row == 2) top = rect.yMin() + blockHeight;

    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float x = rect.xMin();
        if (column == 1) x = rect.xMin() + (rect.width - line.width) * 0.5f;
        else if (column == 2) x = rect.xMax() - line.width;
        const float baseline = top - lineHeight * static_cast<float>(l) - ascent_ * s;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Glyph* g = Find(cps[i]);
            if (!g) g = Find(0xFFFD);
            if (!g) continue;
            if (g->x1 > g->x0 && g->y1 > g->y0) {
                GlyphQuad q;
                // Glyph offsets are y down and the quad is y up, so y1, the glyph's bottom, gives
                // min.y and goes with t1. With s = 1, baseline 100, y0 = -30 and y1 = 2 the quad
                // spans 98 to 130.
                q.min = {x + g->x0 * s, baseline - g->y1 * s};
                q.max = {x + g->x1 * s, baseline - g->y0 * s};
                q.uvMin = {g->s0, g->t1};
                q.uvMax = {g->s1, g->t0};
                quads.push_back(q);
            }
            x += g->advance * s;
        }
    }
    return quads;
}

std::vector<GlyphQuad> FontAtlas::LayoutLabel(const Text& text, const RectTransform::Frame& frame) const {
    if (text.text.empty() || frame.scale.x == 0 || frame.scale.y == 0) return {};
    const Rect& local = frame.local;
    float pixelSize = static_cast<float>(std::max(1, text.fontSize));
    if (text.bestFit) pixelSize = FitSize(text.text, local, pixelSize, static_cast<float>(std::max(1, text.minFontSize)));
    std::vector<GlyphQuad> quads = Layout(text.text, local, pixelSize, text.alignment);
    for (GlyphQuad& q : quads) {
        // A negative scale swaps the corners, so they are sorted again; the texture coordinates
        // stay put, so positions are mirrored but the glyph shapes are not.
        const Vec2 a = frame.origin + frame.scale * q.min, b = frame.origin + frame.scale * q.max;
        q.min = glm::min(a, b);
        q.max = glm::max(a, b);
    }
    return quads;
}

} // namespace gm::render
