/*
 * Counts the launch, takes screenshots and handles downloaded pictures. A screenshot request waits
 * in one member until a routine takes it at the end of the frame. Pictures come through the image
 * loader, and the id made from a URL gives the file name under which the cache functions check,
 * read and write. The same URL must go on giving the same id, or pictures cached earlier are no
 * longer found.
 */
#include "sdk/SDKManager.h"

#include <cstdio>
#include <filesystem>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "engine/core/Sha256.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataDir.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routine/Routine.h"
#include "engine/visual/ScreenCapture.h"
#include "sdk/ImageLoader.h"

namespace gunman {

GM_REGISTER_COMPONENT(SDKManager)

void SDKManager::Awake() {
    // A later copy has to leave before the count, or loading its scene again would pass for
    // another launch.
    if (!ClaimInstance(*this)) return;
    globalCountPlay = gm::PlayerPrefs::GetInt(KEY_COUNT_PLAY, 0) + 1;
    gm::PlayerPrefs::SetInt(KEY_COUNT_PLAY, globalCountPlay);
    gm::Log::Infof("mysdk: launch {}", globalCountPlay);
}

void SDKManager::Screenshot(ScreenshotCallback cb) {
    _cb = std::move(cb);
    StartCoroutine(ScreenshotAtEndOfFrame());
}

gm::Routine SDKManager::ScreenshotAtEndOfFrame() {
    gm::WaitForEndOfFrame end;
    co_await end;
    // A later request replaced the callback: it is answered by its own routine.
    if (!_cb) co_return;
    // Emptied before the call, so cb may itself ask for the next screenshot without that request
    // being wiped afterwards.
    ScreenshotCallback cb = std::exchange(_cb, nullptr);
    const gm::RgbImage image = gm::ScreenCapture::Capture();
    cb(image);
}

void SDKManager::DownloadImage(gm::Ref<gm::Image> img, const std::string& url) {
    ImageLoader::Fetch(url, "", [img](std::shared_ptr<const gm::SpritePixels> pixels) {
        // The image can be destroyed while the download runs, which is why the reference is looked
        // up only now.
        gm::Image* image = img.Get();
        if (!image || !pixels) return;
        gm::Sprite sprite;
        sprite.pixels = std::move(pixels);
        sprite.pivot = {0, 0};
        image->sprite = sprite;
    });
}

void SDKManager::DownloadImageWithCB(const std::string& url, IdCallback cbload) {
    gm::Log::Info("mysdk: cbDownloadImageWithCB=" + url);
    const std::string id = createIdImgFromUrl(url);
    ImageLoader::Fetch(url, id, [id, cbload = std::move(cbload)](std::shared_ptr<const gm::SpritePixels> pixels) {
        // A failed download never reaches cbload, so a caller must not wait for it.
        if (!pixels) return;
        gm::Log::Info("mysdk: cbDownloadImageWithCB imgid=" + id);
        if (cbload) cbload(id);
    });
}

bool SDKManager::checkTextureInLocal(const std::string& textureId) {
    std::error_code ec;
    // With the error code, a file system error counts as "not cached" instead of throwing.
    return std::filesystem::is_regular_file(getPathFromIdImg(textureId), ec);
}

std::shared_ptr<gm::SpritePixels> SDKManager::LoadTextureInLocal(const std::string& textureId, int w, int h) {
    if (!checkTextureInLocal(textureId)) return nullptr;
    const gm::ImageLimits limits = ImageLoader::kLimits;
    std::string bytes, error;
    if (!gm::ReadBoundedFile(getPathFromIdImg(textureId), limits.maxBytes, bytes, error)) return nullptr;
    return gm::ImageCodec::Decode(bytes, limits, error);
}

bool SDKManager::SaveTextureInLocal(const gm::SpritePixels& texture, const std::string& textureId) {
    try {
        std::string png, error;
        // Both failures are thrown to the handler below, so callers only ever see false and the
        // reason is in the log.
        if (!gm::ImageCodec::EncodePng(texture, png, error)) throw std::runtime_error(error);
        gm::DataDir::Ensure(gm::DataKind::Cache);
        const std::string path = getPathFromIdImg(textureId);
        // A copy of a download: a lost one is fetched again, so it need not wait for the disk.
        if (!gm::AtomicFile::Write(path, png, error, false)) throw std::runtime_error("cannot write " + error);
        return true;
    } catch (const std::exception& e) {
        gm::Log::Warning(std::string("mysdk: ") + e.what());
        return false;
    }
}

std::string SDKManager::createIdImgFromUrl(const std::string& url) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < url.size(); i += 3) {
        // Without the casts a byte above 127 could be negative and spoil the other bits. "abc"
        // gives "YWJj".
        const unsigned v = (unsigned char)url[i] << 16 | (unsigned char)url[i + 1] << 8 | (unsigned char)url[i + 2];
        for (int s = 18; s >= 0; s -= 6) out += table[(v >> s) & 63];
    }
    // One byte left over gives two characters and "==" ("a" is "YQ=="), two give three and "="
    // ("ab" is "YWI=").
    if (const size_t rest = url.size() - i; rest > 0) {
        unsigned v = (unsigned char)url[i] << 16;
        if (rest == 2) v |= (unsigned char)url[i + 1] << 8;
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += rest == 2 ? table[(v >> 6) & 63] : '=';
        out += '=';
    }
    if (out.find('/') != std::string::npos || out.size() > kMaxIdLength || out.empty()) return "h_" + gm::Sha256Hex(url);
    return out;
}

// The fixed parts of the name are the 10 characters that kMaxIdLength takes off 255; change them
// together.
std::string SDKManager::getPathFromIdImg(const std::string& idimg) { return gm::DataDir::Path(gm::DataKind::Cache) + "/image_" + idimg + ".dat"; }

} // namespace gunman
