/*
 * Turns the state of the simulated advert network into pixels and turns presses back into calls on
 * it. Awake keeps one presenter for the run and has Build create the canvas nodes, hidden; from
 * then on Update polls the network's screen() and banner() each frame and copies the result into
 * those nodes. The buttons change nothing here: they tell the network, and the advert leaves the
 * display when a later poll reports it down. Pausing follows the same poll through PauseGame, so
 * the game's time and sound depend on Update or OnDestroy running to be let go.
 */
#include "engine/platform/AdPresenter.h"

#include "engine/core/Log.h"

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace gm {

GM_REGISTER_COMPONENT(AdPresenter)

namespace {

// The run's single presenter. Awake fills it and OnDestroy empties it; being a static inside a
// function, it is built at the first call rather than at program start.
Ref<AdPresenter>& Live() {
    static Ref<AdPresenter> live;
    return live;
}

// Makes a child of `parent` and hands the object back through `out`, which must not be null. Equal
// anchors pin a box of `size` to one point; the advert screen passes {0,0} to {1,1} with a zero
// size to fill its parent.
RectTransform* Node(GameObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 size, Vec2 at,
                    GameObject** out) {
    GameObject* node = parent.scene().CreateObject(name, &parent.transform());
    auto* rect = node->AddComponent<RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->sizeDelta = size;
    rect->anchoredPosition = at;
    *out = node;
    return rect;
}

Text* Label(GameObject& parent, const char* name, Vec2 anchor, Vec2 size, int fontSize, const Color& color) {
    GameObject* node = nullptr;
    Node(parent, name, anchor, anchor, size, {0, 0}, &node);
    auto* text = node->AddComponent<Text>();
    text->fontSize = fontSize;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = color;
    // A caption lies over the button or card it names, so it must not take the touch meant for
    // that.
    text->raycastTarget = false;
    return text;
}

Button* MakeButton(GameObject& parent, const char* name, const char* caption, Vec2 anchor, Vec2 size, const Color& color) {
    GameObject* node = nullptr;
    Node(parent, name, anchor, anchor, size, {0, 0}, &node);
    node->AddComponent<Image>()->color = color;
    auto* button = node->AddComponent<Button>();
    Text* text = Label(*node, "Caption", {0.5f, 0.5f}, size, 56, Color::White());
    text->text = caption;
    return button;
}

// The small yellow "Ad" tag every advert carries in a corner.
void AdLabel(GameObject& parent, Vec2 anchor) {
    GameObject* node = nullptr;
    Node(parent, "AdLabel", anchor, anchor, {84, 56}, {0, 0}, &node);
    auto* tag = node->AddComponent<Image>();
    tag->color = Color{1, 0.85f, 0.2f, 1};
    tag->raycastTarget = false;
    Label(*node, "Caption", {0.5f, 0.5f}, {84, 56}, 40, Color{0.1f, 0.1f, 0.1f, 1})->text = "Ad";
}

} // namespace

void AdPresenter::HouseAdvert::Describe(Fields& f) { f.Field("headline", headline).Field("line", line); }

void AdPresenter::Describe(Fields& f) { f.Field("houseAdverts", houseAdverts); }

AdPresenter* AdPresenter::Instance() { return Live().Get(); }

Button* AdPresenter::closeButton() const { return close_.Get(); }

Button* AdPresenter::leaveButton() const { return leave_.Get(); }

void AdPresenter::Awake() {
    // A second presenter, say from a scene loaded again, removes its own object and returns before
    // Build, so the first one keeps its canvas and any pause it holds.
    if (AdPresenter* live = Live().Get(); live && live != this) {
        scene().Destroy(gameObject());
        return;
    }
    Live() = Ref<AdPresenter>(this);
    scene().DontDestroyOnLoad(*gameObject());
    Build();
}

void AdPresenter::OnDestroy() {
    // A duplicate that Awake turned away also ends up here; it must neither release the live
    // presenter's pause nor clear the reference to it.
    if (Live().Get() == this) {
        PauseGame(false);
        Live() = nullptr;
    }
}

// Runs once, from Awake. The nodes are kept as Refs and tested at each use, so Update skips one
// that is gone.
void AdPresenter::Build() {
    GameObject& root = *gameObject();
    Canvas* canvas = root.GetComponent<Canvas>();
    if (!canvas) canvas = root.AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = kSortingOrder;
    canvas->referenceResolution = {1080, 1920};
    canvas->matchWidthOrHeight = 1;
    canvas->expand = true;

    GameObject* screen = nullptr;
    Node(root, "AdvertScreen", {0, 0}, {1, 1}, {0, 0}, {0, 0}, &screen);
    // The screen swallows every touch: nothing under an advert can be pressed.
    screen->AddComponent<Image>()->color = Color{0.08f, 0.09f, 0.16f, 1};
    GameObject* card = nullptr;
    Node(*screen, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 700}, {0, 150}, &card);
    card->AddComponent<Image>()->color = Color{0.95f, 0.72f, 0.15f, 1};
    // Tapping the advert itself is a click on it, as on a phone.
    card->AddComponent<Button>()->onClick.Add(this, [] {
        if (SimulatedAdNetwork* network = SimulatedAdNetwork::Installed()) network->ClickByViewer();
    });
    title_ = Label(*card, "Title", {0.5f, 0.62f}, {860, 200}, 88, Color{0.1f, 0.1f, 0.1f, 1});
    // Holds the creative's second line of text, not anything about the network.
    network_ = Label(*card, "Line", {0.5f, 0.3f}, {860, 160}, 52, Color{0.1f, 0.1f, 0.1f, 1});
    AdLabel(*card, {0.08f, 0.93f});
    countdown_ = Label(*screen, "Countdown", {0.5f, 0.3f}, {800, 120}, 72, Color::White());
    close_ = MakeButton(*screen, "Close", "CLOSE", {0.5f, 0.17f}, {520, 150}, Color{0.2f, 0.6f, 0.25f, 1});
    leave_ = MakeButton(*screen, "Leave", "CLOSE - NO REWARD", {0.5f, 0.08f}, {720, 120}, Color{0.55f, 0.2f, 0.2f, 1});
    // The network is looked up at the press, not captured, because the installed one may have
    // changed or gone since Build.
    if (Button* b = close_.Get()) b->onClick.Add(this, [] {
        if (SimulatedAdNetwork* network = SimulatedAdNetwork::Installed()) network->CloseByViewer();
    });
    // The keys and the pad reach the close button too: Enter or Escape closes once it shows.
    auto* scope = screen->AddComponent<FocusScope>();
    if (Button* b = close_.Get()) scope->defaultButton = scope->cancelButton = b->gameObject();
    // The card is a Button too; if it could take the focus, Enter might count as a click on the
    // advert instead of closing it.
    scope->unfocusable.emplace_back(card);
    // Makes the same call as the close button. Whether the reward is lost is for the network to
    // settle, not for this class.
    if (Button* b = leave_.Get()) b->onClick.Add(this, [] {
        if (SimulatedAdNetwork* network = SimulatedAdNetwork::Installed()) network->CloseByViewer();
    });
    screen_ = screen;
    screen->SetActive(false);

    GameObject* banner = nullptr;
    Node(root, "Banner", {0, 1}, {1, 1}, {0, 150}, {0, -75}, &banner);
    banner->AddComponent<Image>()->color = Color{0.15f, 0.45f, 0.85f, 1};
    bannerText_ = Label(*banner, "Text", {0.5f, 0.68f}, {900, 70}, 46, Color::White());
    bannerLine_ = Label(*banner, "Line", {0.5f, 0.28f}, {900, 60}, 34, Color{0.85f, 0.9f, 1, 1});
    AdLabel(*banner, {0.05f, 0.5f});
    banner_ = banner;
    banner->SetActive(false);
}

