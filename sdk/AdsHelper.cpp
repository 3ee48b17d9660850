/*
 * Decides whether an advert may be loaded or shown and which network serves it. Adapters join
 * through AddAdapter, and Order turns a stored step list plus a rotation into the sequence to try.
 * The limits come from the stored ObjectAdsCf record, reloaded at each use, so a record chosen by
 * configWithRegion counts from the next request. Daily allowances and totals live in PlayerPrefs,
 * while the request count, the last show times and the rotations are members. TrackShow wraps the
 * callback of a show to keep onScreen_ right.
 */
#include "sdk/AdsHelper.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/AdDiagnostics.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/DeviceLayer.h"
#include "engine/prefs/PlayerPrefs.h"
#include "sdk/AdjustHelper.h"
#include "sdk/AnalyticCommonParam.h"
#include "sdk/FIRhelper.h"
#include "sdk/GameHelper.h"

namespace gunman {

GM_REGISTER_COMPONENT(AdsHelper)

using gm::PlayerPrefs;

namespace {

// A load asked of several networks answers its callback once: the first success, or a failure once
// every network has failed.
AdCallBack FirstAnswer(const AdCallBack& cb, size_t networks) {
    // Without a callback the networks get an empty one, so they must test it before calling.
    if (!cb) return nullptr;
    struct Pending {
        AdCallBack cb;
        size_t left;
    };
    // The networks hold copies of the returned function; the shared state makes them count down
    // together.
    auto pending = std::make_shared<Pending>(Pending{cb, networks});
    return [pending](AD_State state) {
        // With three networks, the answers fail, OK, fail tell the caller OK at the second and
        // ignore the third; three failures tell it AD_LOAD_FAIL at the third, when left reaches 0.
        if (!pending->cb) return;
        if (state == AD_State::AD_LOAD_OK) {
            AdCallBack once = std::move(pending->cb);
            pending->cb = nullptr;
            once(state);
        } else if (state == AD_State::AD_LOAD_FAIL && --pending->left == 0) {
            AdCallBack once = std::move(pending->cb);
            pending->cb = nullptr;
            once(state);
        }
    };
}

} // namespace

void AdsHelper::Awake() {
    if (!ClaimInstance(*this)) return;
    // A clock or calendar set beforehand is kept. The default clock is unscaled time in
    // milliseconds, so slowing or pausing game time does not stretch the gap between adverts.
    if (!nowMs) nowMs = [] { return gm::Time::unscaledTime() * 1000.0; };
    if (!today) today = &AdsHelper::LocalDate;
    gm::Ref<AdsHelper> self(this);
    gm::AdDiagnostics::SetFacade([self] {
        AdsHelper* ads = self.Get();
        return ads ? ads->describeState() : std::vector<std::string>{};
    });
}

void AdsHelper::OnDestroy() {
    // An object that did not win the instance must not unhook the winner's diagnostics when it is
    // destroyed.
    if (IsInstance(*this)) gm::AdDiagnostics::SetFacade(nullptr);
}

void AdsHelper::Describe(gm::Fields& f) { f.Field("isReloadAfterClose", isReloadAfterClose); }

void AdsHelper::Start() {
    if (!IsInstance(*this)) return;
    StartCoroutine(PreloadAfterStart());
}

gm::Routine AdsHelper::PreloadAfterStart() {
    gm::WaitForSeconds wait{1.0f};
    co_await wait;
    // Nobody waits for these loads, hence the null callbacks. The level falls back to 1 when none
    // is stored, and the request count is not checked.
    loadFull4ThisTurn(false, PlayerPrefs::GetInt(KEY_PLAY_LEVEL, 1), false, nullptr);
    loadGift4ThisTurn(nullptr);
}

std::string AdsHelper::LocalDate() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // The date takes ten characters and the terminator, which fits in 16.
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

bool AdsHelper::networkOn() const { return gm::AdNetwork::Current() != nullptr; }

void AdsHelper::clearRegions() { regionTable_.clear(); }

// A known code has its record replaced in place, so a code occurs once in the table and the last
// record added for it counts.
void AdsHelper::addRegion(const std::string& code, const ObjectAdsCf& record) {
    for (auto& [have, cf] : regionTable_)
        if (have == code) {
            cf = record;
            return;
        }
    regionTable_.emplace_back(code, record);
}

// Picks the record for the player's country, else the one named "default", and stores it as the
// current one. With neither, the stored record and the rotations stay as they are; an empty table
// does so without a warning.
void AdsHelper::configWithRegion() {
    const GameHelper* game = GameHelper::Instance();
    const std::string country = game ? game->countryCode : std::string();
    auto find = [this](const std::string& code) -> const std::pair<std::string, ObjectAdsCf>* {
        for (const auto& entry : regionTable_)
            if (entry.first == code) return &entry;
        return nullptr;
    };
    const auto* chosen = country.empty() ? nullptr : find(country);
    if (chosen) {
        gm::Log::Info("ads helper cf ads=" + country);
    } else if ((chosen = find("default"))) {
        gm::Log::Info("ads helper cf2 ads=default");
    } else {
        if (!regionTable_.empty())
            gm::Log::Warningf("mysdk: no advert record for country \"{}\" and none \"default\"; the stored one stays",
                              country);
        return;
    }
    // This refers into regionTable_, so the table must not be changed before the function is done
    // with cf.
    const ObjectAdsCf& cf = chosen->second;
    cf.Store();
    chosenRegion_ = chosen->first;
    // A value of -1 leaves the device's app-open advert settings alone. Otherwise the type comes
    // from the record, then from the stored preference, then from GameHelper, and is 1 if there is
    // no GameHelper.
    if (cf.openAdShowAt != -1) {
        const int type = cf.openAdType.value_or(
            gm::PlayerPrefs::GetInt(GameHelper::KEY_CF_OPEN_TYPE, game ? game->openAdType : 1));
        gm::DeviceLayer::Current().ConfigAppOpenAd({type, cf.openAdShowAt, cf.openAdShowFirstOpen, cf.openAdDeltime});
    }
    // The network lists are read from the stored orders at each use; the rotation starts over.
    rotationFull_ = 0;
    rotationGift_ = 0;
}

void AdsHelper::AddAdapter(AdsBase& adapter) {
    adapters_.emplace_back(&adapter);
    gm::Log::Infof("mysdk: ads helper network {} = {}", adapters_.size() - 1, adapter.getname());
}

// Leaves out adapters that are gone or switched off. Order's step numbers index this filtered
// list, so with three networks and the middle one off, step 1 means the third.
std::vector<AdsBase*> AdsHelper::adapters() const {
    std::vector<AdsBase*> live;
    for (const auto& a : adapters_)
        if (AdsBase* adapter = a.Get(); adapter && adapter->isuse) live.push_back(adapter);
    return live;
}

std::vector<AdsBase*> AdsHelper::Order(const std::string& stepKey, size_t rotation) const {
    const std::vector<AdsBase*> all = adapters();
    std::vector<AdsBase*> listed;
    const std::vector<int> steps = ObjectAdsCf::ParseSteps(PlayerPrefs::GetString(stepKey, ""));
    // An empty step list means every usable network in the order it joined.
    if (steps.empty()) {
        listed = all;
    } else {
        // The cast turns a negative step into a huge number, so it ends in the warning like one
        // that is too large. A step listed twice is tried twice.
        for (int step : steps)
            if (static_cast<size_t>(step) < all.size())
                listed.push_back(all[static_cast<size_t>(step)]);
            else
                gm::Log::Warningf("mysdk: {} names network {}, which this game does not have", stepKey, step);
    }
    std::vector<AdsBase*> order;
    // Starts at the rotation and wraps around: with A, B, C and a rotation of 4, 4 % 3 = 1 gives
    // B, C, A. An empty list skips the loop, so there is no division by zero.
    for (size_t i = 0; i < listed.size(); ++i) order.push_back(listed[(rotation + i) % listed.size()]);
    return order;
}

void AdsHelper::CheckDailyReset() {
    const std::string date = today ? today() : LocalDate();
    // Compares for equality, so a date that moves backwards refills the allowances just as a new
    // day does.
    if (PlayerPrefs::GetString(KEY_ADS_DAY, "") == date) return;
    const ObjectAdsCf cf = ObjectAdsCf::Load();
    // The totals are copied at the first check of the day. A record stored later that day does not
    // change what is left until the next refill.
    PlayerPrefs::SetInt(KEY_FULL_LEFT, cf.fullTotalOfday);
    PlayerPrefs::SetInt(KEY_GIFT_LEFT, cf.giftTotalOfday);
    PlayerPrefs::SetString(KEY_ADS_DAY, date);
    gm::Log::Infof("mysdk: ads helper new day {}: {} interstitials, {} rewarded", date, cf.fullTotalOfday,
                   cf.giftTotalOfday);
}

int AdsHelper::fullLeftToday() {
    // The check comes before the read, so yesterday's remainder is not returned for today.
    CheckDailyReset();
    return PlayerPrefs::GetInt(KEY_FULL_LEFT, ObjectAdsCf::Load().fullTotalOfday);
}

int AdsHelper::giftLeftToday() {
    CheckDailyReset();
    return PlayerPrefs::GetInt(KEY_GIFT_LEFT, ObjectAdsCf::Load().giftTotalOfday);
}

bool AdsHelper::Since(double lastMs, int minMs) const {
    // A negative last time means nothing has been shown yet and passes. The limit itself passes
    // too: with a last show at 1000 and a gap of 30000, the first allowed time is 31000.
    return lastMs < 0 || (nowMs ? nowMs() : 0) - lastMs >= minMs;
}

void AdsHelper::loadGift4ThisTurn(AdCallBack cb) {
    if (!networkOn()) {
        loadGift(cb);
        return;
    }
    // With the allowance used up this returns without calling cb, so a caller cannot count on an
    // answer.
    if (giftLeftToday() <= 0) return;
    loadGift(cb);
}

void AdsHelper::loadFull4ThisTurn(bool isSplash, int level, bool ischecknumover, AdCallBack cb) {
    if (!networkOn()) {
        loadFull(isSplash, cb);
        return;
    }
    const ObjectAdsCf cf = ObjectAdsCf::Load();
    // The extra one stands for the show request still to come, which showFull will count. If three
    // are needed, a count of 1 gives 2 and is too early, while a count of 2 gives 3 and loads in
    // time for that show.
    const bool counted = isSplash || !ischecknumover || countFullRequest_ + 1 >= cf.NeededRequests(level);
    // A splash advert skips the request count and the start level, but not the daily allowance.
    if (!counted || (!isSplash && level < cf.fullLevelStart) || fullLeftToday() <= 0) {
        if (cb) cb(AD_State::AD_LOAD_FAIL);
        return;
    }
    loadFull(isSplash, cb);
}

AdCallBack AdsHelper::TrackShow(AdCallBack cb) {
    // Set before the network is asked, so that a callback arriving during the call can clear it;
    // setting it afterwards would undo that.
    onScreen_ = true;
    // The number ties the callback to its own show: a late AD_CLOSE from show 5 finds show_ at 6
    // and leaves the newer advert's flag alone.
    const long long show = ++show_;
    gm::Ref<AdsHelper> self(this);
    return [self, show, cb = std::move(cb)](AD_State state) {
        // The caller hears the state before the flag is cleared, so asking for another advert from
        // inside an AD_CLOSE callback is still refused.
        if (cb) cb(state);
        AdsHelper* ads = self.Get();
        if (ads && ads->show_ == show && (state == AD_State::AD_CLOSE || state == AD_State::AD_SHOW_FAIL))
            ads->onScreen_ = false;
    };
}

bool AdsHelper::showFull(bool isSplash, int level, bool ischecknumover, AdCallBack cb) {
    gm::Log::Infof("ads helper showFull issplash={}, lv={}", isSplash, level);
    if (onScreen_) {
        // Asking the network now would fail the show and, worse, take the callback of the one up.
        gm::Log::Info("mysdk: an advert is on screen; no interstitial is asked for");
        return false;
    }
    cbFull_ = nullptr;
    if (!networkOn()) {
        loadFull(isSplash, nullptr);
        return false;
    }
    const ObjectAdsCf cf = ObjectAdsCf::Load();
    if (!isSplash && ischecknumover) {
        // Requests count even when a later rule turns them down. If three are needed, the first
        // two stop here and the third goes on; the count returns to 0 after a show, so when the
        // third cannot show, the fourth may try at once.
        ++countFullRequest_;
        if (countFullRequest_ < cf.NeededRequests(level)) return false;
    }
    if (!isSplash) {
        if (level < cf.fullLevelStart || fullLeftToday() <= 0) return false;
        // Too soon after the last one: nothing is shown, but the networks are asked to load for a
        // later request.
        if (!Since(lastFullMs_, cf.fullDeltatime)) {
            loadFull(false, nullptr);
            return false;
        }
    }
    FIRhelper::logEvent("show_ads_full_call");
    if (isSplash) FIRhelper::logEvent("show_ads_full_open_call");
    cbFull_ = cb;
    const std::vector<AdsBase*> order = Order(ObjectAdsCf::KEY_STEP_FULL, rotationFull_);
    for (size_t i = 0; i < order.size(); ++i) {
        AdsBase* adapter = order[i];
        if (!adapter->showFull(isSplash, TrackShow(cb))) {
            // A network that refuses need not call its callback, as AdsDisabled does not, so the
            // flag TrackShow set is taken back here.
            onScreen_ = false;
            continue;
        }
        // Moves past the network that served. From rotation 1 the order is B, C, A; if C serves, i
        // is 1 and the rotation becomes 3, so the next order starts with A.
        rotationFull_ += i + 1;
        FIRhelper::logEvent(isSplash ? "show_ads_full_open" : "show_ads_full");
        FIRhelper::logEvent("show_ads_full_" + std::to_string(adapter->adsType));
        countFullRequest_ = 0;
        // Reading the remainder again runs the day check first, so a show just after midnight is
        // taken from the new day's allowance.
        PlayerPrefs::SetInt(KEY_FULL_LEFT, std::max(0, fullLeftToday() - 1));
        const int shown = PlayerPrefs::GetInt(KEY_FULL_SHOWN, 0) + 1;
        PlayerPrefs::SetInt(KEY_FULL_SHOWN, shown);
        AnalyticCommonParam::Instance().countShowAdsFull = shown;
        AdjustHelper::LogEvent(static_cast<int>(AdjustEventName::Show_ads), {});
        // The gap runs from the moment a network accepts the show, not from the advert's close.
        lastFullMs_ = nowMs ? nowMs() : 0;
        return true;
    }
    cbFull_ = nullptr;
    loadFull(isSplash, nullptr);
    return false;
}

// Returns 0 when a network took the show, -1 when a rule refused it (an advert on screen, the
// daily allowance or the gap), and -2 when no network is on or none could show. Unlike showFull it
// has no level or request count to pass.
int AdsHelper::showGift(AdCallBack cb) {
    if (!networkOn()) {
        loadGift(nullptr);
        return -2;
    }
    if (onScreen_) {
        gm::Log::Info("mysdk: an advert is on screen; no rewarded advert is asked for");
        return -1;
    }
    if (giftLeftToday() <= 0) return -1;
    if (!Since(lastGiftMs_, ObjectAdsCf::Load().giftDeltatime)) {
        loadGift(nullptr);
        return -1;
    }
    FIRhelper::logEvent("show_ads_reward_call");
    cbGift_ = cb;
    const std::vector<AdsBase*> order = Order(ObjectAdsCf::KEY_STEP_GIFT, rotationGift_);
    for (size_t i = 0; i < order.size(); ++i) {
        AdsBase* adapter = order[i];
        if (!adapter->showGift(TrackShow(cb))) {
            onScreen_ = false;
            continue;
        }
        rotationGift_ += i + 1;
        FIRhelper::logEvent("show_ads_reward");
        FIRhelper::logEvent("show_ads_reward_" + std::to_string(adapter->adsType));
        PlayerPrefs::SetInt(KEY_GIFT_LEFT, std::max(0, giftLeftToday() - 1));
        const int shown = PlayerPrefs::GetInt(KEY_GIFT_SHOWN, 0) + 1;
        PlayerPrefs::SetInt(KEY_GIFT_SHOWN, shown);
        AnalyticCommonParam::Instance().countShowAdsGift = shown;
        AdjustHelper::LogEvent(static_cast<int>(AdjustEventName::Watch_ads), {});
        lastGiftMs_ = nowMs ? nowMs() : 0;
        return 0;
    }
    cbGift_ = nullptr;
    // No network had one ready to show, so a load is started for the next try.
    loadGift(nullptr);
    return -2;
}

void AdsHelper::showBanner(int type, int location) {
    gm::Log::Infof("ads helper showBanner type={}, location={} ({})", type, location, location == 0 ? "top" : "bottom");
    if (!networkOn()) return;
    // The rotation is 0, so banners start from the first listed network, and the first that
    // accepts ends the search. If none does, the caller is not told.
    for (AdsBase* adapter : Order(ObjectAdsCf::KEY_STEP_BANNER, 0))
        if (adapter->showBanner(type, location, nullptr)) return;
}

void AdsHelper::loadFull(bool isSplash, const AdCallBack& cb) {
    const std::vector<AdsBase*> order = networkOn() ? Order(ObjectAdsCf::KEY_STEP_FULL, rotationFull_) : std::vector<AdsBase*>{};
    if (order.empty()) {
        if (cb) cb(AD_State::AD_LOAD_FAIL);
        return;
    }
    // The networks are all asked to load, not just the first, which gives the show methods others
    // to fall back on. FirstAnswer needs the number of networks asked to know when the last
    // failure is in.
    const AdCallBack answer = FirstAnswer(cb, order.size());
    for (AdsBase* adapter : order) adapter->loadFull(isSplash, answer);
}

void AdsHelper::loadGift(const AdCallBack& cb) {
    const std::vector<AdsBase*> order = networkOn() ? Order(ObjectAdsCf::KEY_STEP_GIFT, rotationGift_) : std::vector<AdsBase*>{};
    if (order.empty()) {
        if (cb) cb(AD_State::AD_LOAD_FAIL);
        return;
    }
    const AdCallBack answer = FirstAnswer(cb, order.size());
    for (AdsBase* adapter : order) adapter->loadGift(answer);
}

// Reading the allowances runs the day check, so asking for this text can itself refill them and
// write to PlayerPrefs.
std::vector<std::string> AdsHelper::describeState() {
    std::vector<std::string> lines;
    const ObjectAdsCf cf = ObjectAdsCf::Load();
    lines.push_back(fmt::format("interstitial requests {} (level start {}, {} a show by default)", countFullRequest_,
                                cf.fullLevelStart, cf.fullDefaultNumover));
    lines.push_back(fmt::format("left today: {} interstitials of {}, {} rewarded of {} ({})", fullLeftToday(),
                                cf.fullTotalOfday, giftLeftToday(), cf.giftTotalOfday,
                                PlayerPrefs::GetString(KEY_ADS_DAY, "")));
    lines.push_back(fmt::format("shown in all: {} interstitials, {} rewarded", PlayerPrefs::GetInt(KEY_FULL_SHOWN, 0),
                                PlayerPrefs::GetInt(KEY_GIFT_SHOWN, 0)));
    const double now = nowMs ? nowMs() : 0;
    // Times are in milliseconds: a last show at 30000 read at 90000 gives "60 s ago", and a
    // negative one gives "never".
    auto ago = [now](double last) { return last < 0 ? std::string("never") : fmt::format("{:.0f} s ago", (now - last) / 1000); };
    lines.push_back(fmt::format("last interstitial {}, last rewarded {}", ago(lastFullMs_), ago(lastGiftMs_)));
    for (AdsBase* adapter : adapters()) lines.push_back(adapter->getname() + ": " + adapter->describeState());
    return lines;
}

} // namespace gunman
