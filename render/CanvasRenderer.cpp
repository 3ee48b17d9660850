/*
 * Draws UI trees and floating labels as batches of coloured, textured triangles. DrawTree walks
 * the objects parent first, and images and text become vertices through PushQuad and PushTriangle.
 * Vertices gather until the texture, mode or matrix has to change; Flush then draws them with the
 * state still in force, so every such change must come after a Flush. Begin sets up the GL state
 * that Flush relies on and must precede any drawing. Sprite textures are made on first use and
 * cached, by name for files and by pixel block for generated pictures.
 */
#include "render/CanvasRenderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <glm/gtc/matrix_transform.hpp>
#include <stb_image.h>

#include "engine/core/ShareDir.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/visual/UIModel.h"

namespace gm::render {

namespace {

constexpr float kPi = 3.14159265358979f;
// A sprite file larger than this is refused (the shipped ones are far smaller).
constexpr std::size_t kMaxSpriteFileBytes = 32u << 20;

// The attribute locations must match the FloatAttribute calls in Init. Shape and radius are passed
// per vertex rather than as uniforms, so rounded and plain images can share one batch.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in float aRadius;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out float vRadius;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vRadius = aRadius;
    gl_Position = uMatrix * vec4(aPos, 0.0, 1.0);
}
)";

// Mode 1 reads the red channel as coverage for glyphs; otherwise the texture is multiplied by the
// colour. For the rounding, take half size (50, 20) and radius 10: at the edge point (50, 0) q is
// (10, -10), so d is 0 and alpha is halved; at the corner (50, 20) q is (10, 10), so d is about
// 4.1 and, at one unit per pixel, the pixel is clear.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;  // the point from the shape's centre, and the shape's half size
in float vRadius;
uniform sampler2D uTexture;
uniform int uMode;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    fragColor = uMode == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
    if (vRadius > 0.0) {
        // A rounded rectangle's distance field, smoothed over one pixel.
        vec2 q = abs(vShape.xy) - vShape.zw + vec2(vRadius);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vRadius;
        float w = max(fwidth(d), 1e-4);
        fragColor.a *= clamp(0.5 - d / w, 0.0, 1.0);
    }
}
)";

// Where a ray from c at angle a leaves the rectangle.
Vec2 Boundary(const Rect& r, const Vec2& c, float a) {
    // The nearest edge in the ray's direction wins. In a rectangle 0..100 by 0..40 with c at (50,
    // 20), 45 degrees reaches the top after 28.3 and the right side after 70.7, so the result is
    // (70, 40).
    const Vec2 d(std::cos(a), std::sin(a));
    float t = 1e30f;
    // Near-zero components are skipped: the sine of pi is slightly off zero in floats, and with c
    // on the bottom edge that would give a distance of 0 and collapse the point onto c.
    if (d.x > 1e-6f) t = std::min(t, (r.xMax() - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.xMin() - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.yMax() - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.yMin() - c.y) / d.y);
    if (t > 1e29f) t = 0;
    return c + d * t;
}

// Fully clear pixels take the colour of their visible neighbours, so filtering a picture down does
// not darken its edges (the blending takes colours as they are, not premultiplied).
void BleedEdges(int w, int h, std::vector<uint8_t>& rgba) {
    // Each pass reads the old picture and writes a copy, so colour spreads exactly one pixel per
    // pass and three pixels in all, whatever the scan order.
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<uint8_t> out = rgba;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = (static_cast<size_t>(y) * w + x) * 4;
                // Only clear black pixels are filled. One coloured by an earlier pass counts as a
                // source in the next, although its alpha is still 0.
                if (rgba[i + 3] != 0 || (rgba[i] | rgba[i + 1] | rgba[i + 2]) != 0) continue;
                int sum[3] = {0, 0, 0}, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        const size_t j = (static_cast<size_t>(ny) * w + nx) * 4;
                        if (rgba[j + 3] == 0 && (rgba[j] | rgba[j + 1] | rgba[j + 2]) == 0) continue;
                        for (int k = 0; k < 3; ++k) sum[k] += rgba[j + k];
                        ++n;
                    }
                if (n == 0) continue;
                // The plain average of the neighbours that have colour, so reds of 200 and 100
                // give 150; alpha is left at 0 and the pixel stays invisible.
                for (int k = 0; k < 3; ++k) out[i + k] = static_cast<uint8_t>(sum[k] / n);
            }
        rgba.swap(out);
    }
}

} // namespace

