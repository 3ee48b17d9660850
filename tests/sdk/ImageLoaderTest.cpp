// Icons fetched from outside addresses: what is refused, what is cached, and what the cache files
// are named.

#include <atomic>
#include <filesystem>
#include <fstream>

#include "engine/platform/DataDir.h"
#include "engine/ui/Screen.h"
#include "engine/visual/ImageCodec.h"
#include "sdk/FacadeTestFixture.h"
#include "sdk/ImageLoader.h"
#include "sdk/SDKManager.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

using namespace gunman;

namespace {

// Feeds ImageLoader and SDKManager good, broken and oversized pictures from a local server and
// watches what reaches the cache directory. This helper makes the valid PNGs; the fixture's route
// picks a reply by file name and counts requests, which is how the tests tell a download from a
// cache hit. Load turns the callback interface into a blocking call by stepping frames. The
// cache-name tests need no server, and the last test covers the screenshot.
std::string Png(int w, int h) {
    gm::SpritePixels p;
    p.width = w;
    p.height = h;
    p.rgba.assign(static_cast<size_t>(w) * h * 4, 200);
    std::string png, error;
    EXPECT_TRUE(gm::ImageCodec::EncodePng(p, png, error)) << error;
    return png;
}

class ImageLoaderTest : public FacadeTest {
protected:
    void SetUp() override {
        FacadeTest::SetUp();
        gm::DataDir::Set(dir_.Path().string());
        server_.Get("/(.*)", [this](const gm::test::ServedRequest& req, gm::test::ServedReply& res) {
            // Atomic because the handler runs outside the thread that reads and resets the count.
            ++requests_;
            const std::string name = req.matches[1];
            if (name == "icon.png") res.Set(Png(4, 4), "image/png");
            else if (name == "notpng.png") res.Set("<html>moved</html>", "image/png");
            else if (name == "huge.png") res.Set(Png(2, 2) + std::string(5u << 20, '\0'), "image/png");
            else if (name == "wide.png") res.Set(Png(2049, 1), "image/png");
            else if (name == "busy.png") res.status = 503;
            else res.status = 404;
        });
        ASSERT_TRUE(server_.Start());
    }
    void TearDown() override {
        server_.Stop();
        gm::DataDir::Set("");
        FacadeTest::TearDown();
    }

    std::string Url(const std::string& name) const { return server_.Url("/" + name); }

    // Loads and waits for the answer: the sprite's pixels, or null once the failure's line is logged.
    std::shared_ptr<const gm::SpritePixels> Load(const std::string& url) {
        // Shared with the callback, so an answer that comes after the wait has timed out still
        // writes to live memory and not to a finished stack frame.
        auto got = std::make_shared<std::shared_ptr<const gm::SpritePixels>>();
        auto called = std::make_shared<bool>(false);
        ImageLoader::loadImage(url, 100, 100, [got, called](const gm::Sprite& s) {
            *got = s.pixels;
            *called = true;
        });
        // A failure is noticed only by its log line, so a line left over from an earlier load
        // would end the wait at once; clear the log before loading something that may fail. A
        // timeout also returns null.
        TickUntil([&] { return *called || log_.Contains("mysdk: image"); });
        return *got;
    }

    gm::test::TempDir dir_{"gunman-images"};
    gm::test::LoopbackServer server_;
    std::atomic<int> requests_{0};
};

} // namespace

TEST_F(ImageLoaderTest, RefusesWhatIsNotAPictureWithinTheLimitsAndDoesNotAskAgain) {
    const struct {
        std::string url;
        const char* line;
        int requests;        // by the first load
        int requestsAgain;   // by the second (the next level load)
    } cases[] = {
        {Url("notpng.png"), "not a PNG or JPEG picture", 1, 0},
        {Url("huge.png"), "larger than 4194304 bytes", 1, 0},
        {Url("wide.png"), "2049x1, larger than 2048x2048", 1, 0},
        {Url("missing.png"), "image download failed", 1, 0},
        {Url("busy.png"), "image download failed", 1, 1},  // the service may be back later
        {"file:///etc/hostname", "not an http or https address: file:///etc/hostname", 0, 0},
        {"ftp://127.0.0.1/icon.png", "not an http or https address", 0, 0},
    };
    for (const auto& c : cases) {
        log_.Clear();
        // Each load is counted from zero, so the two expectations of a row are independent of each
        // other.
        requests_ = 0;
        EXPECT_FALSE(Load(c.url)) << c.url;
        EXPECT_TRUE(log_.Contains(c.line)) << c.url;
        EXPECT_EQ(requests_, c.requests) << c.url;
        // A refused picture must not leave a cache file, or the next load would take it for a good
        // one.
        EXPECT_FALSE(SDKManager::checkTextureInLocal(SDKManager::createIdImgFromUrl(c.url))) << c.url;
        log_.Clear();
        requests_ = 0;
        EXPECT_FALSE(Load(c.url)) << c.url;
        // Refusals and a 404 are remembered, so the second load sends nothing; the 503 is the one
        // reply that is asked for again.
        EXPECT_EQ(requests_, c.requestsAgain) << c.url;
    }
}

