/*
 * Brings pictures from web addresses into the game through a cache, without reading or decoding on
 * the calling thread. loadImage looks in the cache on the worker, returns to the main thread, and
 * on a miss calls Fetch, which downloads, decodes and saves on the worker, then posts the result
 * to the main thread. Refused addresses are remembered for the run, and both entry points look
 * there before they touch the cache or the network.
 */
#include "sdk/ImageLoader.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <set>

#include "engine/core/JobThread.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/http/HttpClient.h"
#include "sdk/SDKManager.h"

namespace gunman {

namespace {

gm::JobThread& Worker() {
    static gm::JobThread worker("image loader");
    return worker;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    // The size test comes first, so equal cannot read past the end of a short s. The casts are
    // needed because tolower is undefined for negative char values.
    return s.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// Addresses whose picture was refused in this run: asked for again (every level load asks for the
// promotion's icon), they are not downloaded again. A failure that may pass (no answer, a busy
// service) is tried again.
class Refusals {
public:
    bool Has(const std::string& url) {
        std::lock_guard lock(mutex_);
        return urls_.count(url) > 0;
    }
    void Add(const std::string& url) {
        std::lock_guard lock(mutex_);
        urls_.insert(url);
    }

private:
    std::mutex mutex_;
    std::set<std::string> urls_;
};

Refusals& Refused() {
    static Refusals refused;
    return refused;
}

// The service answered, and its answer will not change by asking again.
bool Lasting(const gm::HttpResponse& response) {
    // 408 (timeout) and 429 (too many requests) are the 4xx answers that may pass, so 404 lasts
    // while 503 is tried again. The caller asks only after ok() was false, so a 2xx here is an
    // answer that still could not be used.
    const long s = response.status;
    return (s >= 400 && s < 500 && s != 408 && s != 429) || (s >= 200 && s < 300);
}

gm::Sprite SpriteOf(std::shared_ptr<const gm::SpritePixels> pixels) {
    gm::Sprite sprite;
    sprite.pixels = std::move(pixels);
    return sprite;
}

} // namespace

bool ImageLoader::IsImageUrl(std::string_view url) {
    return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

void ImageLoader::Fetch(const std::string& url, const std::string& cacheId, PixelsCallback done) {
    if (Refused().Has(url)) {
        gm::Log::Info("mysdk: image refused earlier in this run, not fetched again: " + url);
        // Posted rather than called here, so done does not run before Fetch has returned.
        gm::MainThreadQueue::Post([done = std::move(done)] { done(nullptr); });
        return;
    }
    if (!IsImageUrl(url)) {
        gm::Log::Warning("mysdk: image refused, not an http or https address: " + url);
        // Remembered as well, so the next request for it stops at the first test.
        Refused().Add(url);
        gm::MainThreadQueue::Post([done = std::move(done)] { done(nullptr); });
        return;
    }
    gm::HttpRequest request = gm::HttpRequest::Get(url);
    request.maxBodyBytes = kLimits.maxBytes;
    gm::HttpClient::Default().Send(std::move(request), [url, cacheId, done = std::move(done)](gm::HttpResponse response) mutable {
        if (!response.ok()) {
            gm::Log::Warning("mysdk: image download failed: " + url + ": " + response.error);
            if (Lasting(response)) Refused().Add(url);
            done(nullptr);
            return;
        }
        Worker().Run([url, cacheId, done = std::move(done), body = std::move(response.body)]() mutable {
            std::string error;
            std::shared_ptr<gm::SpritePixels> pixels = gm::ImageCodec::Decode(body, kLimits, error);
            bool saved = true;
            // Saved only after a successful decode, so data that is not a picture stays out of the
            // cache. A failed save is logged below, and done still gets the picture.
            if (pixels && !cacheId.empty()) saved = SDKManager::SaveTextureInLocal(*pixels, cacheId);
            gm::MainThreadQueue::Post([url, error, saved, done = std::move(done), pixels = std::move(pixels)]() mutable {
                if (!pixels) {
                    gm::Log::Warning("mysdk: image refused: " + url + ": " + error);
                    // The bytes arrived but could not be accepted as a picture, so the address is
                    // not downloaded again in this run.
                    Refused().Add(url);
                }
                else if (!saved) gm::Log::Warning("mysdk: image not cached: " + url);
                done(std::move(pixels));
            });
        });
    });
}

void ImageLoader::loadImage(const std::string& url, int w, int h, onLoadImage cb) {
    // Fetch is called here for its refusal path alone: it logs the reason and runs the empty
    // function, while cb stays uncalled. Leaving early also spares a cache read on the worker.
    if (!IsImageUrl(url) || Refused().Has(url)) {
        Fetch(url, "", [](std::shared_ptr<const gm::SpritePixels>) {});
        return;
    }
    // The id comes from the address, so the name Fetch saves under is the one a later call looks
    // for.
    const std::string id = SDKManager::createIdImgFromUrl(url);
    Worker().Run([url, id, w, h, cb = std::move(cb)]() mutable {
        std::shared_ptr<const gm::SpritePixels> cached = SDKManager::LoadTextureInLocal(id, w, h);
        // Back to the main thread before going on, because cb has to run there.
        gm::MainThreadQueue::Post([url, id, cb = std::move(cb), cached = std::move(cached)]() mutable {
            if (cached) {
                if (cb) cb(SpriteOf(std::move(cached)));
                return;
            }
            Fetch(url, id, [cb = std::move(cb)](std::shared_ptr<const gm::SpritePixels> pixels) {
                if (pixels && cb) cb(SpriteOf(std::move(pixels)));
            });
        });
    });
}

} // namespace gunman
