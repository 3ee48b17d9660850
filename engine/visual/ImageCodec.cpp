/*
 * Turns PNG or JPEG bytes into bottom-first RGBA pixels, and pixels back into PNG. Decode goes
 * from the cheapest check to the dearest: byte count, signature, header size, then the pixels, and
 * a failing step returns null with its reason in error. JPEGs are read by turbojpeg and PNGs by
 * stb_image, and both results pass through Flipped to reach the engine's row order. Both EncodePng
 * overloads check their buffer's length and share Encode.
 */
#include "engine/visual/ImageCodec.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include <fmt/format.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <turbojpeg.h>

#include "engine/visual/internal/PngCheck.h"

namespace gm {

namespace {

constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr unsigned char kJpegSignature[] = {0xff, 0xd8, 0xff};

bool StartsWith(std::string_view bytes, const unsigned char* sig, std::size_t n) {
    // The length is compared first, so memcmp does not read past the end of a short input.
    return bytes.size() >= n && std::memcmp(bytes.data(), sig, n) == 0;
}

// Rows of `rows` bytes, flipped top to bottom (files are top row first, pictures here bottom first).
std::vector<uint8_t> Flipped(const uint8_t* data, int height, std::size_t rows) {
    std::vector<uint8_t> out(rows * height);
    // For a height of 3, output rows 0, 1, 2 come from input rows 2, 1, 0. Flipping twice gives
    // the input back, so the same function serves decoding and encoding.
    for (int y = 0; y < height; ++y) std::copy_n(data + rows * (height - 1 - y), rows, out.data() + rows * y);
    return out;
}

bool Encode(const uint8_t* bottomFirst, int width, int height, int channels, std::string& png, std::string& error) {
    if (width <= 0 || height <= 0 || static_cast<std::size_t>(width) * height * channels == 0) {
        error = "the picture is empty";
        return false;
    }
    const std::size_t rows = static_cast<std::size_t>(width) * channels;
    const std::vector<uint8_t> top = Flipped(bottomFirst, height, rows);
    // The callback only appends, so bytes from an earlier use of the string have to go first.
    png.clear();
    // Captures nothing, so that it converts to the plain function pointer stb takes; the string
    // travels as the context pointer instead.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, channels, top.data(), static_cast<int>(rows))) {
        error = "the picture could not be encoded as PNG";
        return false;
    }
    return true;
}

// JPEGs go through libjpeg-turbo: the packaged stb_image asserts (and so aborts the game) on some
// damaged Huffman tables, where this decoder reports an error.
class JpegDecoder {
public:
    // The handle is null when the library cannot start. Header reports that as an error, and
    // Decode relies on Header having succeeded before it.
    JpegDecoder() : handle_(tjInitDecompress()) {}
    ~JpegDecoder() {
        if (handle_) tjDestroy(handle_);
    }
    // A copy would destroy the same handle twice.
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;

    bool Header(std::string_view bytes, int& w, int& h, std::string& error) {
        int subsampling = 0, colourspace = 0;
        if (handle_ && tjDecompressHeader3(handle_, Data(bytes), Size(bytes), &w, &h, &subsampling, &colourspace) == 0) return true;
        error = fmt::format("the picture's header cannot be read ({})", Reason());
        return false;
    }
    // RGBA rows, top row first; false on a fatal error (a warning leaves a usable picture).
    bool Decode(std::string_view bytes, int w, int h, std::vector<uint8_t>& rgba, std::string& error) {
        rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
        // A pitch of 0 means tightly packed rows of w * 4 bytes, which Flipped counts on. The scan
        // limit makes a progressive JPEG with an excessive number of scans fail instead of taking
        // very long.
        if (tjDecompress2(handle_, Data(bytes), Size(bytes), rgba.data(), w, 0, h, TJPF_RGBA, TJFLAG_LIMITSCANS) == 0) return true;
        // The call returns nonzero for warnings as well as for fatal errors, so the error code
        // tells them apart.
        if (tjGetErrorCode(handle_) == TJERR_WARNING) return true;
        error = fmt::format("the picture cannot be decoded ({})", Reason());
        return false;
    }

private:
    static const unsigned char* Data(std::string_view b) { return reinterpret_cast<const unsigned char*>(b.data()); }
    static unsigned long Size(std::string_view b) { return static_cast<unsigned long>(b.size()); }
    std::string Reason() const { return handle_ ? tjGetErrorStr2(handle_) : "no decoder"; }
    tjhandle handle_;
};

} // namespace

