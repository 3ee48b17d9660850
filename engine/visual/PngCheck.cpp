/*
 * Checks a PNG's structure before it is decoded. Check walks the chunks, has RawBytes work out
 * from the header how many bytes the picture should unpack to, and gathers the picture data.
 * InflatesWithin then unpacks that data into a small reused buffer, only to count it against that
 * size, so memory use does not grow with the unpacked size.
 */
#include "engine/visual/internal/PngCheck.h"

#include <array>
#include <cstdint>

#include <fmt/format.h>
#include <zlib.h>

namespace gm {

namespace {

constexpr std::size_t kSignatureBytes = 8;
// Length, type and CRC around each chunk's data.
constexpr std::size_t kChunkOverhead = 12;

// Each byte goes through uint8_t first, since a signed char of 0x80 or more would otherwise fill
// the upper bits with ones.
uint32_t BigEndian32(std::string_view b, std::size_t at) {
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) | (uint32_t(uint8_t(b[at + 2])) << 8) |
           uint32_t(uint8_t(b[at + 3]));
}

int Channels(int colourType) {
    switch (colourType) {
    case 0: return 1; // grey
    case 2: return 3; // RGB
    case 3: return 1; // palette
    case 4: return 2; // grey and alpha
    case 6: return 4; // RGBA
    default: return 0;
    }
}

bool DepthAllowed(int colourType, int depth) {
    switch (colourType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6: return depth == 8 || depth == 16;
    default: return false;
    }
}

// Bits rounded up to whole bytes, plus one filter byte per row: 10 RGB pixels at depth 8 take 31
// bytes, 10 grey pixels at depth 1 take 3.
std::size_t RowBytes(uint64_t width, int channels, int depth) { return static_cast<std::size_t>((width * channels * depth + 7) / 8 + 1); }

// Inflates the picture data into a scratch buffer, counting, and stops past the limit.
bool InflatesWithin(const std::string& data, std::size_t limit, std::string& error) {
    // Zeroed fields make zlib use its own allocator; inflateInit reads them.
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        error = "the picture data cannot be checked";
        return false;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    std::array<Bytef, 64 * 1024> scratch;
    int rc = Z_OK;
    std::size_t total = 0;
    while (rc == Z_OK) {
        z.next_out = scratch.data();
        z.avail_out = static_cast<uInt>(scratch.size());
        rc = inflate(&z, Z_NO_FLUSH);
        total += scratch.size() - z.avail_out;
        // Stops at the first round past the limit, so the count overshoots by at most one scratch
        // buffer.
        if (total > limit) break;
        if (rc == Z_BUF_ERROR && z.avail_in == 0) break; // the data ends early: the decoder says so
    }
    inflateEnd(&z);
    if (total > limit) {
        error = fmt::format("the picture data inflates to more than the {} bytes its size needs", limit);
        return false;
    }
    // Only the upper limit is enforced: data that ends early leaves Z_BUF_ERROR and passes.
    if (rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
        error = "the picture data is damaged";
        return false;
    }
    return true;
}

} // namespace

// Returns 0 for a header that describes no valid picture, which Check turns into an error. A plain
// 4 by 4 RGBA picture at depth 8 gives 17 * 4 = 68.
std::size_t PngCheck::RawBytes(uint32_t width, uint32_t height, int colourType, int bitDepth, bool interlaced) {
    const int channels = Channels(colourType);
    if (channels == 0 || !DepthAllowed(colourType, bitDepth) || width == 0 || height == 0) return 0;
    if (!interlaced) return RowBytes(width, channels, bitDepth) * height;
    // Seven passes over the picture, each its own rows with their own filter bytes.
    static constexpr int kX0[7] = {0, 4, 0, 2, 0, 1, 0}, kY0[7] = {0, 0, 4, 0, 2, 0, 1};
    static constexpr int kDx[7] = {8, 8, 4, 4, 2, 2, 1}, kDy[7] = {8, 8, 8, 4, 4, 2, 2};
    std::size_t total = 0;
    for (int p = 0; p < 7; ++p) {
        // Rounds up the columns this pass covers: width 5 in the pass starting at 1 with step 2
        // gives 2. The comparison keeps the unsigned subtraction from wrapping on narrow pictures.
        const uint64_t w = width > uint32_t(kX0[p]) ? (width - kX0[p] + kDx[p] - 1) / kDx[p] : 0;
        const uint64_t h = height > uint32_t(kY0[p]) ? (height - kY0[p] + kDy[p] - 1) / kDy[p] : 0;
        if (w && h) total += RowBytes(w, channels, bitDepth) * h;
    }
    return total;
}

bool PngCheck::Check(std::string_view png, std::string& error) {
    std::size_t at = kSignatureBytes;
    std::size_t raw = 0;
    std::string data;
    bool header = false;
    while (true) {
        if (png.size() - at < kChunkOverhead) {
            error = "the picture ends before its last chunk";
            return false;
        }
        const uint32_t length = BigEndian32(png, at);
        const std::string_view type = png.substr(at + 4, 4);
        // Compared by subtracting, so an accepted chunk ends within the picture: with 100 bytes
        // and at = 33, at most 55 fit.
        if (length > png.size() - at - kChunkOverhead) {
            error = fmt::format("a {} chunk claims {} bytes, more than the picture has left", type, length);
            return false;
        }
        const std::string_view body = png.substr(at + 8, length);
        if (!header) {
            // The length of 13 is what makes the fixed reads from body below valid.
            if (type != "IHDR" || length != 13) {
                error = "the picture does not start with its header";
                return false;
            }
            // Colour type (byte 9) is passed before depth (byte 8), following RawBytes' parameter
            // order.
            raw = RawBytes(BigEndian32(body, 0), BigEndian32(body, 4), uint8_t(body[9]), uint8_t(body[8]), body[12] != 0);
            if (raw == 0) {
                error = "the picture's header names no picture";
                return false;
            }
            header = true;
        } else if (type == "IDAT") {
            // The pieces form one zlib stream that may be split anywhere, so they are joined
            // before inflating.
            data.append(body);
        } else if (type == "IEND") {
            break;
        }
        at += kChunkOverhead + length;
    }
    return InflatesWithin(data, raw, error);
}

} // namespace gm