TEST_F(ImageLoaderTest, KeepsThePictureAndReadsItBackFromTheCache) {
    const std::string url = Url("icon.png");
    const auto first = Load(url);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width, 4);
    EXPECT_EQ(requests_, 1);
    const std::string id = SDKManager::createIdImgFromUrl(url);
    ASSERT_TRUE(SDKManager::checkTextureInLocal(id));
    EXPECT_EQ(SDKManager::getPathFromIdImg(id), dir_.File("image_" + id + ".dat"));

    const auto second = Load(url);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->rgba, first->rgba);
    EXPECT_EQ(requests_, 1) << "the second load comes from the cache";

    // A damaged cache file is fetched again and replaced.
    std::ofstream(SDKManager::getPathFromIdImg(id), std::ios::trunc) << "garbage";
    ASSERT_TRUE(Load(url));
    EXPECT_EQ(requests_, 2);
    EXPECT_TRUE(SDKManager::LoadTextureInLocal(id, 100, 100));
}

TEST_F(ImageLoaderTest, DownloadsWithTheManagersServices) {
    std::string id;
    // The callback writes to a local by reference, so the test waits for it before going on.
    SDKManager::DownloadImageWithCB(Url("icon.png"), [&](const std::string& got) { id = got; });
    ASSERT_TRUE(TickUntil([&] { return !id.empty(); }));
    EXPECT_EQ(id, SDKManager::createIdImgFromUrl(Url("icon.png")));
    EXPECT_TRUE(log_.HasLine("mysdk: cbDownloadImageWithCB imgid=" + id));
    EXPECT_TRUE(SDKManager::checkTextureInLocal(id));

    gm::GameObject* node = scene_->CreateObject("Icon");
    gm::Image* image = node->AddComponent<gm::Image>();
    SDKManager::DownloadImage(gm::Ref<gm::Image>(image), Url("icon.png"));
    // The picture is set on a later frame, through the reference given to the image component.
    ASSERT_TRUE(TickUntil([&] { return image->sprite.pixels != nullptr; }));
    EXPECT_EQ(image->sprite.pivot, gm::Vec2(0, 0));
}

TEST(ImageCacheNames, AreStableFitAFileNameAndNeverShareAFile) {
    // The plain form: the address in Base64.
    EXPECT_EQ(SDKManager::createIdImgFromUrl("http://h/icon.png"), "aHR0cDovL2gvaWNvbi5wbmc=");
    EXPECT_EQ(SDKManager::createIdImgFromUrl("http://h/icon.png"), SDKManager::createIdImgFromUrl("http://h/icon.png"));

    // Dropping the "/" of their Base64 would give these two one file.
    const std::string a = "http://h/ab?xyz", b = "http://h/ao\xc8xyz";
    const std::string idA = SDKManager::createIdImgFromUrl(a), idB = SDKManager::createIdImgFromUrl(b);
    EXPECT_NE(idA, idB);
    EXPECT_EQ(idA.substr(0, 2), "h_");
    // The "h_" prefix and 64 characters of hash. Standard Base64 has no underscore, so a hashed
    // name cannot equal a plain one.
    EXPECT_EQ(idA.size(), 66u);

    // A long address is hashed too, so the file name stays within 255 bytes.
    const std::string longUrl = "https://cdn.example.com/" + std::string(400, 'a') + ".png";
    const std::string idLong = SDKManager::createIdImgFromUrl(longUrl);
    EXPECT_EQ(idLong.substr(0, 2), "h_");
    EXPECT_LE(("image_" + idLong + ".dat").size(), 255u);
    EXPECT_NE(idLong, SDKManager::createIdImgFromUrl(longUrl + "x"));
    // The longest address kept in Base64 still fits.
    const std::string edge(SDKManager::kMaxIdLength / 4 * 3, 'a');
    EXPECT_EQ(SDKManager::createIdImgFromUrl(edge).size(), SDKManager::kMaxIdLength - SDKManager::kMaxIdLength % 4);
}

TEST_F(ImageLoaderTest, AScreenshotWithoutARendererIsBlackAtTheScreensSize) {
    SDKManager* manager = Create<SDKManager>("SDKManager");
    gm::RgbImage shot;
    bool called = false;
    manager->Screenshot([&](const gm::RgbImage& image) {
        shot = image;
        called = true;
    });
    EXPECT_FALSE(called) << "taken at the end of the frame, not inside the call";
    Tick();
    ASSERT_TRUE(called);
    EXPECT_EQ(shot.width, gm::Screen::width());
    EXPECT_EQ(shot.height, gm::Screen::height());
    // Three bytes per pixel, with no alpha and no padding between rows.
    ASSERT_EQ(shot.rgb.size(), static_cast<size_t>(shot.width) * shot.height * 3);
    // As many zeros as there are bytes means that each byte is zero, so the whole picture is
    // black.
    EXPECT_EQ(std::count(shot.rgb.begin(), shot.rgb.end(), 0), static_cast<long>(shot.rgb.size()));
}
