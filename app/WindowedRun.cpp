// The windowed run: the game in an SDL window drawn by the renderer, with sound, input and the debug
// overlay. Screenshot runs draw offscreen at the screen's size and step a fixed time a frame.
#include "app/GameApp.h"
#include "base/SceneNames.h"

#include "engine/core/Log.h"

#if GUNMAN_WINDOW

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>

#include <SDL.h>
#include <fmt/format.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/Bot.h"
#include "base/SavedSetting.h"
#include "engine/audio/AudioMixer.h"
#include "engine/content/BuildPaths.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/WindowMode.h"
#include "engine/platform/AnalyticsUploader.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/DeviceLayer.h"
#include "engine/ui/Screen.h"
#include "render/DebugOverlay.h"
#include "render/FrameStats.h"
#include "render/InputRouter.h"
#include "render/RenderTarget.h"
#include "render/ScreenCaptureSource.h"
#include "render/Renderer.h"
#include "render/VirtualPad.h"
#include "render/Window.h"

namespace gunman {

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
#ifdef __EMSCRIPTEN__
    // A phone's notch and rounded corners, as the page's CSS insets tell them (CSS pixels, top first).
    const auto inset = [&](int side) {
        return density * static_cast<float>(EM_ASM_DOUBLE({ return Module.gunmanSafeInset ? Module.gunmanSafeInset($0) : 0; }, side));
    };
    const float top = inset(0), right = inset(1), bottom = inset(2), left = inset(3);
    if (top + right + bottom + left > 0)
        gm::Screen::SetSafeArea(gm::Rect::MinMax({left, bottom}, {static_cast<float>(w) - right, static_cast<float>(h) - top}));
#endif
}

std::string ScreenshotName() {
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    // The stamp is 15 characters and its terminator, well within the 32.
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    return gm::DataDir::File(std::string("screenshot-") + stamp + ".png");
}

