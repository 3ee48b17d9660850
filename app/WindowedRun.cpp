// The windowed run: the game in an SDL window drawn by the renderer, with sound, input and the debug
// overlay. Screenshot runs draw offscreen at the screen's size and step a fixed time a frame.
#include "app/GameApp.h"

#include "engine/core/Log.h"

#if GUNMAN_WINDOW

#include <algorithm>
#include <chrono>
#include <ctime>

#include <SDL.h>

#include "app/Bot.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/AnalyticsUploader.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/DeviceLayer.h"
#include "engine/ui/Screen.h"
#include "engine/visual/ScreenCapture.h"
#include "render/DebugOverlay.h"
#include "render/FrameStats.h"
#include "render/InputRouter.h"
#include "render/RenderTarget.h"
#include "render/Renderer.h"
#include "render/Window.h"

namespace {

using Clock = std::chrono::steady_clock;

// Where the canvas lays out: the window's framebuffer pixels.
void FollowWindow(gm::render::Window& window) {
    int w = 0, h = 0;
    window.DrawableSize(w, h);
    if (w <= 0 || h <= 0) return;  // minimised
    gm::Screen::SetResolution(w, h);
    int ww = 0, wh = 0;
    window.WindowSize(ww, wh);
    const float density = ww > 0 ? static_cast<float>(w) / ww : 1.0f;
    const float dpi = window.Dpi();
    gm::Screen::SetDpi(dpi > 0 ? dpi : gm::Screen::kDefaultDpi * density);
}

std::string ScreenshotName() {
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    return gm::DataDir::File(std::string("screenshot-") + stamp + ".png");
}

bool Capture(GLuint framebuffer, int width, int height, const std::string& path) {
    std::string error;
    if (!gm::render::WritePng(path, width, height, gm::render::ReadPixels(framebuffer, width, height), error)) {
        gm::Log::Errorf("Screenshot not written: {}", error);
        return false;
    }
    gm::Log::Infof("Screenshot written to {}", path);
    return true;
}

} // namespace

