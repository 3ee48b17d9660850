/*
 * Puts up a card that offers a game update. Update watches a shared revision number; when it
 * changes, the stored update is loaded and, if due, marked as shown and put on the card. The card
 * holds the game's time until Hide or the component's destruction gives it back.
 */
#include "ui/UpdatePrompt.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/DeviceLayer.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/GameUpdateInfo.h"

namespace gunman {

GM_REGISTER_COMPONENT(UpdatePrompt)

namespace {

// The label draws one line per "\n": the remote text is broken at spaces to fit the card, counting
// letters rather than bytes, and cut with "..." past the last line.
std::string Wrapped(const std::string& text, size_t perLine, size_t maxLines) {
    auto letters = [](std::string_view s) {
        size_t n = 0;
        // In UTF-8 every byte of a letter after its first has the form 10xxxxxx; those are
        // skipped, so a two-byte letter counts once.
        for (unsigned char c : s) n += (c & 0xC0) != 0x80;
        return n;
    };
    std::string out, line;
    size_t lines = 1;
    size_t start = 0;
    // At start == size the word is empty and skipped, which covers empty text and a trailing
    // space; after the last word start is size + 1 and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        start = end + 1;
        if (word.empty()) continue;
        // The 1 is the joining space. At 26 per line, 20 letters and a word of 5 just fit, while a
        // word of 6 wraps. A word longer than a line is not split.
        if (!line.empty() && letters(line) + 1 + letters(word) > perLine) {
            if (lines == maxLines) return out + line + "...";
            out += line + "\n";
            line.clear();
            ++lines;
        }
        line += (line.empty() ? "" : " ") + word;
    }
    return out + line;
}

} // namespace

void UpdatePrompt::Describe(gm::Fields& f) {
    f.Field("panel", panel).Field("txtTitle", txtTitle).Field("txtDescription", txtDescription);
    f.Field("btnUpdate", btnUpdate).Field("btnLater", btnLater);
}

void UpdatePrompt::Awake() {
    // A clock set before Awake is kept.
    if (!nowMinutes) nowMinutes = &GameUpdateInfo::NowMinutes;
    if (gm::Button* b = btnUpdate.Get()) b->onClick.Add(this, [this] { OnUpdate(); });
    if (gm::Button* b = btnLater.Get()) b->onClick.Add(this, [this] { Hide(); });
    if (gm::GameObject* p = panel.Get()) p->SetActive(false);
}

bool UpdatePrompt::isShowing() const {
    const gm::GameObject* p = panel.Get();
    return p && p->activeSelf();
}

void UpdatePrompt::Update() {
    // The stored update is looked at when the level starts and again whenever a fetch stores one.
    if (seenRevision_ == GameUpdateInfo::revision) return;
    // Noted before the checks below, so an update that is not yet due, or that arrives while the
    // card is up, is not looked at again until the revision next changes.
    seenRevision_ = GameUpdateInfo::revision;
    if (isShowing()) return;
    const GameUpdateInfo info = GameUpdateInfo::Load();
    const std::int64_t now = nowMinutes();
    if (!info.Due(now)) return;
    info.MarkShown(now);
    Show(info);
}

void UpdatePrompt::Show(const GameUpdateInfo& info) {
    gm::GameObject* p = panel.Get();
    if (!p) {
        gm::Log::Warning("UpdatePrompt: panel == Null");
        return;
    }
    // Kept for OnUpdate, which loads the stored update afresh: whether the card may close follows
    // the update it was shown for.
    forced_ = info.Forced();
    // An empty remote text leaves the card's own.
    if (gm::Text* t = txtTitle.Get(); t && !info.title.empty()) t->text = Wrapped(info.title, 26, 2);
    if (gm::Text* t = txtDescription.Get(); t && !info.des.empty()) t->text = Wrapped(info.des, 34, 4);
    if (gm::Button* later = btnLater.Get()) later->gameObject()->SetActive(!forced_);
    p->SetActive(true);
    // Guards against a second hold, since Hide releases only one.
    if (!paused_) {
        paused_ = true;
        gm::Time::HoldPause();
    }
    gm::Log::Infof("mysdk: update prompt version={} status={}", info.version, info.status);
}

void UpdatePrompt::Hide() {
    if (gm::GameObject* p = panel.Get()) p->SetActive(false);
    if (paused_) {
        paused_ = false;
        gm::Time::ReleasePause();
    }
}

void UpdatePrompt::OnUpdate() {
    const GameUpdateInfo info = GameUpdateInfo::Load();
    gm::DeviceLayer& device = gm::DeviceLayer::Current();
    if (!info.link.empty()) {
        device.OpenUrl(info.link);
    } else {
        device.OpenStorePage(gm::Settings::Current().packageName);
    }
    // A required update stays up: the game cannot go on without it.
    if (!forced_) Hide();
}

void UpdatePrompt::OnDestroy() {
    if (paused_) gm::Time::ReleasePause();
    paused_ = false;
}

} // namespace gunman