// The GL context that made these objects must still be current here.
CanvasRenderer::~CanvasRenderer() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (white_) glDeleteTextures(1, &white_);
    // GL ignores the name 0, so a face that failed to load needs no check.
    glDeleteTextures(2, fontTexture_);
    for (auto& [name, s] : fileSprites_)
        if (s.texture) glDeleteTextures(1, &s.texture);
    for (auto& [key, s] : pixelSprites_) glDeleteTextures(1, &s.texture);
}

// Fails only when the shader program does not build. Must run with a GL context current, before
// any drawing.
bool CanvasRenderer::Init(std::string& error) {
    if (!program_.Build(kVertex, kFragment, error)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array records these offsets together with the buffer bound above, so vbo_ has to
    // be bound before the calls.
    FloatAttribute(0, 2, sizeof(Vertex), offsetof(Vertex, position));
    FloatAttribute(1, 2, sizeof(Vertex), offsetof(Vertex, uv));
    FloatAttribute(2, 4, sizeof(Vertex), offsetof(Vertex, color));
    FloatAttribute(3, 4, sizeof(Vertex), offsetof(Vertex, shape));
    FloatAttribute(4, 1, sizeof(Vertex), offsetof(Vertex, radius));
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    // Untextured shapes are drawn with this single white pixel: multiplying by it leaves the
    // vertex colour unchanged, so they need no shader mode of their own.
    white_ = Upload(1, 1, white);

    const char* faces[2] = {GUNMAN_FONT_REGULAR, GUNMAN_FONT_BOLD};
    for (int i = 0; i < 2; ++i) {
        std::string fontError;
        if (!fonts_[i].Load(faces[i], fontError)) {
            // Without a font the labels are not drawn; the rest of the game still is.
            Log::Errorf("Text is not drawn: {}", fontError);
            continue;
        }
        glGenTextures(1, &fontTexture_[i]);
        glBindTexture(GL_TEXTURE_2D, fontTexture_[i]);
        // Atlas rows hold one byte per pixel with no padding; GL's default alignment of 4 could
        // misread them, and it is put back after the upload.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kSize, FontAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                     fonts_[i].pixels().data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return true;
}

// Returns with the new texture still bound, and boundTexture_ does not know of it. A caller in the
// middle of a batch has to bind boundTexture_ again.
GLuint CanvasRenderer::Upload(int width, int height, const uint8_t* rgba) {
    // A picture met halfway through a batch: what is queued is drawn with its own texture first.
    Flush();
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // GL's default minifying filter expects mipmaps, and a texture without them would be
    // incomplete; plain linear filtering works with the single level uploaded here.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

// Returns the texture for a sprite, or 0 when there is nothing to draw. Pixels held in memory take
// precedence over the name. It does not select the texture for drawing; that is left to Use.
GLuint CanvasRenderer::SpriteTexture(const Sprite& sprite, Vec2& pixelSize) {
    if (sprite.pixels) {
        const SpritePixels& p = *sprite.pixels;
        // A pixel block shorter than its stated size would make the upload read past its end.
        if (p.width <= 0 || p.height <= 0 || p.rgba.size() < static_cast<size_t>(p.width) * p.height * 4) return 0;
        auto it = pixelSprites_.find(sprite.pixels.get());
        // The cache entry holds a share of the pixels, so their address cannot be reused by
        // another block while it serves as the key.
        if (it == pixelSprites_.end())
            it = pixelSprites_.emplace(sprite.pixels.get(), PixelSprite{sprite.pixels, Upload(p.width, p.height, p.rgba.data())}).first;
        // Upload may have left another texture bound, while Use trusts boundTexture_ and skips the
        // bind when it matches.
        if (it->second.texture) glBindTexture(GL_TEXTURE_2D, boundTexture_);
        pixelSize = Vec2(p.width, p.height);
        return it->second.texture;
    }
    if (sprite.name.empty()) return 0;
    auto it = fileSprites_.find(sprite.name);
    if (it == fileSprites_.end()) {
        FileSprite fs;
        const std::filesystem::path root = Resources::ContentRoot();
        // A picture of the content's own, else the icon made from its vector source at build time.
        const std::filesystem::path candidates[] = {root / "sprites" / (sprite.name + ".png"), root / "resources" / (sprite.name + ".png"),
                                                    ShareDir::Icons() / (sprite.name + ".png")};
        // The first candidate that exists decides: if it cannot be read or decoded, the later
        // folders are not tried.
        for (const auto& candidate : candidates) {
            if (!Resources::IsSafePath(sprite.name)) break;
            std::error_code ec;
            if (!std::filesystem::exists(candidate, ec)) continue;
            int w = 0, h = 0, n = 0;
            std::string bytes, problem;
            if (!RegularFile::Read(candidate.string(), kMaxSpriteFileBytes, bytes, problem)) {
                Log::Warningf("Cannot read the sprite {}: {}", candidate.string(), problem);
                break;
            }
            // The last argument asks for four channels whatever the file holds, so the copy below
            // can count on 4 bytes per pixel; n only receives the file's own channel count.
            unsigned char* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                        static_cast<int>(bytes.size()), &w, &h, &n, 4);
            if (!data) {
                Log::Warningf("Cannot read the sprite {}: {}", candidate.string(), stbi_failure_reason());
                break;
            }
            // Files are top row first; textures here are bottom row first, as the screen is.
            std::vector<uint8_t> flipped(static_cast<size_t>(w) * h * 4);
            // With h = 4, output row 0 is copied from file row 3 and output row 3 from file row 0.
            for (int y = 0; y < h; ++y)
                std::copy_n(data + static_cast<size_t>(h - 1 - y) * w * 4, static_cast<size_t>(w) * 4, flipped.data() + static_cast<size_t>(y) * w * 4);
            stbi_image_free(data);
            BleedEdges(w, h, flipped);
            fs.texture = Upload(w, h, flipped.data());
            // Works on the texture Upload has just left bound, so it must come before
            // boundTexture_ is bound again. The mipmaps are built from the bled colours, which
            // keeps the edges clean at small sizes too.
            glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glBindTexture(GL_TEXTURE_2D, boundTexture_);
            fs.size = Vec2(w, h);
            break;
        }
        // Failures are stored as well, with texture 0, so a missing or broken picture is searched
        // for and logged once rather than on every draw.
        it = fileSprites_.emplace(sprite.name, fs).first;
    }
    pixelSize = it->second.size;
    return it->second.texture;
}

// Loads the sprites found on disk ahead of time and draws each once, as a driver may put off work
// until a texture's first use. The tiny quads do land in the current render target. The result
// counts names found, so a name present in two folders counts twice.
int CanvasRenderer::Preload(const Mat4& surfaceToClip) {
    namespace fs = std::filesystem;
    const fs::path root = Resources::ContentRoot();
    std::vector<Sprite> sprites;
    for (const fs::path& dir : {root / "sprites", root / "resources", ShareDir::Icons()}) {
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->path().extension() != ".png" || !it->is_regular_file(ec)) continue;
            // The name is the path below the folder without its extension, as SpriteTexture
            // expects it: shop/gun.png under sprites becomes "shop/gun".
            const std::string name = it->path().lexically_relative(dir).replace_extension().generic_string();
            if (Resources::IsSafePath(name)) sprites.emplace_back(name);
        }
    }
    Begin(surfaceToClip);
    int made = 0;
    for (const Sprite& sprite : sprites) {
        Vec2 size;
        const GLuint texture = SpriteTexture(sprite, size);
        if (!texture) continue;
        ++made;
        Use(texture, ModeTexture);
        PushQuad(Vec2(0), Vec2(1), Vec2(0), Vec2(1), Vec4(1));
    }
    // The two font atlases are drawn the same way, which also runs the shader's coverage mode
    // once.
    Use(fontTexture_[0], ModeCoverage);
    PushQuad(Vec2(0), Vec2(1), Vec2(0), Vec2(1), Vec4(1));
    Use(fontTexture_[1], ModeCoverage);
    PushQuad(Vec2(0), Vec2(1), Vec2(0), Vec2(1), Vec4(1));
    Flush();
    return made;
}

