/*
 * Draws a scene with OpenGL, one Render call per frame. Collect turns the enabled renderers into
 * draw lists; then come the shadow map, the lit meshes, particles and world-space canvases, and
 * last the hit numbers and overlay canvases. Opaque model parts are transformed on the CPU into
 * one vertex batch, while other shapes are drawn one by one from meshes built in Init. The lists
 * and pose caches are rebuilt by each Collect, so the passes that read them must follow it. Until
 * Init succeeds, Render and Prewarm do nothing.
 */
#include "render/Renderer.h"

#include <chrono>

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/visual/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Screen.h"
#include "engine/visual/AnimatorPose.h"
#include "engine/visual/Light.h"
#include "engine/visual/MaterialPalette.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/ModelRenderer.h"
#include "engine/visual/UIModel.h"
#include "render/PrimitiveMeshes.h"

namespace gm::render {

namespace {
// The player's silhouette where something hides him: his jacket's warm yellow, half see-through.
const Vec4 kSeenThroughColor(1.0f, 0.78f, 0.2f, 0.55f);
// Further than his body is deep, nearer than anything that could stand over him.
constexpr float kSeenThroughLead = 0.7f;
} // namespace

namespace {

// Serves both ways of drawing: uBatched picks the material from the vertex or from the uniforms.
// Batched vertices are already in world space, so uModel must then be the identity. The
// untransformed position and normal travel along for texturing.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aEmissiveRim;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform mat3 uNormalMatrix;
uniform int uBatched;  // 1: positions in world space and the material per vertex (the models' parts)
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform float uRim;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vLight;
out vec4 vColor;
out vec3 vEmissive;
out float vRim;
out vec3 vLocal;
out vec3 vLocalNormal;
void main() {
    vLocal = aPos;
    vLocalNormal = aNormal;
    vColor = uBatched == 1 ? aColor : uColor;
    vEmissive = uBatched == 1 ? aEmissiveRim.rgb : uEmissive;
    vRim = uBatched == 1 ? aEmissiveRim.a : uRim;
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMatrix * aNormal;
    vLight = uLightViewProj * w;
    gl_Position = uViewProj * w;
}
)";

// Works in a fixed order: picture, grid, light, rim, glow, fog. The glow is added after lighting,
// so it shows in shade, and fog comes last, so it covers both. Lit averages four shadow
// comparisons around the point and counts anything outside the map as lit. Shadow dims the sun's
// share only: at strength 0.55 a fully shaded point keeps 0.45 of it plus all the ambient light.
const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vLight;
in vec4 vColor;
in vec3 vEmissive;
in float vRim;
in vec3 vLocal;
in vec3 vLocalNormal;
uniform int uTextured;
uniform sampler2D uTexture;
uniform float uUvSpan;  // the shape's faces are 1 / uUvSpan wide
uniform vec2 uTexScale;
uniform vec2 uTexOffset;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uGrid;
uniform int uUnlit;
uniform int uShadows;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform vec3 uCamera;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, end, strength
out vec4 fragColor;

float Lit() {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float s = 0.0;
    s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * texel, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * texel, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * texel, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * texel, p.z));
    return s * 0.25;
}

void main() {
    vec3 base = vColor.rgb;
    float alpha = vColor.a;
    if (uTextured == 1) {
        // Each face takes the picture across the two axes it lies in.
        vec3 n = abs(vLocalNormal);
        vec2 face = n.y >= n.x && n.y >= n.z ? vLocal.xz : n.x >= n.z ? vLocal.zy : vLocal.xy;
        vec4 t = texture(uTexture, (face * uUvSpan + 0.5) * uTexScale + uTexOffset);
        base *= t.rgb;
        alpha *= t.a;
    }
    if (uGrid == 1) {
        vec2 w = fwidth(vWorld.xz);
        vec2 g = abs(fract(vWorld.xz - 0.5) - 0.5) / max(w, vec2(1e-4));
        float line = 1.0 - min(min(g.x, g.y), 1.0);
        vec2 g5 = abs(fract(vWorld.xz / 5.0 - 0.5) - 0.5) * 5.0 / max(w, vec2(1e-4));
        float major = 1.0 - min(min(g5.x, g5.y) * 0.5, 1.0);
        base *= 1.0 - 0.08 * line - 0.1 * major;
    }
    vec3 c = base;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        float ndl = max(dot(n, uToLight), 0.0);
        float shadow = uShadows == 1 ? Lit() : 1.0;
        float hemi = 0.85 + 0.15 * n.y;
        c = base * (uAmbient * hemi + uLightColor * ndl * (1.0 - uShadowStrength * (1.0 - shadow)));
    }
    if (vRim > 0.0) {
        // Characters: a light from behind the camera on their edges, so they stand out.
        vec3 n = normalize(vNormal);
        vec3 v = normalize(uCamera - vWorld);
        float rim = pow(1.0 - clamp(abs(dot(n, v)), 0.0, 1.0), 2.0);
        c = c * (1.0 + 0.25 * vRim) + base * rim * vRim;
    }
    c += vEmissive;
    float d = length(vWorld - uCamera);
    float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0) * uFog.z;
    fragColor = vec4(mix(c, uFogColor, f), alpha);
}
)";

// uMatrix goes straight from the vertices' space to the light's clip space: it includes the model
// matrix for single shapes and leaves it out for the world-space batch.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uMatrix;
void main() { gl_Position = uMatrix * vec4(aPos, 1.0); }
)";

// Empty because the shadow framebuffer has no colour; depth is written without any help from the
// shader.
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// The corners were already placed in the world by ParticlePass. aCorner is passed on so the
// fragment shader can tell how far from the centre it is.
const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Cuts a round dot from the square: its corners lie at distance 1.41 and are discarded, and alpha
// fades out between 0.6 and 1.
const char* kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    if (r > 1.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.6, 1.0, r)));
}
)";

