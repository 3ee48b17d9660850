#pragma once
// Draws user-interface trees: every active graphic of a canvas in hierarchy order (a parent before its
// children, siblings in order, so later ones cover earlier ones), images as textured or plain
// coloured rectangles with their fill, texts with the DejaVu faces, buttons' graphics tinted by their
// press state. The caller gives the matrix from the canvas surface (pixels for an overlay canvas, the
// canvas node's plane for a world-space one) to clip space.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/GlHeader.h"

#include "engine/core/Color.h"
#include "engine/core/MathUtil.h"
#include "engine/ui/Rect.h"
#include "render/FontAtlas.h"
#include "render/GlProgram.h"

namespace gm {
class GameObject;
class Graphic;
class Image;
class Text;
class UIModel;
struct Sprite;
struct SpritePixels;
} // namespace gm

namespace gm::render {

class CanvasRenderer {
public:
    CanvasRenderer() = default;
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    bool Init(std::string& error);
    // The canvas node and everything under it; blending on, depth as the caller set it.
    void DrawTree(GameObject& canvasRoot, const Mat4& surfaceToClip);
    // Drops textures of run-time pictures nobody holds any more (once a frame).
    void EndFrame();
    int drawCalls() const { return drawCalls_; }

    // Draws a UIModel met on the walk into its rectangle (the canvas's state is restored after it).
    using ModelDrawer = std::function<void(const UIModel&, const Rect&, const Mat4& surfaceToClip)>;
    void SetModelDrawer(ModelDrawer drawer) { modelDrawer_ = std::move(drawer); }

    // Free-standing bold captions with a dark outline (the numbers that float up from hits).
    struct Label {
        std::string text;
        Vec2 centre;
        float pixelSize;
        Vec4 color;
    };
    void DrawLabels(const std::vector<Label>& labels, const Mat4& surfaceToClip);
    void ResetCounters() { drawCalls_ = 0; }
    // Makes the texture of every picture the content and the icons hold, and draws each once, so the
    // driver's first-use work is done before play (the caller clears what was drawn). Returns how
    // many it made.
    int Preload(const Mat4& surfaceToClip);
    // The texture of a sprite (loaded on first use), for pictures on meshes; 0 when it has none.
    GLuint TextureFor(const Sprite& sprite) {
        Vec2 size;
        return SpriteTexture(sprite, size);
    }

private:
    struct Vertex {
        Vec2 position;
        Vec2 uv;
        Vec4 color;
        Vec4 shape{0};  // see the shader: the point from the shape's centre and its half size
        float radius = 0;
    };
    enum Mode { ModeTexture = 0, ModeCoverage = 1 };

    void Walk(GameObject& node, const std::unordered_map<const Graphic*, Color>& tints);
    void DrawImage(const Image& image, const Rect& rect, float unitScale, const Vec4& color);
    void DrawImageFace(const Image& image, const Rect& rect, const Vec4& color);
    void DrawFocusRing(const Rect& rect, float unitScale);
    void DrawText(const Text& text, const RectTransform::Frame& frame, const Vec4& color);
    void Use(GLuint texture, Mode mode);
    void Begin(const Mat4& surfaceToClip);
    void PushQuad(const Vec2& min, const Vec2& max, const Vec2& uvMin, const Vec2& uvMax, const Vec4& color);
    void PushTriangle(const Vertex& a, const Vertex& b, const Vertex& c);
    void Flush();
    GLuint SpriteTexture(const Sprite& sprite, Vec2& pixelSize);
    GLuint Upload(int width, int height, const uint8_t* rgba);

    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0;
    GLuint white_ = 0;
    GLuint fontTexture_[2] = {0, 0};  // regular, bold
    FontAtlas fonts_[2];
    std::vector<Vertex> vertices_;
    GLuint boundTexture_ = 0;
    Mode boundMode_ = ModeTexture;
    Mat4 matrix_{1};
    // The rounded shape the quads being pushed belong to (radius 0: none).
    Vec2 shapeCentre_{0}, shapeHalf_{0};
    float shapeRadius_ = 0;
    const GameObject* focused_ = nullptr;  // what the keys' focus is on, while it is drawn
    ModelDrawer modelDrawer_;
    int drawCalls_ = 0;

    struct FileSprite {
        GLuint texture = 0;  // 0: no such file; drawn as a plain rectangle
        Vec2 size{0};
    };
    std::unordered_map<std::string, FileSprite> fileSprites_;
    struct PixelSprite {
        std::shared_ptr<const SpritePixels> pixels;
        GLuint texture = 0;
    };
    std::unordered_map<const SpritePixels*, PixelSprite> pixelSprites_;
};

} // namespace gm::render
