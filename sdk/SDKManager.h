#pragma once
// Counts application launches ("mem_gl_count_play"), once per run when the first manager starts.
#include <string>

#include "engine/core/Component.h"
#include "sdk/PersistentInstance.h"

namespace qelta::sdk {

class SDKManager : public gm::Component, public PersistentInstance<SDKManager> {
public:
    static inline const std::string KEY_COUNT_PLAY = "mem_gl_count_play";
    static inline int globalCountPlay = 0;

    void Awake() override;

    // The image cache's id of a URL: its UTF-8 bytes in standard Base64 with every "/" removed, and
    // the file it is kept in under the data directory.
    static std::string createIdImgFromUrl(const std::string& url);
    static std::string getPathFromIdImg(const std::string& idimg);
};

} // namespace qelta::sdk