void CanvasRenderer::EndFrame() {
    for (auto it = pixelSprites_.begin(); it != pixelSprites_.end();) {
        // A count of 1 means the cache is the last owner, so no sprite can ask for this picture
        // again and its texture can go.
        if (it->second.pixels.use_count() == 1) {
            glDeleteTextures(1, &it->second.texture);
            it = pixelSprites_.erase(it);
        } else {
            ++it;
        }
    }
}

// Sets up the state that Use and Flush take for granted. Pending vertices must be flushed before
// it is called, since they would otherwise be drawn with the new matrix.
void CanvasRenderer::Begin(const Mat4& surfaceToClip) {
    matrix_ = surfaceToClip;
    program_.Use();
    program_.Set("uMatrix", matrix_);
    program_.Set("uTexture", 0);
    program_.Set("uMode", static_cast<int>(boundMode_));
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Other code may have bound something else meanwhile; 0 matches no real texture, so the next
    // Use is forced to bind.
    boundTexture_ = 0;
}

void CanvasRenderer::DrawTree(GameObject& canvasRoot, const Mat4& surfaceToClip) {
    std::vector<Button*> buttons;
    canvasRoot.GetComponentsInChildren<Button>(buttons);
    std::unordered_map<const Graphic*, Color> tints;
    // Tints are collected before the walk because a button's graphic may sit on another object
    // than the button. If two buttons share one graphic, the later one's tint wins.
    for (Button* b : buttons)
        if (const Graphic* g = b->graphic()) tints[g] = b->tint();
    const EventSystem* events = EventSystem::current();
    // Stays null while focus is not to be shown, and then no node in Walk matches it.
    focused_ = events && events->focusShown() ? events->focused() : nullptr;
    Begin(surfaceToClip);
    Walk(canvasRoot, tints);
    Flush();
    glBindVertexArray(0);
}

