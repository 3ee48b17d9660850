#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <stb_image_write.h>
#include <zlib.h>

#include "engine/visual/ImageCodec.h"
#include "engine/visual/internal/PngCheck.h"
#include "engine/content/BuildPaths.h"

namespace {

gm::SpritePixels Checker(int w, int h) {
    gm::SpritePixels p;
    p.width = w;
    p.height = h;
    for (int i = 0; i < w * h; ++i) {
        const bool on = (i % w + i / w) % 2 == 0;
        p.rgba.insert(p.rgba.end(), {uint8_t(on ? 250 : 10), uint8_t(on ? 20 : 200), 30, 255});
    }
    return p;
}

std::string Png(int w, int h) {
    std::string png, error;
    EXPECT_TRUE(gm::ImageCodec::EncodePng(Checker(w, h), png, error)) << error;
    return png;
}

std::string Jpeg(int w, int h) {
    const gm::SpritePixels p = Checker(w, h);
    std::string jpeg;
    stbi_write_jpg_to_func([](void* c, void* d, int n) { static_cast<std::string*>(c)->append(static_cast<char*>(d), n); },
                           &jpeg, w, h, 4, p.rgba.data(), 90);
    return jpeg;
}

// A PNG whose header claims another size: nothing behind it could be decoded at that size.
std::string PngClaiming(uint32_t w, uint32_t h) {
    std::string png = Png(1, 1);
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<char>(w >> (24 - 8 * i));
        png[20 + i] = static_cast<char>(h >> (24 - 8 * i));
    }
    return png;
}

} // namespace

TEST(ImageCodec, DecodesPngAndJpegBottomRowFirst) {
    std::string error;
    const auto png = gm::ImageCodec::Decode(Png(3, 2), {}, error);
    ASSERT_TRUE(png) << error;
    EXPECT_EQ(png->width, 3);
    EXPECT_EQ(png->height, 2);
    EXPECT_EQ(png->rgba, Checker(3, 2).rgba);  // the round trip keeps the row order

    const auto jpeg = gm::ImageCodec::Decode(Jpeg(16, 8), {}, error);
    ASSERT_TRUE(jpeg) << error;
    EXPECT_EQ(jpeg->width, 16);
    EXPECT_EQ(jpeg->height, 8);
    EXPECT_EQ(gm::ImageCodec::Sniff(Jpeg(2, 2)), gm::ImageFormat::Jpeg);
}

