#pragma once
// Draws a scene as the main camera sees it: the mesh renderers (posed from their animators) lit by the
// scene's directional light with a shadow map and a light distance fog, the particle systems as
// camera-facing discs, world-space canvases in the world, then the overlay canvases on top by their
// sorting order. A mesh that carries an Image outside any canvas is a world-space bar and shows that
// image's fill. The camera's matrices come from engine/ui's Camera, which already maps the game's
// left-handed space to OpenGL's clip space; this is the only place they meet OpenGL.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "engine/core/MathUtil.h"
#include "render/CanvasRenderer.h"
#include "render/GlProgram.h"

namespace gm {
class Scene;
class Camera;
class Light;
class MeshRenderer;
} // namespace gm

namespace gm::render {

struct RenderStats {
    int meshes = 0;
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
    const RenderStats& stats() const { return stats_; }

    static constexpr int kShadowMapSize = 2048;

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    struct DrawItem {
        const MeshRenderer* renderer;
        Mat4 model;
        float distance;  // to the camera, for the transparent pass
    };

    void Collect(Scene& scene, const Vec3& cameraPosition);
    Mat4 PoseOf(const MeshRenderer& m);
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
    GLuint particleVao_ = 0, particleVbo_ = 0;
    CanvasRenderer canvas_;
    std::vector<DrawItem> opaque_, transparent_;
    std::unordered_map<const void*, Mat4> poses_;  // per animator, this frame
    RenderStats stats_;
    bool ready_ = false;
};

} // namespace gm::render
