#pragma once
// Reads a PNG's chunks before the decoder does, so that no picture from outside can make it allocate
// more than its header's size needs: every chunk must lie inside the file, the header must come
// first, and the picture data must not inflate to more bytes than rows of the header's size hold.
#include <cstddef>
#include <string>
#include <string_view>

namespace gm {

class PngCheck {
public:
    // True when the bytes (a PNG by signature) are safe to give the decoder; otherwise why not.
    static bool Check(std::string_view png, std::string& error);

    // The bytes the picture data of a width x height picture inflates to (filter bytes included),
    // for a colour type and bit depth; 0 when the header's values name no PNG picture.
    static std::size_t RawBytes(uint32_t width, uint32_t height, int colourType, int bitDepth, bool interlaced);
};

} // namespace gm
