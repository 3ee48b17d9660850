#pragma once
// Draws a scene as the main camera sees it: the mesh renderers and the models (their joints posed
// from their animators, a flash on a hit, a soft blob under each character, what hangs on a hand
// moving with it) lit by the scene's directional light with a shadow map and a light distance fog,
// the numbers that float up from hits, the particle systems as
// camera-facing discs, world-space canvases in the world, then the overlay canvases on top by their
// sorting order, with the models placed in canvas rectangles. A mesh that carries an Image outside any canvas is a world-space bar and shows that
// image's fill. The camera's matrices come from engine/ui's Camera, which already maps the game's
// left-handed space to OpenGL's clip space; this is the only place they meet OpenGL.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/GlHeader.h"

#include "engine/core/MathUtil.h"
#include "render/CanvasRenderer.h"
#include "render/GlProgram.h"
#include "render/PrimitiveMeshes.h"

namespace gm {
class Scene;
class Camera;
class Light;
class MeshRenderer;
class ModelRenderer;
class Transform;
class UIModel;
struct Rect;
} // namespace gm

namespace gm::render {

struct RenderStats {
    int meshes = 0;  // shapes drawn, model parts included
    int particles = 0;
    int canvasDrawCalls = 0;
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Needs a current OpenGL 3.3 core context. False with the reason.
    bool Init(std::string& error);
    // Into framebuffer (0: the window's), width x height pixels.
    void Render(Scene& scene, GLuint framebuffer, int width, int height);
    // While a loading screen shows: makes every picture's texture and uses each drawing path once in
    // the corner of the framebuffer, which the next Render clears, so the first frame of play does
    // not pay for it.
    void Prewarm(GLuint framebuffer, int width, int height);
    const RenderStats& stats() const { return stats_; }

    static constexpr int kShadowMapSize = 2048;

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    struct DrawItem {
        int mesh;  // PrimitiveMesh
        Mat4 model;
        Vec4 color;
        Vec3 emissive;
        bool grid, unlit, castShadows;
        bool rim;  // a character's part: lit a little brighter, with a rim light
        float distance;  // to the camera, for the transparent pass
        GLuint texture = 0;  // 0: none
        Vec2 textureScale{1, 1};
        Vec2 textureOffset{0, 0};
    };
    // A model's pose this frame: where it is drawn and its joints in its own (scaled) axes.
    struct ModelFrame {
        Mat4 node{1};  // the node's world matrix with the model's scale
        Mat4 draw{1};  // the same, moved by the model it rides on
        std::vector<Mat4> joints;
    };

    void Collect(Scene& scene, const Vec3& cameraPosition);
    void Push(const DrawItem& item, const Vec3& cameraPosition);
    Mat4 PoseOf(const MeshRenderer& m);
    const ModelFrame& FrameOf(ModelRenderer& m);
    // How an enclosing model's joints move a node below it (the gun in a posed hand), in world space.
    Mat4 Follow(Transform* from, const ModelRenderer* self);
    void DrawLabels(Scene& scene, const Mat4& viewProj);
    void DrawUIModel(const UIModel& u, const Rect& rect, const Mat4& surfaceToClip);
    void DrawItems(const std::vector<DrawItem>& items);
    // The models' opaque parts go into one buffer in world space, so a crowd of characters costs a
    // draw, not a draw per part.
    void Batch(const DrawItem& item);
    void UploadBatch();
    // False when the mesh is an empty bar and is not drawn.
    static bool BarFill(const MeshRenderer& m, Mat4& model);
    Mat4 ShadowMatrix(const Camera* camera, const Vec3& lightDirection) const;
    void ShadowPass(const Mat4& lightViewProj);
    void MeshPass(const Mat4& viewProj, const Vec3& cameraPosition, const Light* light, const Vec3& lightDirection,
                  const Mat4& lightViewProj, const Vec4& fogColor);
    void ParticlePass(Scene& scene, const Camera& camera, const Mat4& viewProj);
    void CanvasPass(Scene& scene, const Mat4* viewProj);

    GpuMesh meshes_[7];
    GlProgram lit_, depth_, particles_;
    GLuint shadowFbo_ = 0, shadowTexture_ = 0;
    GLuint repeatSampler_ = 0;  // mesh pictures tile
    GLuint particleVao_ = 0, particleVbo_ = 0;
    struct BatchVertex {
        Vec3 position;
        Vec3 normal;
        Vec4 color;
        Vec4 emissiveRim;
    };
    MeshData shapes_[7];
    std::vector<BatchVertex> batch_, batchNoShadow_;
    GLuint batchVao_ = 0, batchVbo_ = 0;
    GLsizei batchCount_ = 0, batchShadowCount_ = 0;
    CanvasRenderer canvas_;
    std::vector<DrawItem> opaque_, transparent_;
    // The player's parts once more, drawn only where something in front hides them: his silhouette
    // shows through whatever stands over him.
    std::vector<DrawItem> seenThrough_;
    std::unordered_map<const void*, Mat4> poses_;  // per animator, this frame
    std::unordered_map<const ModelRenderer*, ModelFrame> frames_;  // per model, this frame
    RenderStats stats_;
    bool ready_ = false;
};

} // namespace gm::render