// Reads the picture back from the given framebuffer, so it has to run after the drawing and, for
// the window's own framebuffer (0), before the swap. A failure is logged here; only the screenshot
// run also uses the result.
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
    windowOptions.width = options_.windowWidth;
    windowOptions.height = options_.windowHeight;
    windowOptions.hidden = screenshotRun;
    windowOptions.vsync = !screenshotRun;
    std::string error;
    if (!window.Open(windowOptions, error)) {
        opened = screenshotRun;
        if (screenshotRun) {
            failure_ = fmt::format("No screenshot: no window could be opened ({})", error);
            gm::Log::Error(failure_);
            return FailedStart(1);
        }
        gm::Log::Warningf("No window could be opened ({}); running headless", error);
        return 0;
    }
    opened = true;
    render::Renderer renderer;
    if (!renderer.Init(error)) {
        failure_ = fmt::format("The renderer could not start: {}", error);
        gm::Log::Error(failure_);
        return FailedStart(1);
    }
    render::DebugOverlay overlay;
    if (!overlay.Init(window, error)) gm::Log::Warning(error);
    render::InputRouter input(window);
    render::VirtualPad scriptedPad;
    if (const char* script = std::getenv(render::VirtualPad::kScriptVariable); script && *script) {
        if (!scriptedPad.Attach(script, error)) gm::Log::Warningf("No scripted pad: {}", error);
    }

    // The window goes with this run; so does the settings' way to it.
    struct WindowModeUnset {
        ~WindowModeUnset() { gm::WindowMode::SetHandler(nullptr); }
    } windowModeUnset;
    render::RenderTarget target;
    if (screenshotRun) {
        gm::Screen::Reset();
        gm::Screen::SetResolution(options_.windowWidth, options_.windowHeight);
        if (!target.Create(gm::Screen::width(), gm::Screen::height(), error)) {
            failure_ = fmt::format("No screenshot: {}", error);
            gm::Log::Error(failure_);
            return FailedStart(1);
        }
        // Nobody looks at a screenshot run's store pages.
        gm::DeviceLayer::Current().SetExternalOpenAllowed(false);
    } else {
        FollowWindow(window);
        gm::AudioMixer::Instance().OpenDevice();
        // Fullscreen as the settings saved it; the settings and F11 change it (F11 saves it too).
        gm::WindowMode::SetHandler([&window](bool on) {
            const bool full = (SDL_GetWindowFlags(window.sdl()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            if (full != on) window.ToggleFullscreen();
        });
        if (SavedSetting::Switch(SavedSetting::FULLSCREEN, false)) gm::WindowMode::SetFullscreen(true);
    }

    // What the game's screenshot service reads: the picture last drawn, before it is presented.
    render::ScreenCaptureSource capture;

    const long maxFrames = screenshotRun ? std::max(1L, options_.frames) : options_.frames;
    gm::Scene scene(scenes::kLoading);
    if (!LoadFirstScene(scene)) return FailedStart(1);

    // With --bot the bot plays at the speed of the clock (a screenshot run's fixed step), and the
    // mouse, keys and pad do not reach the game: they would fight the bot's finger.
    const bool personPlays = !options_.bot;

    render::FrameStats frameTimes;
    bool running = true, paused = false, shotOk = !screenshotRun, screenshotKey = false;
    auto setPaused = [&](bool value) {
        if (value == paused) return;
        paused = value;
        scene.SendApplicationPause(value);
    };
    FrameHooks hooks;
    hooks.fixedStep = screenshotRun;
    hooks.outlastBot = screenshotRun;
    long polled = 0;
    hooks.poll = [&] {
        screenshotKey = false;
        scriptedPad.Step(polled++);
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
                case SDLK_q:
                    // Ctrl+Q quits at once, as the window's close button does; Escape pauses instead.
                    if (e.key.keysym.mod & KMOD_CTRL) running = false;
                    break;
                case SDLK_F11:
                    window.ToggleFullscreen();
                    SavedSetting::SetSwitch(SavedSetting::FULLSCREEN, (SDL_GetWindowFlags(window.sdl()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
                    break;
                case SDLK_F1: overlay.Toggle(); break;
                case SDLK_F12: screenshotKey = true; break;
                default: break;
                }
            }
            // A pad plugged in is opened even while the bot plays: the game's rumble reaches it.
            const bool padDevice = e.type == SDL_CONTROLLERDEVICEADDED || e.type == SDL_CONTROLLERDEVICEREMOVED;
            if (personPlays || padDevice) input.HandleEvent(e, !overlay.wantsMouse());
        }
        if (!running) return false;
        if (personPlays) input.Update(scene, !overlay.wantsKeyboard());
        return true;
    };
    bool prewarmed = false;
    hooks.render = [&](bool lastFrame) {
        int w = 0, h = 0;
        window.DrawableSize(w, h);
        // Once the loading screen has been shown, while it still shows.
        if (!prewarmed && scene.name() == scenes::kLoading && frameTimes.count() >= 2) {
            prewarmed = true;
            if (screenshotRun)
                renderer.Prewarm(target.framebuffer(), target.width(), target.height());
            else if (w > 0 && h > 0)
                renderer.Prewarm(0, w, h);
        }
        if (screenshotRun) {
            renderer.Render(scene, target.framebuffer(), target.width(), target.height());
            capture.Shown(target.framebuffer(), target.width(), target.height());
            // Nothing is presented, so wait for the drawing here: the frame times are then real.
            glFinish();
            if (lastFrame) shotOk = Capture(target.framebuffer(), target.width(), target.height(), options_.screenshotFile);
            return;
        }
        if (w <= 0 || h <= 0) return;
        renderer.Render(scene, 0, w, h);
        capture.Shown(0, w, h);
        if (screenshotKey) Capture(0, w, h, ScreenshotName());
        overlay.Draw(scene, frameTimes, renderer.stats());
    };
    size_t firstLevelFrame = SIZE_MAX;
    hooks.present = [&](Clock::time_point frameStart) {
        if (!screenshotRun) window.Swap();
        if (firstLevelFrame == SIZE_MAX && scene.name() == scenes::kGame) firstLevelFrame = frameTimes.count();
        frameTimes.Add(std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count());
    };
    const RunTotals totals = RunFrames(scene, maxFrames, hooks);

    frameTimes_ = FrameTimes{frameTimes.Median(), frameTimes.P95(), frameTimes.P99(), frameTimes.Max(),
                             frameTimes.MaxFrom(firstLevelFrame)};
    gm::AudioMixer::Instance().CloseDevice();
    return EndRun(scene, totals,
                  fmt::format("; frame median {:.2f} ms, p95 {:.2f} ms", frameTimes.Median(), frameTimes.P95()), shotOk);
}

} // namespace gunman

#else

namespace gunman {

int GameApp::RunWindowed(bool& opened) {
    opened = false;
    gm::Log::Info("This build has no window; running headless");
    return 0;
}

} // namespace gunman

#endif
