#pragma once
// A text label.
#include <cstdint>
#include <string>

#include "engine/content/EnumNames.h"
#include "engine/ui/Graphic.h"

namespace gm {

enum class TextAnchor : int32_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

enum class FontStyle : int32_t { Normal, Bold, Italic, BoldAndItalic };

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    std::string font;  // empty: the game's default font
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Best fit: the text is drawn smaller, down to minFontSize, when at fontSize a word would not fit
    // the label's width or the lines its height (captions in other languages on small buttons).
    bool bestFit = false;
    int minFontSize = 10;

    void Describe(Fields& f) override;
};

} // namespace gm

GM_ENUM_NAMES(gm::TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
              LowerCenter, LowerRight)
GM_ENUM_NAMES(gm::FontStyle, Normal, Bold, Italic, BoldAndItalic)