void CanvasRenderer::DrawLabels(const std::vector<Label>& labels, const Mat4& surfaceToClip) {
    if (labels.empty() || !fontTexture_[1]) return;
    Begin(surfaceToClip);
    Use(fontTexture_[1], ModeCoverage);
    static const Vec2 outline[8] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-0.7f, -0.7f}, {0.7f, -0.7f}, {-0.7f, 0.7f}, {0.7f, 0.7f}};
    for (const Label& l : labels) {
        // The box only serves to centre the text: a label at (300, 100) with size 20 gets x from
        // 100 to 500 and y from 80 to 120.
        const Rect rect(l.centre.x - 200, l.centre.y - l.pixelSize, 400, l.pixelSize * 2);
        const auto glyphs = fonts_[1].Layout(l.text, rect, l.pixelSize, TextAnchor::MiddleCenter);
        // The outline is the text drawn eight times in a dark colour, shifted by w: size 20 gives
        // 1.8, size 10 the minimum of 1.5. The diagonal steps use 0.7, about one over root two, so
        // they reach roughly as far as the straight ones.
        const float w = std::max(1.5f, l.pixelSize * 0.09f);
        const Vec4 dark(0.08f, 0.05f, 0.1f, l.color.a * 0.85f);
        for (const Vec2& o : outline)
            for (const GlyphQuad& q : glyphs) PushQuad(q.min + o * w, q.max + o * w, q.uvMin, q.uvMax, dark);
        for (const GlyphQuad& q : glyphs) PushQuad(q.min, q.max, q.uvMin, q.uvMax, l.color);
    }
    Flush();
    glBindVertexArray(0);
}