// Acts only on a change. Update calls it each frame, so without the first test an advert up for
// 300 frames would take 300 holds on the game's time and give back one.
void AdPresenter::PauseGame(bool pause) {
    if (pause == pausedGame_) return;
    pausedGame_ = pause;
    if (pause) {
        // Read before the sound is paused below. A game that was already silent then stays silent
        // after the advert, where a plain SetPause(false) would start its sound.
        soundPausedBefore_ = AudioListener::pause();
        Time::HoldPause();
        AudioListener::SetPause(true);
    } else {
        Time::ReleasePause();
        AudioListener::SetPause(soundPausedBefore_);
    }
}

void AdPresenter::Update() {
    SimulatedAdNetwork* network = SimulatedAdNetwork::Installed();
    // With no network installed a default-built Screen takes its place, and the rest of the frame
    // runs through the same steps.
    const SimulatedAdNetwork::Screen shown = network ? network->screen() : SimulatedAdNetwork::Screen{};
    PauseGame(shown.up);
    if (GameObject* screen = screen_.Get()) screen->SetActive(shown.up);
    // Moves on only in the frame a screen comes up. With three creatives the index goes 0, 1, 2,
    // 0, so the first screen shows the second entry; the empty test also keeps the modulo from
    // dividing by zero. The banner reads the same index and changes along with it.
    if (shown.up && !wasUp_ && !houseAdverts.empty()) creative_ = (creative_ + 1) % houseAdverts.size();
    wasUp_ = shown.up;
    // Cleared while no screen is up, so that the next advert logs its own line when it can be
    // closed.
    if (!shown.up) couldClose_ = false;
    const HouseAdvert creative = houseAdverts.empty() ? HouseAdvert{"ADVERT", ""} : houseAdverts[creative_];
    if (shown.up) {
        const bool rewarded = shown.kind == AdKind::Rewarded;
        if (Text* t = title_.Get()) t->text = creative.headline;
        if (Text* t = network_.Get()) t->text = creative.line;
        // Rounding up makes 2.1 seconds left read "3", and keeps "0" off the display while any
        // time remains.
        if (Text* t = countdown_.Get())
            t->text = shown.canClose ? (rewarded ? "REWARD EARNED" : "")
                                     : std::to_string(static_cast<int>(std::ceil(shown.remaining)));
        if (Button* b = close_.Get()) b->gameObject()->SetActive(shown.canClose);
        if (shown.canClose && !couldClose_) Log::Infof("Advert: the {} advert can be closed", rewarded ? "rewarded" : "full-screen");
        couldClose_ = shown.canClose;
        if (Button* b = leave_.Get()) b->gameObject()->SetActive(shown.earlyClose);
    }
    const SimulatedAdNetwork::Banner strip = network ? network->banner() : SimulatedAdNetwork::Banner{};
    if (GameObject* banner = banner_.Get()) {
        // A full-screen advert covers the banner too.
        banner->SetActive(strip.visible && !shown.up);
        if (auto* rect = banner->GetComponent<RectTransform>()) {
            rect->SetAnchors({0, strip.top ? 1.0f : 0.0f}, {1, strip.top ? 1.0f : 0.0f});
            // Half of the strip's height of 150, inwards from the edge it is anchored to: down
            // from the top, up from the bottom.
            rect->anchoredPosition = {0, strip.top ? -75.0f : 75.0f};
        }
        if (Text* t = bannerText_.Get()) t->text = creative.headline;
        if (Text* t = bannerLine_.Get()) t->text = creative.line;
    }
}

} // namespace gm
