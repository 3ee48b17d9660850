#pragma once
// Counts application launches ("mem_gl_count_play"), once per run when the first manager starts, and
// offers a screenshot, image downloads and the local image cache under the data folder.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/visual/ImageCodec.h"
#include "sdk/PersistentInstance.h"
#include "engine/routine/Behaviour.h"

namespace gunman {

class SDKManager : public gm::Behaviour, public PersistentInstance<SDKManager> {
public:
    using ScreenshotCallback = std::function<void(const gm::RgbImage&)>;
    using IdCallback = std::function<void(const std::string&)>;

    static inline const std::string KEY_COUNT_PLAY = "mem_gl_count_play";
    static inline int globalCountPlay = 0;
    // An id is kept only while "image_" + id + ".dat" fits a file name.
    static constexpr std::size_t kMaxIdLength = 255 - 10;

    void Awake() override;

    // The screen as it is at the end of this frame, handed to cb then (black without a renderer).
    void Screenshot(ScreenshotCallback cb);
    // Shows the picture at url on img, its pivot at the corner; errors are only logged.
    static void DownloadImage(gm::Ref<gm::Image> img, const std::string& url);
    // Downloads the picture, keeps it in the cache and hands its id to cbload; errors are only logged.
    static void DownloadImageWithCB(const std::string& url, IdCallback cbload);

    // The cache. Reads and writes the disk: not for the frame thread (the image loader calls them on
    // its worker).
    static bool checkTextureInLocal(const std::string& textureId);
    // The cached picture, or null when it is missing or unreadable (w x h is the size asked for; the
    // picture keeps its own).
    static std::shared_ptr<gm::SpritePixels> LoadTextureInLocal(const std::string& textureId, int w, int h);
    // Written as PNG through a temporary file, so a cut-off write never leaves half a picture.
    static bool SaveTextureInLocal(const gm::SpritePixels& texture, const std::string& textureId);

    // The standard Base64 of the URL's bytes. Base64 with "/" dropped can give two addresses one name,
    // and a long address a name no file system takes: such addresses are named "h_" + the SHA-256 of
    // the address in hex instead ("_" is no Base64 character, so the two kinds never meet).
    static std::string createIdImgFromUrl(const std::string& url);
    static std::string getPathFromIdImg(const std::string& idimg);

private:
    ScreenshotCallback _cb;
    gm::Routine ScreenshotAtEndOfFrame();
};

} // namespace gunman