// Draws a node, then its children in order, so later siblings and deeper nodes cover earlier ones.
// An inactive node hides its whole subtree.
void CanvasRenderer::Walk(GameObject& node, const std::unordered_map<const Graphic*, Color>& tints) {
    if (!node.activeInHierarchy()) return;
    // A node turned in the screen's plane (a direction arrow) draws itself and its children turned
    // about its pivot; the layout of rectangles itself knows no rotation.
    const float turn = node.GetComponent<RectTransform>() ? std::remainder(node.transform().localEulerAngles().z, 360.0f) : 0.0f;
    const bool turned = std::fabs(turn) > 1e-3f;
    const Mat4 unturned = matrix_;
    if (turned) {
        // Queued vertices belong to the old matrix and must be drawn before it changes.
        Flush();
        const Vec3 pivot(RectTransform::FrameOf(node).origin, 0);
        // Moves the pivot to the origin, turns, and moves back. Multiplying onto the parent's
        // matrix lets turned nodes nest.
        matrix_ = unturned * glm::translate(Mat4(1), pivot) * glm::rotate(Mat4(1), glm::radians(turn), Vec3(0, 0, 1)) *
                  glm::translate(Mat4(1), -pivot);
        program_.Set("uMatrix", matrix_);
    }
    std::vector<Graphic*> graphics = node.GetComponents<Graphic>();
    const UIModel* model = node.GetComponent<UIModel>();
    if (model && (!model->enabled() || !model->model || !modelDrawer_)) model = nullptr;
    if (model) {
        // Over what came before it and under what comes after, like any other element.
        const Mat4 matrix = matrix_;
        Flush();
        modelDrawer_(*model, RectTransform::FrameOf(node).Surface(), matrix);
        // The model drawer may leave its own program, vertex array and texture behind; Begin
        // restores the renderer's, with the node's matrix as it was before.
        Begin(matrix);
    }
    if (!graphics.empty()) {
        const RectTransform::Frame frame = RectTransform::FrameOf(node);
        const Rect rect = frame.Surface();
        for (Graphic* g : graphics) {
            if (!g->enabled()) continue;
            Color c = g->color;
            if (auto it = tints.find(g); it != tints.end()) c = Color(c.r * it->second.r, c.g * it->second.g, c.b * it->second.b, c.a * it->second.a);
            const Vec4 color(c.r, c.g, c.b, c.a);
            if (color.a <= 0) continue;
            if (auto* image = dynamic_cast<Image*>(g)) DrawImage(*image, rect, std::abs(frame.scale.y), color);
            else if (auto* text = dynamic_cast<Text*>(g)) DrawText(*text, frame, color);
        }
        if (&node == focused_) DrawFocusRing(rect, std::abs(frame.scale.y));
    }
    for (Transform* child : node.transform().children()) Walk(child->gameObject(), tints);
    if (turned) {
        // The children's last vertices still need the turned matrix, so they are drawn before the
        // parent's is restored.
        Flush();
        matrix_ = unturned;
        program_.Set("uMatrix", matrix_);
    }
}

void CanvasRenderer::DrawImage(const Image& image, const Rect& rect, float unitScale, const Vec4& color) {
    if (rect.width <= 0 || rect.height <= 0) return;
    const float scale = unitScale > 0 ? unitScale : 1;
    // Capped at half the shorter side, where the ends become semicircles: a 100 by 40 rectangle
    // with a radius of 30 gets 20.
    const float radius = std::min(std::max(0.0f, image.cornerRadius * scale), std::min(rect.width, rect.height) * 0.5f);
    const float lip = std::max(0.0f, image.lip * scale);
    if (radius > 0 || lip > 0) {
        // A shape: the darker lip first, then the face over it; the fill cuts the face only.
        shapeCentre_ = rect.center();
        shapeHalf_ = rect.size() * 0.5f;
        // A square-cornered image with a lip gets a tiny radius, as PushTriangle and the shader
        // treat 0 as "no shape".
        shapeRadius_ = std::max(radius, 0.01f);
        // A partly filled image gets no lip, because the whole lip would show where the face is
        // cut away.
        if (lip > 0 && !(image.type == ImageType::Filled && image.fillAmount() < 1)) {
            Use(white_, ModeTexture);
            const Vec4 dark(color.r * 0.55f, color.g * 0.55f, color.b * 0.6f, color.a);
            shapeCentre_ = rect.center() - Vec2(0, lip);
            PushQuad(rect.min() - Vec2(0, lip), rect.max() - Vec2(0, lip), {0, 0}, {1, 1}, dark);
            shapeCentre_ = rect.center();
        }
    }
    DrawImageFace(image, rect, color);
    // Must be reset, or the glyphs and plain quads that follow would be clipped to this image's
    // shape.
    shapeRadius_ = 0;
}