ImageFormat ImageCodec::Sniff(std::string_view bytes) {
    if (StartsWith(bytes, kPngSignature, sizeof kPngSignature)) return ImageFormat::Png;
    if (StartsWith(bytes, kJpegSignature, sizeof kJpegSignature)) return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

std::shared_ptr<SpritePixels> ImageCodec::Decode(std::string_view bytes, const ImageLimits& limits, std::string& error) {
    // The INT_MAX bound holds even when the caller's limit is higher, because stb takes the length
    // as an int.
    if (bytes.size() > limits.maxBytes || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = fmt::format("the picture is {} bytes, more than {}", bytes.size(), limits.maxBytes);
        return nullptr;
    }
    if (Sniff(bytes) == ImageFormat::Unknown) {
        error = "not a PNG or JPEG picture";
        return nullptr;
    }
    const bool png = Sniff(bytes) == ImageFormat::Png;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, n = 0;
    JpegDecoder jpeg;
    if (png && !stbi_info_from_memory(data, length, &w, &h, &n)) {
        error = fmt::format("the picture's header cannot be read ({})", stbi_failure_reason());
        return nullptr;
    }
    if (!png && !jpeg.Header(bytes, w, h, error)) return nullptr;
    // Each side is checked on its own: under the default limits 4096x16 is refused although it has
    // few pixels. The largest picture they admit, 2048x2048, takes 16 MiB as RGBA.
    if (w <= 0 || h <= 0 || w > limits.maxWidth || h > limits.maxHeight) {
        error = fmt::format("the picture is {}x{}, larger than {}x{}", w, h, limits.maxWidth, limits.maxHeight);
        return nullptr;
    }
    auto pixels = std::make_shared<SpritePixels>();
    pixels->width = w;
    pixels->height = h;
    if (!png) {
        std::vector<uint8_t> top;
        if (!jpeg.Decode(bytes, w, h, top, error)) return nullptr;
        pixels->rgba = Flipped(top.data(), h, static_cast<std::size_t>(w) * 4);
        return pixels;
    }
    // The decoder sizes its buffers from what the chunks claim: they are checked against the file first.
    if (!PngCheck::Check(bytes, error)) return nullptr;
    // The final 4 asks for RGBA whatever the file holds; n only receives the file's own channel
    // count.
    stbi_uc* decoded = stbi_load_from_memory(data, length, &w, &h, &n, 4);
    if (!decoded) {
        error = fmt::format("the picture cannot be decoded ({})", stbi_failure_reason());
        return nullptr;
    }
    // Flipped makes a copy, so the buffer stb allocated can be released right after it.
    pixels->rgba = Flipped(decoded, h, static_cast<std::size_t>(w) * 4);
    stbi_image_free(decoded);
    return pixels;
}

bool ImageCodec::EncodePng(const SpritePixels& pixels, std::string& png, std::string& error) {
    // Negative sides count as 0 here, since converting them to an unsigned size would give a huge
    // number. An empty picture passes this test and is refused by Encode.
    if (pixels.rgba.size() < static_cast<std::size_t>(std::max(pixels.width, 0)) * std::max(pixels.height, 0) * 4) {
        error = "the picture's pixels are missing";
        return false;
    }
    return Encode(pixels.rgba.data(), pixels.width, pixels.height, 4, png, error);
}

bool ImageCodec::EncodePng(const RgbImage& image, std::string& png, std::string& error) {
    // Three bytes a pixel with no row padding: a 4x2 picture needs 24 bytes. A longer buffer is
    // accepted and its tail ignored.
    if (image.rgb.size() < static_cast<std::size_t>(std::max(image.width, 0)) * std::max(image.height, 0) * 3) {
        error = "the picture's pixels are missing";
        return false;
    }
    return Encode(image.rgb.data(), image.width, image.height, 3, png, error);
}

} // namespace gm