int GameApp::RunWindowed(bool& opened) {
    namespace render = gm::render;
    const bool screenshotRun = !options_.screenshotFile.empty();
    render::Window window;
    render::Window::Options windowOptions;
    windowOptions.width = gm::Screen::kDefaultWidth;
    windowOptions.height = gm::Screen::kDefaultHeight;
    windowOptions.hidden = screenshotRun;
    windowOptions.vsync = !screenshotRun;
    std::string error;
    if (!window.Open(windowOptions, error)) {
        opened = screenshotRun;
        if (screenshotRun) {
            gm::Log::Errorf("No screenshot: no window could be opened ({})", error);
            return 1;
        }
        gm::Log::Warningf("No window could be opened ({}); running headless", error);
        return 0;
    }
    opened = true;
    render::Renderer renderer;
    if (!renderer.Init(error)) {
        gm::Log::Errorf("The renderer could not start: {}", error);
        return 1;
    }
    render::DebugOverlay overlay;
    if (!overlay.Init(window, error)) gm::Log::Warning(error);
    render::InputRouter input(window);

    render::RenderTarget target;
    if (screenshotRun) {
        gm::Screen::Reset();
        if (!target.Create(gm::Screen::width(), gm::Screen::height(), error)) {
            gm::Log::Errorf("No screenshot: {}", error);
            return 1;
        }
        // Nobody looks at a screenshot run's store pages.
        gm::DeviceLayer::Current().SetExternalOpenAllowed(false);
    } else {
        FollowWindow(window);
        gm::AudioMixer::Instance().OpenDevice();
    }

    // What the game's screenshot service reads: the picture last drawn, before it is presented.
    GLuint shownFramebuffer = 0;
    int shownWidth = 0, shownHeight = 0;
    gm::ScreenCapture::SetHook([&] {
        gm::RgbImage image;
        if (shownWidth <= 0 || shownHeight <= 0) return image;
        const std::vector<uint8_t> rgba = render::ReadPixels(shownFramebuffer, shownWidth, shownHeight);
        image.width = shownWidth;
        image.height = shownHeight;
        image.rgb.resize(static_cast<size_t>(shownWidth) * shownHeight * 3);
        for (size_t i = 0, n = image.rgb.size() / 3; i < n; ++i) std::copy_n(&rgba[i * 4], 3, &image.rgb[i * 3]);
        return image;
    });
    struct UnhookCapture {
        ~UnhookCapture() { gm::ScreenCapture::SetHook({}); }
    } unhookCapture;

    const float fixedDt = static_cast<float>(1.0 / options_.fps);
    const long maxFrames = screenshotRun ? std::max(1L, options_.frames) : options_.frames;
    gm::Scene scene("Loading");
    if (!LoadFirstScene(scene)) return 1;

    // With --bot the bot plays at the speed of the clock (a screenshot run's fixed step), and the
    // mouse, keys and pad do not reach the game: they would fight the bot's finger.
    StartBot();
    const bool personPlays = !options_.bot;

    render::FrameStats frameTimes;
    const auto start = Clock::now();
    auto last = start;
    long frame = 0;
    double sim = 0;
    bool running = true, paused = false, shotOk = !screenshotRun;
    auto setPaused = [&](bool value) {
        if (value == paused) return;
        paused = value;
        scene.SendApplicationPause(value);
    };
    while (running) {
        bool screenshotKey = false;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            overlay.ProcessEvent(e);
            if (e.type == SDL_QUIT) running = false;
            if (e.type == SDL_WINDOWEVENT) {
                switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    if (!screenshotRun) FollowWindow(window);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    if (!screenshotRun) setPaused(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    if (paused) {
                        setPaused(false);
                        OnForeground(scene);
                    }
                    break;
                default:
                    break;
                }
            }
            if (e.type == SDL_KEYDOWN && !e.key.repeat) {
                switch (e.key.keysym.sym) {
                case SDLK_ESCAPE: running = false; break;
                case SDLK_F11: window.ToggleFullscreen(); break;
                case SDLK_F1: overlay.Toggle(); break;
                case SDLK_F12: screenshotKey = true; break;
                default: break;
                }
            }
            if (personPlays) input.HandleEvent(e, !overlay.wantsMouse());
        }
        if (!running) break;
        if (personPlays) input.Update(scene, !overlay.wantsKeyboard());
        // A screenshot run still takes its picture when the bot is done before its last frame.
        if (!StepBot(scene) && !screenshotRun) break;

        const auto frameStart = Clock::now();
        const float dt = screenshotRun ? fixedDt
                                       : std::clamp(std::chrono::duration<float>(frameStart - last).count(), 0.0f, 0.1f);
        last = frameStart;
        StepAdverts(scene, dt);
        const bool lastFrame = maxFrames > 0 && frame + 1 >= maxFrames;
        scene.Tick(dt, [&] {
            int w = 0, h = 0;
            window.DrawableSize(w, h);
            if (screenshotRun) {
                renderer.Render(scene, target.framebuffer(), target.width(), target.height());
                shownFramebuffer = target.framebuffer();
                shownWidth = target.width();
                shownHeight = target.height();
                // Nothing is presented, so wait for the drawing here: the frame times are then real.
                glFinish();
                if (lastFrame) shotOk = Capture(target.framebuffer(), target.width(), target.height(), options_.screenshotFile);
                return;
            }
            if (w <= 0 || h <= 0) return;
            renderer.Render(scene, 0, w, h);
            shownFramebuffer = 0;
            shownWidth = w;
            shownHeight = h;
            if (screenshotKey) Capture(0, w, h, ScreenshotName());
            overlay.Draw(scene, frameTimes, renderer.stats());
        });
        if (!screenshotRun) window.Swap();
        ++frame;
        sim += dt;
        frameTimes.Add(std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count());
        if (lastFrame) running = false;
    }

    FinishBot();
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    gm::Log::Infof("Ran {} frames ({:.2f} s of game time in {:.2f} s); frame median {:.2f} ms, p95 {:.2f} ms; scene {}",
                   frame, sim, wall, frameTimes.Median(), frameTimes.P95(), scene.name());
    frameTimes_ = FrameTimes{frameTimes.Median(), frameTimes.P95(), frameTimes.Max()};
    FlushAnalytics();
    const bool reportOk = WriteReport(frame, sim, wall);
    const bool outOfAttempts = BotOutOfAttempts();
    bot_.reset();
    gm::AudioMixer::Instance().CloseDevice();
    StopAdverts();
    gm::AnalyticsUploader::Uninstall();
    gm::MainThreadQueue::Clear();
    return !(reportOk && shotOk) ? 1 : outOfAttempts ? 3 : 0;
}

#else

int GameApp::RunWindowed(bool& opened) {
    opened = false;
    gm::Log::Info("This build has no window; running headless");
    return 0;
}

#endif
