#include <gtest/gtest.h>

#include <stb_image_write.h>

#include "engine/visual/ImageCodec.h"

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
        {"cut off after the header", Png(64, 64).substr(0, 40), "cannot be decoded"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(gm::ImageCodec::Decode(c.bytes, {}, error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    EXPECT_TRUE(gm::ImageCodec::Decode(Png(2048, 2), {}, error)) << "the limit itself is allowed: " << error;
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