// Sent to the GPU as it is, so a change here needs the matching attributes in Init and the shader.
// corner runs from -1 to 1 and stays unrotated.
struct ParticleVertex {
    Vec3 position;
    Vec2 corner;
    Vec4 color;
};

// Fog starts past the play area around the player and never hides more than half of a colour.
constexpr float kFogStart = 30, kFogEnd = 90, kFogStrength = 0.5f;
// Half the side of the square the shadow map covers, centred where the camera looks at the ground.
constexpr float kShadowRadius = 32;

const Color kNoCameraColor{0.08f, 0.09f, 0.11f, 1};

// The defaults are what a scene without an enabled Light is drawn with.
struct LightSettings {
    Color color{1, 0.97f, 0.92f, 1};
    float intensity = 0.8f;
    Color ambient{0.36f, 0.39f, 0.44f, 1};
    bool shadows = true;
    float shadowStrength = 0.55f;
};

// How far a hit's number has risen, and how much of it still shows, at an age of t seconds.
constexpr float kPopupRise = 1.4f;

// Alpha is multiplied too, so a tint below full alpha turns an opaque model part into a
// transparent one.
Vec4 Tinted(const Color& c, const Color& tint) { return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; }

// The scene's light, or the sun a scene without one gets.
LightSettings Settings(const Light* light) {
    LightSettings s;
    if (!light) return s;
    s.color = light->color;
    s.intensity = light->intensity;
    s.ambient = light->ambient;
    s.shadows = light->shadows;
    s.shadowStrength = light->shadowStrength;
    return s;
}

} // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() {
    // No GL calls without a complete Init, so a Renderer that was never initialised can be
    // destroyed without a context.
    if (!ready_) return;
    for (GpuMesh& m : meshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteVertexArrays(1, &m.vao);
    }
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTexture_);
    glDeleteSamplers(1, &repeatSampler_);
    glDeleteBuffers(1, &particleVbo_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteBuffers(1, &batchVbo_);
    glDeleteVertexArrays(1, &batchVao_);
}

