#pragma once
// What the game asks of the device: language and country, a device id and an advertising id (each
// made once and kept in the preference store), and opening store pages in the desktop's browser.
// The country and advertising id arrive asynchronously, as on a phone: the answer is made on the
// layer's worker thread and handed to the main thread through MainThreadQueue, never inside the call.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/JobThread.h"

namespace gm {

class DeviceLayer {
public:
    using TextCallback = std::function<void(const std::string&)>;

    DeviceLayer();
    // Stops the worker after its current job; requests not yet started are dropped. Answers already
    // posted still arrive (they hold no reference to the layer).
    ~DeviceLayer();
    DeviceLayer(const DeviceLayer&) = delete;
    DeviceLayer& operator=(const DeviceLayer&) = delete;

    // The run's device layer, made on first use.
    static DeviceLayer& Current();

    // From the locale; see Locale.
    std::string LanguageCode() const;
    // Main thread. Made on the first call of the installation and read back ever after.
    std::string DeviceId();
    // The locale's country, delivered at a later queue drain. Answers arrive in request order.
    void RequestCountryCode(TextCallback onCountry);
    // Made once per installation and kept; delivered at a later queue drain.
    void RequestAdvertisingId(TextCallback onId);

    // "com.example.game": two or more dot-separated parts, each a letter followed by letters,
    // digits or underscores.
    static bool IsValidPackageName(std::string_view name);
    static std::string StorePageUrl(std::string_view packageName);
    // Opens the store page of a package; a missing or malformed name is logged and opens nothing.
    bool OpenStorePage(std::string_view packageName);
    // Hands an https URL to xdg-open (run directly with an argument vector, never through a shell).
    // Anything else is refused with a log line. True when xdg-open was started.
    bool OpenUrl(const std::string& url);
    static bool IsOpenableUrl(std::string_view url);

    // The device's own app-open advert, as the remote configuration sets it up: its kind, when it
    // shows, whether it shows at the first opening, and the seconds between two of them. A desktop
    // has no such advert; the layer keeps the setting and logs it.
    struct AppOpenAdConfig {
        int type = 0;
        int showAt = -1;
        int showAtFirstOpen = 0;
        int deltaTime = 30;
    };
    void ConfigAppOpenAd(const AppOpenAdConfig& config);
    AppOpenAdConfig AppOpenAd() const;

    // Headless and test runs switch this off so that nothing pops up on the machine.
    void SetExternalOpenAllowed(bool allowed);
    bool ExternalOpenAllowed() const;

    static constexpr const char* kDeviceIdKey = "gm_device_id";
    static constexpr const char* kAdvertisingIdKey = "gm_advertising_id";

private:
    void Enqueue(std::function<void()> job);

    mutable std::mutex mutex_;
    bool externalOpenAllowed_ = true;
    AppOpenAdConfig appOpenAd_;
    JobThread worker_{"device layer"};
};

} // namespace gm
