#pragma once
// A hidden window on the tests' own X server, one renderer for the whole program, and a small scene
// per test drawn into an offscreen target whose pixels the test reads back.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/visual/Camera.h"
#include "engine/ui/Screen.h"
#include "engine/visual/MeshRenderer.h"
#include "render/RenderTarget.h"
#include "render/Renderer.h"
#include "render/Window.h"
#include "XvfbDisplay.h"
#include "support/EngineGlobals.h"

namespace gm::test {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool Near(const Color& c, int tolerance = 12) const {
        return std::abs(r - int(c.r * 255 + 0.5f)) <= tolerance && std::abs(g - int(c.g * 255 + 0.5f)) <= tolerance &&
               std::abs(b - int(c.b * 255 + 0.5f)) <= tolerance;
    }
    int Brightness() const { return r + g + b; }
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

class Picture {
public:
    Picture(int w, int h, std::vector<uint8_t> rgba) : width(w), height(h), rgba_(std::move(rgba)) {}
    // Screen pixels: from the bottom-left, y up, like the game's screen points.
    Rgb At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return {rgba_[i], rgba_[i + 1], rgba_[i + 2]};
    }
    Rgb At(const Vec2& p) const { return At(int(p.x), int(p.y)); }
    // How many pixels of the box [x0, x1) x [y0, y1) are not within tolerance of c.
    int CountUnlike(const Color& c, int x0, int y0, int x1, int y1, int tolerance = 12) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (!At(x, y).Near(c, tolerance)) ++n;
        return n;
    }
    int width, height;

private:
    std::vector<uint8_t> rgba_;
};

// Shared by every test of the program: starting a server and a context is the slow part.
struct GlContext {
    std::unique_ptr<render::Window> window;
    std::unique_ptr<render::Renderer> renderer;
    std::unique_ptr<render::RenderTarget> target;
    std::string error;

    static GlContext& Get() {
        static GlContext context = Make();
        return context;
    }

private:
    static GlContext Make() {
        GlContext c;
        if (!XvfbDisplay::Shared(c.error)) return c;
        auto window = std::make_unique<render::Window>();
        render::Window::Options options;
        options.hidden = true;
        options.vsync = false;
        if (!window->Open(options, c.error)) return c;
        auto renderer = std::make_unique<render::Renderer>();
        if (!renderer->Init(c.error)) return c;
        auto target = std::make_unique<render::RenderTarget>();
        if (!target->Create(kWidth, kHeight, c.error)) return c;
        c.window = std::move(window);
        c.renderer = std::move(renderer);
        c.target = std::move(target);
        return c;
    }

public:
    // Half the phone screen in each direction: the same portrait shape, a quarter of the pixels.
    static constexpr int kWidth = 270, kHeight = 480;
};

class RenderTest : public EngineTest {
protected:
    void SetUp() override {
        GlContext& gl = GlContext::Get();
        ASSERT_TRUE(gl.renderer) << "no OpenGL context for the rendering tests: " << gl.error;
        Screen::SetResolution(GlContext::kWidth, GlContext::kHeight);
        Scene::SetActive(&scene);
    }

    Camera* MakeCamera(const Vec3& position, const Vec3& euler, const Color& background = {0.1f, 0.2f, 0.6f, 1}) {
        GameObject* o = scene.CreateObject("Main Camera");
        o->tag = "MainCamera";
        o->transform().SetPosition(position);
        o->transform().SetEulerAngles(euler);
        auto* cam = o->AddComponent<Camera>();
        cam->backgroundColor = background;
        return cam;
    }
    MeshRenderer* Shape(const std::string& name, PrimitiveMesh mesh, const Vec3& position, const Color& color, bool unlit = true) {
        GameObject* o = scene.CreateObject(name);
        o->transform().SetPosition(position);
        auto* m = o->AddComponent<MeshRenderer>();
        m->mesh = mesh;
        m->color = color;
        m->unlit = unlit;
        return m;
    }
    Picture Render() {
        GlContext& gl = GlContext::Get();
        gl.renderer->Render(scene, gl.target->framebuffer(), GlContext::kWidth, GlContext::kHeight);
        return Picture(GlContext::kWidth, GlContext::kHeight,
                       render::ReadPixels(gl.target->framebuffer(), GlContext::kWidth, GlContext::kHeight));
    }

    // The scene drawn at the screen's size (a game window's), into a target of its own.
    Picture RenderAtScreenSize() {
        std::string error;
        render::RenderTarget target;
        EXPECT_TRUE(target.Create(Screen::width(), Screen::height(), error)) << error;
        GlContext::Get().renderer->Render(scene, target.framebuffer(), target.width(), target.height());
        return Picture(target.width(), target.height(), render::ReadPixels(target.framebuffer(), target.width(), target.height()));
    }

    Scene scene{"RenderTest"};
};

} // namespace gm::test