// Needs a current GL context. It stops at the first failure with the reason in error, and ready_
// is set last, so a partly built Renderer never draws.
bool Renderer::Init(std::string& error) {
    if (!lit_.Build(kLitVertex, kLitFragment, error) || !depth_.Build(kDepthVertex, kDepthFragment, error) ||
        !particles_.Build(kParticleVertex, kParticleFragment, error) || !canvas_.Init(error))
        return false;
    // The PrimitiveMesh value is the index into both arrays, and DrawItem::mesh uses the same
    // number. The CPU copy in shapes_ is kept because Batch reads its vertices every frame.
    for (int i = 0; i < 7; ++i) {
        shapes_[i] = BuildPrimitive(static_cast<PrimitiveMesh>(i));
        const MeshData& data = shapes_[i];
        GpuMesh& m = meshes_[i];
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(), GL_STATIC_DRAW);
        // The vertex array remembers this binding, so later draws bind only the vertex array to
        // get their indices.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)), data.indices.data(), GL_STATIC_DRAW);
        FloatAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
        FloatAttribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
        m.count = static_cast<GLsizei>(data.indices.size());
    }
    glBindVertexArray(0);

    // A sampler overrides the wrapping and filtering stored in a texture. Meshes can thus repeat a
    // picture that canvas_ supplies without changing the texture itself.
    glGenSamplers(1, &repeatSampler_);
    glSamplerParameteri(repeatSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(repeatSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glSamplerParameteri(repeatSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(repeatSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // Unsigned integers: OpenGL ES (the browser build) takes no other type for a 24-bit depth texture.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a lookup return the result of comparing depths instead of the depth itself, as the
    // shader's sampler2DShadow requires.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // There is no colour attachment, so drawing and reading colour are switched off; otherwise the
    // framebuffer may count as incomplete.
    const GLenum noColour = GL_NONE;
    glDrawBuffers(1, &noColour);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        error = "the shadow map framebuffer is incomplete";
        return false;
    }

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // The numbers 0 to 2 are the layout locations in the particle vertex shader. The buffer gets
    // its data later, in ParticlePass.
    FloatAttribute(0, 3, sizeof(ParticleVertex), offsetof(ParticleVertex, position));
    FloatAttribute(1, 2, sizeof(ParticleVertex), offsetof(ParticleVertex, corner));
    FloatAttribute(2, 4, sizeof(ParticleVertex), offsetof(ParticleVertex, color));
    glBindVertexArray(0);
    glGenVertexArrays(1, &batchVao_);
    glGenBuffers(1, &batchVbo_);
    glBindVertexArray(batchVao_);
    glBindBuffer(GL_ARRAY_BUFFER, batchVbo_);
    // Locations 0 to 3 match the lit vertex shader. The depth shader reads location 0 alone, so
    // the same vertex array serves the shadow pass.
    FloatAttribute(0, 3, sizeof(BatchVertex), offsetof(BatchVertex, position));
    FloatAttribute(1, 3, sizeof(BatchVertex), offsetof(BatchVertex, normal));
    FloatAttribute(2, 4, sizeof(BatchVertex), offsetof(BatchVertex, color));
    FloatAttribute(3, 4, sizeof(BatchVertex), offsetof(BatchVertex, emissiveRim));
    glBindVertexArray(0);
    // canvas_ calls back here when it meets a model among its pictures. The callback holds this,
    // so the Renderer has to stay at its address.
    canvas_.SetModelDrawer([this](const UIModel& u, const Rect& rect, const Mat4& m) { DrawUIModel(u, rect, m); });
    ready_ = true;
    return true;
}

// Gives a world-space matrix to put in front of a mesh's own matrix, or the identity when no
// running animator is above it. Results are cached by animator, so several meshes under one node
// are sampled once per frame.
Mat4 Renderer::PoseOf(const MeshRenderer& m) {
    Animator* animator = m.GetComponentInParent<Animator>();
    if (!animator || !animator->isActiveAndEnabled() || !animator->hasController()) return Mat4(1);
    auto it = poses_.find(animator);
    if (it != poses_.end()) return it->second;
    // Only nodes that ask for it are posed whole; characters carry models with joints instead.
    const AnimatorPose* own = animator->GetComponentInParent<AnimatorPose>();
    if (!own) {
        // The identity is cached as well, which spares the other meshes under this animator the
        // search.
        poses_.emplace(animator, Mat4(1));
        return Mat4(1);
    }
    const PoseStyle& style = own->style;
    const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo();
    // Conjugating with this matrix makes the pose act about the node: the inverse brings the mesh
    // into the node's axes, the pose is applied there, and this matrix takes it back. A turn of a
    // node at x = 5 then pivots at x = 5, not at the world's origin.
    const Mat4 a = animator->transform().localToWorldMatrix();
    // The pose is in the animated node's own axes about its origin.
    const Mat4 pose = a * style.Evaluate(info.name, info.normalizedTime, Time::time()).Matrix() * glm::inverse(a);
    poses_.emplace(animator, pose);
    return pose;
}

bool Renderer::BarFill(const MeshRenderer& m, Mat4& model) {
    // A character's floating health bar: an image outside any canvas on the bar's mesh. The mesh
    // shows the image's fill, shrinking towards the fill's origin edge.
    const Image* image = m.GetComponent<Image>();
    if (!image || !image->enabled() || m.GetComponentInParent<Canvas>()) return true;
    const float f = image->fillAmount();
    // False tells Collect to skip the mesh: an empty bar is not drawn at all, rather than squashed
    // to zero width, which would leave its normal matrix without an inverse.
    if (f <= 0) return false;
    if (f >= 1) return true;
    const bool vertical = image->fillMethod == FillMethod::Vertical;
    // Keeps one edge in place on a mesh that spans -0.5 to 0.5. With a fill of 0.25 from origin 0
    // the shift is -0.5 * 0.75 = -0.375, so the bar covers -0.5 to -0.25.
    const float shift = (image->fillOrigin == 1 ? 0.5f : -0.5f) * (1 - f);
    const Vec3 offset = vertical ? Vec3(0, shift, 0) : Vec3(shift, 0, 0);
    const Vec3 scale = vertical ? Vec3(1, f, 1) : Vec3(f, 1, 1);
    // Multiplied on the right, so it works along the mesh's own axes: first the scale, then the
    // shift.
    model = model * glm::translate(Mat4(1), offset) * glm::scale(Mat4(1), scale);
    return true;
}

// Works out once per frame where a model stands, where it is drawn and how its joints are posed.
// Follow may call this again for a model higher up, so a weapon in a hand gets its holder's frame
// first; the walk only goes upwards, so it ends.
const Renderer::ModelFrame& Renderer::FrameOf(ModelRenderer& m) {
    if (auto it = frames_.find(&m); it != frames_.end()) return it->second;
    ModelFrame f;
    f.node = m.transform().localToWorldMatrix() * glm::scale(Mat4(1), Vec3(m.scale));
    // node is the place from the transforms alone; draw adds the motion of a joint above. The two
    // are equal when nothing above moves the model.
    f.draw = Follow(m.transform().parent(), &m) * f.node;
    m.Pose(Time::time(), f.joints);
    return frames_.emplace(&m, std::move(f)).first->second;
}

// Returns the matrix that moves something attached below a model along with that model's posed
// joint. It is the identity when no other enabled model is above, or when that model has no
// joints.
Mat4 Renderer::Follow(Transform* from, const ModelRenderer* self) {
    // The names on the way up, nearest first: the first that names a joint of the model is followed.
    constexpr int kDepth = 12;
    const std::string* names[kDepth];
    int count = 0;
    for (Transform* t = from; t; t = t->parent()) {
        GameObject& node = t->gameObject();
        ModelRenderer* model = node.GetComponent<ModelRenderer>();
        if (model && model != self && model->enabled() && model->model) {
            const ModelFrame& f = FrameOf(*model);
            if (f.joints.empty()) return Mat4(1);
            int joint = 0;
            // Joint 0 doubles as "not found": a negative result is raised to 0 and the next name
            // is tried. When no name fits, joint 0 is followed.
            for (int i = 0; i < count && joint == 0; ++i) joint = std::max(0, model->model->FindJoint(*names[i]));
            // Read from right to left: from the world into the model's space, out of the joint's
            // rest pose, into its current pose, then to where the model is drawn. In the rest pose
            // the joint terms cancel out.
            return f.draw * f.joints[static_cast<size_t>(joint)] * model->model->bindInverse[static_cast<size_t>(joint)] *
                   glm::inverse(f.node);
        }
        // Names beyond the twelfth are dropped, but the walk goes on, so a model further up is
        // still found.
        if (count < kDepth) names[count++] = &node.name;
    }
    return Mat4(1);
}

// Files an item by its alpha: below 0.999 it goes to the list that is sorted and blended. The
// distance is measured from the item's origin, not its nearest point.
void Renderer::Push(const DrawItem& item, const Vec3& cameraPosition) {
    DrawItem d = item;
    d.distance = glm::length(Vec3(d.model[3]) - cameraPosition);
    (d.color.a < 0.999f ? transparent_ : opaque_).push_back(d);
}

// Writes a shape's triangles out in world space with the material in each vertex, so that all
// opaque parts go out in one draw call. Indices are resolved here because the batch is drawn
// without an index buffer.
void Renderer::Batch(const DrawItem& item) {
    std::vector<BatchVertex>& out = item.castShadows ? batch_ : batchNoShadow_;
    const MeshData& shape = shapes_[item.mesh];
    // The inverse transpose keeps normals perpendicular to their surface when a part is stretched
    // unevenly.
    const glm::mat3 normals = glm::inverseTranspose(glm::mat3(item.model));
    // The 0.45 is the same rim strength DrawItems sets for single items; keep the two equal, or
    // parts would change their look as they turn transparent.
    const Vec4 emissiveRim(item.emissive, item.rim ? 0.45f : 0.0f);
    for (uint32_t index : shape.indices) {
        const MeshVertex& v = shape.vertices[index];
        out.push_back({Vec3(item.model * Vec4(v.position, 1)), glm::normalize(normals * v.normal), item.color, emissiveRim});
    }
}

void Renderer::UploadBatch() {
    // Shadow casters come first, so one buffer serves both passes. With 300 casting and 60 other
    // vertices, ShadowPass draws the first 300 and MeshPass all 360.
    batchShadowCount_ = static_cast<GLsizei>(batch_.size());
    batch_.insert(batch_.end(), batchNoShadow_.begin(), batchNoShadow_.end());
    batchCount_ = static_cast<GLsizei>(batch_.size());
    // Both counts are already zero here, so the passes skip the batch and last frame's vertices
    // are not drawn again.
    if (batch_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, batchVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(BatchVertex)), batch_.data(), GL_STREAM_DRAW);
}

void Renderer::Collect(Scene& scene, const Vec3& cameraPosition) {
    // The caches go along with the lists: they are keyed by object address and hold poses of the
    // previous frame.
    opaque_.clear();
    transparent_.clear();
    seenThrough_.clear();
    batch_.clear();
    batchNoShadow_.clear();
    poses_.clear();
    frames_.clear();
    const MaterialPalette* palette = scene.FindObjectOfType<MaterialPalette>();
    // A palette that is switched off or has nothing current is treated as absent, so the loop
    // below needs one check.
    if (palette && (!palette->enabled() || !palette->current())) palette = nullptr;
    for (MeshRenderer* m : scene.FindObjectsOfType<MeshRenderer>()) {
        if (!m->enabled()) continue;
        // From right to left: the mesh's own placement, the animator's pose, then the motion of a
        // model's joint above it.
        Mat4 model = Follow(&m->transform(), nullptr) * PoseOf(*m) * m->ModelMatrix();
        if (!BarFill(*m, model)) continue;
        Vec4 color = m->color.ToVec4();
        bool grid = m->grid;
        if (palette) {
            // The palette is asked with the mesh's own colour, here and for the floor test, not
            // with the replaced one. Without a replacement the mesh keeps its colour.
            if (const Color* c = palette->Recolour(m->color)) color = c->ToVec4();
            if (grid && palette->IsFloor(m->color)) grid = palette->current()->grid;
        }
        DrawItem item{static_cast<int>(m->mesh), model, color, Vec3(m->emissive.r, m->emissive.g, m->emissive.b), grid, m->unlit,
                      m->castShadows, false, 0};
        if (m->texture) {
            item.texture = canvas_.TextureFor(m->texture);
            item.textureScale = m->textureScale;
            item.textureOffset = m->textureOffset;
        }
        Push(item, cameraPosition);
    }
    const float now = Time::time();
    for (ModelRenderer* r : scene.FindObjectsOfType<ModelRenderer>()) {
        if (!r->enabled() || !r->model) continue;
        const ModelFrame& f = FrameOf(*r);
        bool player = false;
        // The tag may sit on the model's node or on any node above it, so the whole chain is
        // searched until the first match.
        for (const Transform* t = &r->transform(); t && !player; t = t->parent()) player = t->gameObject().CompareTag("Player");
        const float flash = r->FlashAmount(now);
        const Vec4 flashColor = r->flashColor.ToVec4();
        const float warn = r->WarningAmount(now);
        const Vec3 warnColor(r->warnColor.r, r->warnColor.g, r->warnColor.b);
        // A trap's wind-up: the drawing shivers and its spikes stand taller, each from its base.
        const Vec3 shiver = r->ShiverOffset(now);
        const Mat4 draw = shiver == Vec3(0) ? f.draw : glm::translate(Mat4(1), shiver) * f.draw;
        // With a rise of 0.5 the cone's tip goes from 0.5 to (0.5 + 0.5) * 1.5 - 0.5 = 1, while
        // its base stays at -0.5.
        const float rise = r->SpikeRise();
        // A cone's base sits at its mesh's y = -0.5: it stretches from there.
        const Mat4 spike = rise > 0 ? glm::translate(Mat4(1), Vec3(0, -0.5f, 0)) * glm::scale(Mat4(1), Vec3(1, 1 + rise, 1)) *
                                          glm::translate(Mat4(1), Vec3(0, 0.5f, 0))
                                    : Mat4(1);
        for (const ModelPart& part : r->model->parts) {
            Vec4 color = Tinted(part.color, r->tint);
            Vec3 emissive(part.emissive.r, part.emissive.g, part.emissive.b);
            if (warn > 0) {
                // The part's own alpha is put into the target colour, so the warning never changes
                // which list the part goes to. At full warning the colour moves 35% of the way.
                color = glm::mix(color, Vec4(warnColor, color.a), 0.35f * warn);
                emissive += warnColor * (0.5f * warn);
            }
            if (flash > 0) {
                // A tint, not a white-out: under steady fire the body's colours and glow still read.
                color = glm::mix(color, Vec4(Vec3(flashColor), color.a), 0.3f * flash);
                emissive += Vec3(flashColor) * (0.25f * flash);
            }
            // Takes the part from its joint's space, through the posed joint, to the place the
            // model is drawn. The spike stretch is added on the right, so it acts in the cone's
            // own axes.
            Mat4 model = draw * f.joints[static_cast<size_t>(part.joint)] * part.matrix;
            if (rise > 0 && part.mesh == PrimitiveMesh::Cone) model = model * spike;
            const DrawItem item{static_cast<int>(part.mesh), model, color, emissive, false, false, r->castShadows, r->animate, 0};
            // Transparent parts have to be sorted by distance, which the single batch cannot do,
            // so they are drawn as separate items.
            if (color.a < 0.999f) Push(item, cameraPosition);
            else Batch(item);
            // A second, flat-coloured copy of the part with the same matrix. MeshPass shows it
            // only where something nearer covers it.
            if (player && r->animate) seenThrough_.push_back({item.mesh, model, kSeenThroughColor, Vec3(0), false, true, false, false, 0});
            ++stats_.meshes;
        }
        // A soft dark disc under a character that stands on its own (not one riding in a hand).
        if (r->blobShadow && f.draw == f.node) {
            const Vec3 p = Vec3(f.node[3]);
            // The wider of the model's two ground extents sets the disc's size, so a long model
            // gets a circle as wide as it is long.
            const float w = std::max(r->model->boundsMax.x - r->model->boundsMin.x, r->model->boundsMax.z - r->model->boundsMin.z) * r->scale;
            // Lifted 0.03 above the model's origin so that it does not flicker against a floor at
            // that height.
            const Mat4 blob = glm::translate(Mat4(1), Vec3(p.x, p.y + 0.03f, p.z)) * glm::scale(Mat4(1), Vec3(w * 0.95f, 0.005f, w * 0.95f));
            Push({static_cast<int>(PrimitiveMesh::Cylinder), blob, Vec4(0.02f, 0.02f, 0.05f, 0.38f), Vec3(0), false, true, false, false, 0},
                 cameraPosition);
        }
    }
    // Farthest first, because blending is right only over what is already drawn behind.
    std::sort(transparent_.begin(), transparent_.end(), [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    stats_.meshes += static_cast<int>(opaque_.size() + transparent_.size());
    UploadBatch();
}

// Builds the light's view and projection around the spot the camera looks at, so the map's limited
// area lies where the player sees it.
Mat4 Renderer::ShadowMatrix(const Camera* camera, const Vec3& lightDirection) const {
    Vec3 focus(0);
    if (camera) {
        const Vec3 p = camera->transform().position();
        const Vec3 f = camera->transform().forward();
        // Follows the view ray down to the ground at y = 0: from height 10 with f.y = -0.5 that is
        // 20 units along. A level or rising view would meet the ground very far off or behind, so
        // a point 20 units ahead is used.
        focus = f.y < -0.05f ? p + f * (-p.y / f.y) : p + f * 20.0f;
    }
    // An almost vertical light would be parallel to the usual up vector, and the view matrix would
    // have no defined sideways axis.
    const Vec3 up = std::abs(lightDirection.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // The light is set back 80 units; with planes at 1 and 200 the map covers from 79 units before
    // the focus to 120 past it.
    const Mat4 view = glm::lookAtLH(focus - lightDirection * 80.0f, focus, up);
    Mat4 proj = glm::orthoLH_NO(-kShadowRadius, kShadowRadius, -kShadowRadius, kShadowRadius, 1.0f, 200.0f);
    // Snap to whole shadow-map texels so shadow edges do not crawl as the camera follows the player.
    const Vec4 origin = proj * view * Vec4(0, 0, 0, 1) * (kShadowMapSize * 0.5f);
    // origin is the world's origin counted in texels. If it falls at 10.3, the projection shifts
    // by -0.3 texel so it lands on 10; the factor 2 / size turns texels back into clip units,
    // which run from -1 to 1.
    const Vec2 snapped(std::round(origin.x), std::round(origin.y));
    proj[3][0] += (snapped.x - origin.x) * 2.0f / kShadowMapSize;
    proj[3][1] += (snapped.y - origin.y) * 2.0f / kShadowMapSize;
    return proj * view;
}

// Draws depth as seen from the light. It leaves its own framebuffer and viewport set, so Render
// has to put the target's back afterwards.
void Renderer::ShadowPass(const Mat4& lightViewProj) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, more on slanted faces, so lit
    // surfaces do not shade themselves in stripes.
    glPolygonOffset(2.0f, 4.0f);
    depth_.Use();
    for (const DrawItem& item : opaque_) {
        // Unlit shapes cast no shadow, and neither do transparent ones, which are not in this list
        // at all.
        if (!item.castShadows || item.unlit) continue;
        depth_.Set("uMatrix", lightViewProj * item.model);
        const GpuMesh& mesh = meshes_[item.mesh];
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
    }
    if (batchShadowCount_ > 0) {
        // The batch is in world space already, so the light's matrix is enough.
        depth_.Set("uMatrix", lightViewProj);
        glBindVertexArray(batchVao_);
        glDrawArrays(GL_TRIANGLES, 0, batchShadowCount_);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::MeshPass(const Mat4& viewProj, const Vec3& cameraPosition, const Light* light, const Vec3& lightDirection,
                        const Mat4& lightViewProj, const Vec4& fogColor) {
    lit_.Use();
    lit_.Set("uViewProj", viewProj);
    lit_.Set("uLightViewProj", lightViewProj);
    lit_.Set("uCamera", cameraPosition);
    lit_.Set("uFogColor", Vec3(fogColor));
    // Start, end and greatest strength: at distance 60 the fog takes (60 - 30) / 60 * 0.5 = 0.25
    // of the colour.
    lit_.Set("uFog", Vec3(kFogStart, kFogEnd, kFogStrength));
    // Negated because the shader wants the direction towards the light, not the one it shines in.
    lit_.Set("uToLight", -lightDirection);
    const LightSettings l = Settings(light);
    lit_.Set("uLightColor", Vec3(l.color.r, l.color.g, l.color.b) * l.intensity);
    lit_.Set("uAmbient", Vec3(l.ambient.r, l.ambient.g, l.ambient.b));
    lit_.Set("uShadows", l.shadows ? 1 : 0);
    lit_.Set("uShadowStrength", std::clamp(l.shadowStrength, 0.0f, 1.0f));
    // The shadow map stays on unit 1. Unit 0 is made active again because DrawItems binds its
    // pictures to the active unit.
    lit_.Set("uShadowMap", 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glActiveTexture(GL_TEXTURE0);

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    lit_.Set("uBatched", 0);
    DrawItems(opaque_);
    if (batchCount_ > 0) {
        // Position and normal are in world space, hence the identities. The batch also counts on
        // uTextured being 0, which DrawItems leaves behind.
        lit_.Set("uBatched", 1);
        lit_.Set("uModel", Mat4(1));
        lit_.Set("uNormalMatrix", glm::mat3(1));
        lit_.Set("uGrid", 0);
        lit_.Set("uUnlit", 0);
        glBindVertexArray(batchVao_);
        glDrawArrays(GL_TRIANGLES, 0, batchCount_);
        lit_.Set("uBatched", 0);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent things are tested against the solid ones but write no depth, so they do not cut
    // holes into each other.
    glDepthMask(GL_FALSE);
    DrawItems(transparent_);
    if (!seenThrough_.empty()) {
        // Only where something nearer was drawn first; nothing where he is in plain view. Each part
        // is drawn a little towards the camera, so his own arms and legs never count as what hides him.
        for (DrawItem& item : seenThrough_) {
            const Vec3 at(item.model[3]);
            const Vec3 toCamera = cameraPosition - at;
            // An item exactly at the camera has no direction to move in, and normalising a zero
            // vector would give NaN.
            if (glm::dot(toCamera, toCamera) > 1e-6f)
                item.model = glm::translate(Mat4(1), glm::normalize(toCamera) * kSeenThroughLead) * item.model;
        }
        // Reversed on purpose: a pixel passes only where the depth already stored is nearer than
        // the silhouette.
        glDepthFunc(GL_GREATER);
        DrawItems(seenThrough_);
        // Back to the test Render set, which the particles and world-space canvases still rely on.
        glDepthFunc(GL_LEQUAL);
    }
    glDepthMask(GL_TRUE);
}

// Draws single items in the order given. The caller must have lit_ in use with uBatched at 0;
// MeshPass and DrawUIModel both come through here.
void Renderer::DrawItems(const std::vector<DrawItem>& items) {
    bool textured = false;
    lit_.Set("uTextured", 0);
    lit_.Set("uTexture", 0);
    for (const DrawItem& item : items) {
        // Entered for a textured item, or for a plain one right after it to switch the picture off
        // again. A run of plain items touches no texture state.
        if (item.texture || textured) {
            textured = item.texture != 0;
            lit_.Set("uTextured", textured ? 1 : 0);
            glBindSampler(0, textured ? repeatSampler_ : 0);
            glBindTexture(GL_TEXTURE_2D, item.texture);
            if (textured) {
                // Turns local coordinates into 0 to 1 across a face: the plane runs from -5 to 5,
                // so 5 * 0.1 + 0.5 = 1, while the others are one unit wide.
                lit_.Set("uUvSpan", item.mesh == static_cast<int>(PrimitiveMesh::Plane) ? 0.1f : 1.0f);
                lit_.Set("uTexScale", item.textureScale);
                lit_.Set("uTexOffset", item.textureOffset);
            }
        }
        lit_.Set("uModel", item.model);
        lit_.Set("uNormalMatrix", glm::inverseTranspose(glm::mat3(item.model)));
        lit_.Set("uColor", item.color);
        lit_.Set("uEmissive", item.emissive);
        lit_.Set("uGrid", item.grid ? 1 : 0);
        lit_.Set("uUnlit", item.unlit ? 1 : 0);
        lit_.Set("uRim", item.rim ? 0.45f : 0.0f);
        const GpuMesh& mesh = meshes_[item.mesh];
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
    }
    if (textured) {
        // A sampler left bound would force repeating on whatever is drawn from unit 0 next, such
        // as canvas pictures.
        glBindSampler(0, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
        lit_.Set("uTextured", 0);
    }
}

// Builds a camera-facing square for each visible particle on the CPU and draws them all in one
// call. They are not sorted; with depth writes off they blend without hiding one another.
void Renderer::ParticlePass(Scene& scene, const Camera& camera, const Mat4& viewProj) {
    std::vector<ParticleVertex> vertices;
    const Vec3 right = camera.transform().right(), up = camera.transform().up();
    static const Vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (ParticleSystem* ps : scene.FindObjectsOfType<ParticleSystem>()) {
        if (!ps->enabled()) continue;
        for (const Particle& p : ps->particles()) {
            // Written as a negation so that a NaN size is rejected too.
            if (!(p.size > 0) || p.color.a <= 0) continue;
            const Vec3 centre = ps->WorldPosition(p);
            const float a = p.rotation * math::Deg2Rad, c = std::cos(a), s = std::sin(a);
            const Vec4 color = p.color.ToVec4();
            for (const Vec2& k : corners) {
                // Turns the corner within the camera's plane: at 90 degrees (1, 1) goes to (-1,
                // 1). Corners are 2 apart, so half of p.size below makes size the full width.
                const Vec2 r(k.x * c - k.y * s, k.x * s + k.y * c);
                vertices.push_back({centre + (right * r.x + up * r.y) * (p.size * 0.5f), k, color});
            }
        }
    }
    // Six vertices make one particle. Set before the early return, so an empty frame reports 0.
    stats_.particles = static_cast<int>(vertices.size() / 6);
    if (vertices.empty()) return;
    particles_.Use();
    particles_.Set("uViewProj", viewProj);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ParticleVertex)), vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

// Called twice a frame: with a matrix it draws the world-space canvases, with null the overlays.
// Child canvases are drawn through their root's tree.
void Renderer::CanvasPass(Scene& scene, const Mat4* viewProj) {
    std::vector<Canvas*> roots;
    for (Canvas* c : scene.FindObjectsOfType<Canvas>())
        if (c->enabled() && c->isRootCanvas() && (viewProj ? c->renderMode == RenderMode::WorldSpace : c->isOverlay()))
            roots.push_back(c);
    if (roots.empty()) return;
    // Stable, so canvases with the same sorting order keep the order they were found in rather
    // than swapping between frames.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    glEnable(GL_BLEND);
    // Alpha is blended with a source factor of ONE, so the target collects coverage. With
    // SRC_ALPHA a half-clear picture would add 0.25 instead of 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (viewProj) {
        // World-space canvases can be hidden by the scene but write no depth. Overlays skip the
        // test, so their drawing order alone decides what is on top.
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    // Overlay canvases are laid out in screen pixels with the origin at the bottom-left.
    const Mat4 screen = glm::ortho(0.0f, static_cast<float>(Screen::width()), 0.0f, static_cast<float>(Screen::height()), -1.0f, 1.0f);
    for (Canvas* c : roots) {
        const Mat4 m = viewProj ? *viewProj * c->transform().localToWorldMatrix() : screen;
        canvas_.DrawTree(*c->gameObject(), m);
    }
    glDepthMask(GL_TRUE);
}

// Shows the hit numbers as text in screen pixels, placed by projecting their world positions. All
// of them are gathered first and drawn in one go.
void Renderer::DrawLabels(Scene& scene, const Mat4& viewProj) {
    std::vector<CanvasRenderer::Label> labels;
    const float now = Time::time();
    const Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // Text is 30 high on a 540x960 screen and follows the tighter side: 1080x1920 gives 60,
    // 1080x960 still 30.
    const float size = std::min(screen.x / 540.0f, screen.y / 960.0f) * 30;
    for (ModelRenderer* r : scene.FindObjectsOfType<ModelRenderer>()) {
        if (!r->enabled()) continue;
        for (const ModelRenderer::Popup& p : r->popups()) {
            const float age = now - p.time;
            if (age < 0 || age >= ModelRenderer::kPopupSeconds) continue;
            const float t = age / ModelRenderer::kPopupSeconds;
            // Rises quickly, then slows: at half its time a number is already at 0.75 of the 1.4
            // units.
            const Vec4 clip = viewProj * Vec4(p.position + Vec3(p.side * 0.35f, kPopupRise * (1 - (1 - t) * (1 - t)), 0), 1);
            // Points behind the camera have w below zero, and dividing by it would show them
            // mirrored on the screen.
            if (clip.w <= 0) continue;
            const Vec2 at = (Vec2(clip) / clip.w * 0.5f + 0.5f) * screen;
            // Pops in large, settles, then fades over the last third.
            const float pop = t < 0.15f ? 1.5f - t / 0.15f * 0.5f : 1.0f;
            // At t = 0.83 half of the 0.34 fading span is gone, so alpha is 0.5.
            const float alpha = t < 0.66f ? 1.0f : 1 - (t - 0.66f) / 0.34f;
            // A hit that rounds to 0, such as 0.3, is shown as 1.
            const float shown = std::round(p.amount);
            labels.push_back({fmt::format("{}", shown >= 1 ? static_cast<long long>(shown) : 1LL), at, size * pop,
                              Vec4(1, 0.92f, 0.35f, alpha)});
        }
    }
    if (labels.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    canvas_.DrawLabels(labels, glm::ortho(0.0f, screen.x, 0.0f, screen.y, -1.0f, 1.0f));
}

// Draws a model inside a canvas rectangle. canvas_ calls it in the middle of drawing a tree, so it
// switches to depth-tested drawing and returns to blending at the end.
void Renderer::DrawUIModel(const UIModel& u, const Rect& rect, const Mat4& surfaceToClip) {
    if (rect.width <= 0 || rect.height <= 0) return;
    const Model& model = *u.model;
    // The model turned for display, in a space where the viewer looks along +z: fitted by its turned
    // bounds, the near side drawn over the far side.
    const Mat4 turn = glm::mat4_cast(u.Orientation(Time::unscaledTime()));
    Vec3 lo(1e9f), hi(-1e9f);
    // The three bits of c pick the lower or upper bound of each axis: 5 is binary 101, so upper x,
    // lower y, upper z. All eight corners are needed because turning the box changes which ones
    // are outermost.
    for (int c = 0; c < 8; ++c) {
        const Vec3 corner(c & 1 ? model.boundsMax.x : model.boundsMin.x, c & 2 ? model.boundsMax.y : model.boundsMin.y,
                          c & 4 ? model.boundsMax.z : model.boundsMin.z);
        const Vec3 p = Vec3(turn * Vec4(corner, 1));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // The floor keeps a flat model from dividing by zero below.
    const Vec3 extent = glm::max(hi - lo, Vec3(1e-3f));
    // The tighter side decides and 8% stays free: a 2x2 model in a 200x100 rectangle gets min(100,
    // 50) * 0.92 = 46 pixels per unit.
    const float fit = std::min(rect.width / extent.x, rect.height / extent.y) * 0.92f * std::max(0.0f, u.scale);
    const Vec3 centre = (lo + hi) * 0.5f;
    const float depth = std::max(extent.z, 1e-3f);
    // Centres the model, then scales it into the rectangle. Depth is squeezed to 0.9 in all, so it
    // fits the overlay's range of -1 to 1, and its sign is flipped so that the side facing the
    // viewer tests as nearer.
    const Mat4 place = glm::translate(Mat4(1), Vec3(rect.center(), 0)) * glm::scale(Mat4(1), Vec3(fit, fit, -0.9f / depth)) *
                       glm::translate(Mat4(1), -centre);
    lit_.Use();
    // The placement goes into the view matrix, not the models', so light and rim are worked out in
    // the turned model's undistorted space.
    lit_.Set("uViewProj", surfaceToClip * place);
    lit_.Set("uLightViewProj", Mat4(1));
    lit_.Set("uCamera", centre - Vec3(0, 0, 100));
    lit_.Set("uToLight", glm::normalize(Vec3(-0.45f, 0.8f, -0.6f)));
    lit_.Set("uLightColor", Vec3(0.75f, 0.73f, 0.7f));
    lit_.Set("uAmbient", Vec3(0.45f, 0.47f, 0.52f));
    lit_.Set("uShadows", 0);
    lit_.Set("uShadowStrength", 0.0f);
    lit_.Set("uFogColor", Vec3(0));
    // Strength 0 turns the fog off; the far range merely keeps the shader's division sensible.
    lit_.Set("uFog", Vec3(1e6f, 2e6f, 0));
    lit_.Set("uShadowMap", 1);
    lit_.Set("uBatched", 0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Models on a canvas are drawn in their rest pose; just the whole model turns.
    const std::vector<Mat4>& joints = model.bindPose;
    std::vector<DrawItem> items;
    items.reserve(model.parts.size());
    for (const ModelPart& part : model.parts) {
        const Mat4 m = turn * joints[static_cast<size_t>(part.joint)] * part.matrix;
        items.push_back({static_cast<int>(part.mesh), m, Tinted(part.color, u.tint), Vec3(part.emissive.r, part.emissive.g, part.emissive.b),
                         false, false, false, true, 0});
    }
    DrawItems(items);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Has canvas_ load its pictures before play, so that this work does not fall into the first
// frames. What it draws lands in a corner of at most 8x8 pixels, which the next Render into this
// target clears.
void Renderer::Prewarm(GLuint framebuffer, int width, int height) {
    if (!ready_) return;
    const auto start = std::chrono::steady_clock::now();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, std::min(width, 8), std::min(height, 8));
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const int made = canvas_.Preload(glm::ortho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f));
    // Waits until the GPU has done the work, so that the logged time includes it.
    glFinish();
    Log::Infof("Renderer: {} pictures ready before play in {:.0f} ms", made,
               std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
}

// Draws one whole frame into the given framebuffer. Without a main camera the world is skipped,
// and only the clear colour and the overlay canvases appear.
void Renderer::Render(Scene& scene, GLuint framebuffer, int width, int height) {
    if (!ready_) return;
    stats_ = {};
    canvas_.ResetCounters();
    Camera* camera = Camera::main();
    Color clear = camera ? camera->backgroundColor : kNoCameraColor;
    if (const MaterialPalette* palette = scene.FindObjectOfType<MaterialPalette>(); camera && palette && palette->current() &&
                                                                                    palette->current()->sky.a > 0)
        clear = palette->current()->sky;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    // The state is set anew each frame because the canvases change depth testing and blending.
    // Culling is off, so both sides of a triangle are drawn.
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (camera) {
        const Vec3 cameraPosition = camera->transform().position();
        const Mat4 viewProj = camera->projectionMatrix() * camera->worldToCameraMatrix();
        Collect(scene, cameraPosition);
        Light* light = scene.FindObjectOfType<Light>();
        // A disabled light counts as none: the direction and the settings both fall back to the
        // built-in sun.
        if (light && !light->enabled()) light = nullptr;
        // Without a light the sun stands high up behind the camera, a little to the left.
        const Vec3 lightDirection = light ? light->transform().forward()
                                          : glm::normalize(Vec3(0.35f, -1.0f, 0.55f));
        // Needed even when shadows are off, since MeshPass takes it as an argument.
        const Mat4 lightViewProj = ShadowMatrix(camera, lightDirection);
        if (Settings(light).shadows) {
            ShadowPass(lightViewProj);
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            glViewport(0, 0, width, height);
        }
        // The clear colour doubles as the fog colour, so distant things fade into the sky, palette
        // skies included.
        MeshPass(viewProj, cameraPosition, light, lightDirection, lightViewProj, clear.ToVec4());
        ParticlePass(scene, *camera, viewProj);
        CanvasPass(scene, &viewProj);
    }
    // The world's depth is no longer needed, so what comes on top starts from an empty buffer. The
    // clear works only with depth writes on, which the passes above leave enabled.
    glClear(GL_DEPTH_BUFFER_BIT);
    // Drawn before the overlays, so panels cover the hit numbers.
    if (camera) DrawLabels(scene, camera->projectionMatrix() * camera->worldToCameraMatrix());
    CanvasPass(scene, nullptr);
    canvas_.EndFrame();
    // Read after both canvas passes and the labels, because the counter was reset at the start of
    // the frame.
    stats_.canvasDrawCalls = canvas_.drawCalls();
    glEnable(GL_DEPTH_TEST);
}

} // namespace gm::render
