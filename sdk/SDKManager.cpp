#include "sdk/SDKManager.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDir.h"
#include "engine/prefs/PlayerPrefs.h"

namespace qelta::sdk {

GM_REGISTER_COMPONENT(SDKManager)

void SDKManager::Awake() {
    if (!ClaimInstance(*this)) return;
    globalCountPlay = gm::PlayerPrefs::GetInt(KEY_COUNT_PLAY, 0) + 1;
    gm::PlayerPrefs::SetInt(KEY_COUNT_PLAY, globalCountPlay);
    gm::Log::Infof("mysdk: launch {}", globalCountPlay);
}

std::string SDKManager::createIdImgFromUrl(const std::string& url) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < url.size(); i += 3) {
        const unsigned v = (unsigned char)url[i] << 16 | (unsigned char)url[i + 1] << 8 | (unsigned char)url[i + 2];
        for (int s = 18; s >= 0; s -= 6) out += table[(v >> s) & 63];
    }
    if (const size_t rest = url.size() - i; rest > 0) {
        unsigned v = (unsigned char)url[i] << 16;
        if (rest == 2) v |= (unsigned char)url[i + 1] << 8;
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += rest == 2 ? table[(v >> 6) & 63] : '=';
        out += '=';
    }
    std::erase(out, '/');
    return out;
}

std::string SDKManager::getPathFromIdImg(const std::string& idimg) { return gm::DataDir::Path() + "/image_" + idimg + ".dat"; }

} // namespace qelta::sdk
