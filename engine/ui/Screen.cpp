/*
 * Holds the one screen size, density and safe area that the program shares. Unusable input is
 * logged and dropped, which leaves the earlier values standing. A new resolution discards the safe
 * area, so set the resolution first and the safe area after it.
 */
#include "engine/ui/Screen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace gm {

Rect Screen::safeArea() {
    if (!hasSafeArea_) return Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_));
    return safeArea_;
}

void Screen::SetResolution(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warningf("Screen: ignoring a resolution of {} x {}", width, height);
        return;
    }
    width_ = width;
    height_ = height;
    hasSafeArea_ = false;
}

void Screen::SetDpi(float dpi) {
    // Written as a negation so that NaN, which fails every comparison, is refused along with zero
    // and negatives.
    if (!(dpi > 0) || !std::isfinite(dpi)) {
        Log::Warningf("Screen: ignoring a density of {}", dpi);
        return;
    }
    dpi_ = dpi;
}

void Screen::SetSafeArea(const Rect& area) {
    // Clipped to the screen: a platform that reports a larger area must not push the layout off it.
    if (!std::isfinite(area.x) || !std::isfinite(area.y) || !std::isfinite(area.width) || !std::isfinite(area.height)) {
        Log::Warning("Screen: ignoring a safe area that is not a number");
        return;
    }
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    Vec2 lo(std::clamp(area.xMin(), 0.0f, w), std::clamp(area.yMin(), 0.0f, h));
    // Clamping from lo upwards turns a negative width into an empty area, not an inverted one.
    Vec2 hi(std::clamp(area.xMax(), lo.x, w), std::clamp(area.yMax(), lo.y, h));
    safeArea_ = Rect::MinMax(lo, hi);
    hasSafeArea_ = true;
}

void Screen::Reset() {
    width_ = kDefaultWidth;
    height_ = kDefaultHeight;
    dpi_ = kDefaultDpi;
    hasSafeArea_ = false;
}

} // namespace gm
