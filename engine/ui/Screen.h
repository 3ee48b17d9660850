#pragma once
// The screen the game draws on, in pixels from the bottom-left corner, y up. Headless it is a 540 x 960
// portrait screen of density 160 whose safe area is the whole screen; the window changes it on resize.
#include "engine/ui/Rect.h"

namespace gm {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static float dpi() { return dpi_; }
    // The part of the screen no notch or rounded corner covers.
    static Rect safeArea();

    // A new size; the safe area becomes the whole screen again unless the platform sets one.
    static void SetResolution(int width, int height);
    static void SetDpi(float dpi);
    static void SetSafeArea(const Rect& area);
    // The headless defaults.
    static void Reset();

    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;
    static constexpr float kDefaultDpi = 160;

private:
    static inline int width_ = kDefaultWidth;
    static inline int height_ = kDefaultHeight;
    static inline float dpi_ = kDefaultDpi;
    static inline bool hasSafeArea_ = false;
    static inline Rect safeArea_{};
};

} // namespace gm