void CanvasRenderer::DrawFocusRing(const Rect& rect, float unitScale) {
    // A bright frame just outside the button, over it and under its caption; cyan, apart from the
    // game's own yellow marks (the shop's chosen weapon).
    const float w = std::max(2.0f, 10 * (unitScale > 0 ? unitScale : 1)), gap = w * 0.6f;
    const Vec2 min = rect.min() - Vec2(gap + w), max = rect.max() + Vec2(gap + w);
    const Vec4 colour(0.25f, 0.9f, 1.0f, 1.0f);
    Use(white_, ModeTexture);
    PushQuad(min, {max.x, min.y + w}, {0, 0}, {1, 1}, colour);
    PushQuad({min.x, max.y - w}, max, {0, 0}, {1, 1}, colour);
    // The side bars fit between the top and bottom ones, so the corners are not covered twice.
    PushQuad({min.x, min.y + w}, {min.x + w, max.y - w}, {0, 0}, {1, 1}, colour);
    PushQuad({max.x - w, min.y + w}, {max.x, max.y - w}, {0, 0}, {1, 1}, colour);
}

void CanvasRenderer::DrawImageFace(const Image& image, const Rect& rect, const Vec4& color) {
    Vec2 texSize(0);
    const GLuint texture = image.sprite ? SpriteTexture(image.sprite, texSize) : 0;
    Rect r = rect;
    if (texture && image.preserveAspect && texSize.x > 0 && texSize.y > 0) {
        // The smaller ratio makes the whole picture fit: a 50 by 50 texture in a 200 by 100
        // rectangle is scaled by 2 to 100 by 100 and centred.
        const float s = std::min(rect.width / texSize.x, rect.height / texSize.y);
        const Vec2 size = texSize * s;
        r = Rect(rect.center().x - size.x * 0.5f, rect.center().y - size.y * 0.5f, size.x, size.y);
    }
    Use(texture ? texture : white_, ModeTexture);
    // Texture coordinates follow from the position in the full rectangle, so a partial fill crops
    // the picture instead of squeezing it.
    auto uvOf = [&](const Vec2& p) { return (p - r.min()) / r.size(); };
    const float fill = image.fillAmount();
    if (image.type != ImageType::Filled || fill >= 1) {
        PushQuad(r.min(), r.max(), {0, 0}, {1, 1}, color);
        return;
    }
    if (fill <= 0) return;
    switch (image.fillMethod) {
    case FillMethod::Horizontal: {
        const float w = r.width * fill;
        // Origin 1 fills from the right: with width 200 and fill 0.25 the quad covers the last 50
        // units and u runs from 0.75 to 1.
        const Vec2 min = image.fillOrigin == 1 ? Vec2(r.xMax() - w, r.yMin()) : r.min();
        const Vec2 max = min + Vec2(w, r.height);
        PushQuad(min, max, uvOf(min), uvOf(max), color);
        return;
    }
    case FillMethod::Vertical: {
        const float h = r.height * fill;
        const Vec2 min = image.fillOrigin == 1 ? Vec2(r.xMin(), r.yMax() - h) : r.min();
        const Vec2 max = min + Vec2(r.width, h);
        PushQuad(min, max, uvOf(min), uvOf(max), color);
        return;
    }
    default:
        break;
    }
    // Radial fills: a fan about the sweep's centre, cut by the rectangle's edges.
    float sweep = 2 * kPi, start = 0;
    Vec2 centre = r.center();
    // Keeps an out-of-range origin from reading past the four-entry tables below.
    const int origin = std::clamp(image.fillOrigin, 0, 3);
    if (image.fillMethod == FillMethod::Radial360) {
        const float starts[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
        start = starts[origin];
    } else if (image.fillMethod == FillMethod::Radial180) {
        sweep = kPi;
        // The origins here run bottom, left, top, right, unlike the full circle's. Each start is
        // the end from which a clockwise half turn crosses the rectangle.
        const Vec2 centres[4] = {{r.center().x, r.yMin()}, {r.xMin(), r.center().y}, {r.center().x, r.yMax()}, {r.xMax(), r.center().y}};
        const float starts[4] = {kPi, kPi / 2, 0, -kPi / 2};
        centre = centres[origin];
        start = starts[origin];
    } else {
        sweep = kPi / 2;
        // Origins run bottom left, top left, top right, bottom right, and each clockwise quarter
        // turn stays inside the rectangle.
        const Vec2 corners[4] = {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
        const float starts[4] = {kPi / 2, 0, -kPi / 2, kPi};
        centre = corners[origin];
        start = starts[origin];
    }
    // Clockwise is a falling angle (y up). Counter-clockwise fills from the other end of a partial
    // sweep, and from the same point the other way round a full one.
    float from = start, to = start - sweep * fill;
    if (!image.fillClockwise) {
        if (sweep < 2 * kPi) {
            from = start - sweep;
            to = from + sweep * fill;
        } else {
            to = start + sweep * fill;
        }
    }
    std::vector<float> angles{from};
    const Vec2 corners[4] = {r.min(), {r.xMax(), r.yMin()}, r.max(), {r.xMin(), r.yMax()}};
    const float lo = std::min(from, to), hi = std::max(from, to);
    // Corners inside the sweep become extra fan points; without them a triangle spanning a corner
    // would cut it off.
    for (const Vec2& corner : corners) {
        const Vec2 d = corner - centre;
        // In a quarter sweep the centre is itself a corner and has no direction.
        if (glm::length(d) < 1e-4f) continue;
        float a = std::atan2(d.y, d.x);
        // atan2 answers within -180..180, but a sweep can leave that range. A half-filled
        // clockwise circle from the bottom runs from -90 to -270, and the top left corner of a
        // square at 135 is found there as -225.
        for (float k = -2; k <= 2; ++k) {
            const float b = a + k * 2 * kPi;
            if (b > lo && b < hi) angles.push_back(b);
        }
    }
    angles.push_back(to);
    // Ascending order turns the points into neighbouring slices and gives the fan the same winding
    // for both fill directions.
    std::sort(angles.begin(), angles.end());
    const Vertex c{centre, uvOf(centre), color};
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        const Vec2 p0 = Boundary(r, centre, angles[i]), p1 = Boundary(r, centre, angles[i + 1]);
        PushTriangle(c, {p0, uvOf(p0), color}, {p1, uvOf(p1), color});
    }
}

void CanvasRenderer::DrawText(const Text& text, const RectTransform::Frame& frame, const Vec4& color) {
    if (text.text.empty()) return;
    const int face = (text.fontStyle == FontStyle::Bold || text.fontStyle == FontStyle::BoldAndItalic) ? 1 : 0;
    // Bold text falls back to the regular face when the bold one did not load.
    const int use = fontTexture_[face] ? face : 0;
    if (!fontTexture_[use]) return;
    Use(fontTexture_[use], ModeCoverage);
    for (const GlyphQuad& q : fonts_[use].LayoutLabel(text, frame)) PushQuad(q.min, q.max, q.uvMin, q.uvMax, color);
}

// A batch has one texture and one mode, so any change draws what is queued first. Callers select
// here before they push vertices.
void CanvasRenderer::Use(GLuint texture, Mode mode) {
    if (texture == boundTexture_ && mode == boundMode_) return;
    Flush();
    boundTexture_ = texture;
    boundMode_ = mode;
    glBindTexture(GL_TEXTURE_2D, texture);
    program_.Set("uMode", static_cast<int>(mode));
}

// Splits the quad along the diagonal from min to max; both triangles run counter-clockwise when
// min is the lower left.
void CanvasRenderer::PushQuad(const Vec2& min, const Vec2& max, const Vec2& uvMin, const Vec2& uvMax, const Vec4& color) {
    const Vertex a{min, uvMin, color}, b{{max.x, min.y}, {uvMax.x, uvMin.y}, color}, c{max, uvMax, color},
        d{{min.x, max.y}, {uvMin.x, uvMax.y}, color};
    PushTriangle(a, b, c);
    PushTriangle(a, c, d);
}

void CanvasRenderer::PushTriangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    for (const Vertex* v : {&a, &b, &c}) {
        Vertex out = *v;
        if (shapeRadius_ > 0) {
            // Stores the offset from the shape's centre; interpolated over the triangle, it tells
            // the shader where each pixel lies in the shape.
            out.shape = Vec4(v->position - shapeCentre_, shapeHalf_);
            out.radius = shapeRadius_;
        }
        vertices_.push_back(out);
    }
}

// Needs the program, vertex array and buffer that Begin has bound. An empty queue returns at once,
// which lets Init call Upload before the first Begin.
void CanvasRenderer::Flush() {
    if (vertices_.empty()) return;
    // Giving the buffer new storage each time spares the driver from waiting for an earlier draw
    // that still reads the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    ++drawCalls_;
    vertices_.clear();
}

} // namespace gm::render