TEST(ImageCodec, RefusesWhatIsOutsideTheLimits) {
    std::string oversized = Png(2, 2);
    oversized.resize((4u << 20) + 1, '\0');
    const struct {
        const char* what;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"empty", "", "not a PNG or JPEG"},
        {"a GIF", "GIF89a\x01\x00\x01\x00", "not a PNG or JPEG"},
        {"text named .png", "<html>not found</html>", "not a PNG or JPEG"},
        {"more than 4 MiB", oversized, "more than 4194304"},
        {"2049 wide", Png(2049, 1), "2049x1, larger than 2048x2048"},
        {"2049 high", Png(1, 2049), "1x2049, larger than"},
        {"a header claiming 5000x5000", PngClaiming(5000, 5000), "5000x5000, larger than"},
        {"the signature alone", Png(2, 2).substr(0, 8), "header cannot be read"},
        {"cut off after the header", Png(64, 64).substr(0, 40), "ends before its last chunk"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(gm::ImageCodec::Decode(c.bytes, {}, error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    EXPECT_TRUE(gm::ImageCodec::Decode(Png(2048, 2), {}, error)) << "the limit itself is allowed: " << error;
}

std::string Be32(uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string Chunk(const std::string& type, const std::string& body) {
    const std::string typed = type + body;
    return Be32(static_cast<uint32_t>(body.size())) + typed +
           Be32(static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

// An RGBA PNG of the given size whose picture data is `inflated` bytes of zeros, compressed.
std::string PngWithData(uint32_t w, uint32_t h, std::size_t inflated) {
    const std::string zeros(inflated, '\0');
    uLongf size = compressBound(static_cast<uLong>(zeros.size()));
    std::string packed(size, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(zeros.data()),
                        static_cast<uLong>(zeros.size()), 9),
              Z_OK);
    packed.resize(size);
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", Be32(w) + Be32(h) + std::string("\x08\x06\x00\x00\x00", 5)) +
           Chunk("IDAT", packed) + Chunk("IEND", "");
}

// Pictures whose chunks lie about their sizes: the decoder would size its buffers from the lie.
TEST(ImageCodec, RefusesChunksThatClaimMoreThanThePictureHolds) {
    // A 1x2 picture found by fuzzing: after its data a chunk claims a length of about 1.2 GB, which
    // made the decoder ask for 2 GiB.
    static const unsigned char kFound[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01,
        0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x14, 0x49, 0x44, 0x41,
        0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x08, 0x1b, 0x18, 0xc0, 0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a,
        0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x00, 0x00, 0x14, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0};
    const std::string found(reinterpret_cast<const char*>(kFound), sizeof kFound);
    // One row of a 2048-wide RGBA picture is 8193 bytes; its data inflating to 64 MiB is a bomb.
    const std::size_t row = 2048 * 4 + 1;
    const struct {
        const char* what;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"the fuzzer's find", found, "more than the picture has left"},
        {"data inflating past its size", PngWithData(2048, 1, 64u << 20), "inflates to more than the 8193 bytes"},
        {"one byte too many", PngWithData(2048, 1, row + 1), "inflates to more than"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(gm::ImageCodec::Decode(c.bytes, {}, error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    const auto exact = gm::ImageCodec::Decode(PngWithData(2048, 1, row), {}, error);
    ASSERT_TRUE(exact) << "data of exactly its size is a picture: " << error;
    EXPECT_EQ(exact->width, 2048);
    // Interlaced pictures keep their own passes' rows; the bound counts them.
    // 8x8 RGBA: passes of 1x1, 1x1, 2x1, 2x2, 4x2, 4x4 and 8x4 pixels, each row with a filter byte.
    EXPECT_EQ(gm::PngCheck::RawBytes(8, 8, 6, 8, true), 5u + 5u + 9u + 18u + 34u + 68u + 132u);
    EXPECT_EQ(gm::PngCheck::RawBytes(8, 8, 6, 8, false), 33u * 8);
    EXPECT_EQ(gm::PngCheck::RawBytes(8, 8, 6, 4, false), 0u) << "RGBA has no 4-bit depth";
}

// Pictures the fuzzer found, kept among its seeds: each is refused with a reason, and none stops the
// process (a damaged JPEG Huffman table made the packaged decoder assert).
TEST(ImageCodec, TheFuzzersFindsAreRefused) {
    const std::filesystem::path seeds = std::filesystem::path(gm::build::SourceContent()).parent_path() / "fuzz/corpus/image";
    for (const char* name : {"jpeg-bad-huffman.jpg", "png-chunk-claims-1gb.png"}) {
        std::ifstream in(seeds / name, std::ios::binary);
        ASSERT_TRUE(in) << name;
        std::stringstream bytes;
        bytes << in.rdbuf();
        std::string error;
        EXPECT_FALSE(gm::ImageCodec::Decode(bytes.str(), {}, error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

TEST(ImageCodec, EncodesTheScreenAsRgb) {
    gm::RgbImage image;
    image.width = 2;
    image.height = 2;
    image.rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    std::string png, error;
    ASSERT_TRUE(gm::ImageCodec::EncodePng(image, png, error)) << error;
    const auto back = gm::ImageCodec::Decode(png, {}, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(std::vector<uint8_t>(back->rgba.begin(), back->rgba.begin() + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
    image.rgb.resize(5);
    EXPECT_FALSE(gm::ImageCodec::EncodePng(image, png, error));
}
