// Pointers reach the topmost element under them; clicks, drags by pointer id, buttons and sliders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "support/LogCapture.h"

namespace gm::test {
namespace {

// Writes down every pointer event it gets: "down 0 (x,y)", "drag 1 (x,y)", "up 0", "click 0".
class PointerLog : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler,
                   public IDragHandler {
public:
    explicit PointerLog(std::vector<std::string>& log) : log_(&log) {}
    void OnPointerDown(PointerEventData& e) override { Write("down", e, true); }
    void OnDrag(PointerEventData& e) override { Write("drag", e, true); }
    void OnPointerUp(PointerEventData& e) override { Write("up", e, false); }
    void OnPointerClick(PointerEventData& e) override { Write("click", e, false); }

private:
    void Write(const char* what, const PointerEventData& e, bool withPosition) {
        std::string line = gameObject()->name + " " + what + " " + std::to_string(e.pointerId);
        if (withPosition) line += " (" + std::to_string(int(e.position.x)) + "," + std::to_string(int(e.position.y)) + ")";
        log_->push_back(line);
    }
    std::vector<std::string>* log_;
};

class PointerTest : public UiTest {
protected:
    PointerLog* Logged(Image* image) { return image->gameObject()->AddComponent<PointerLog>(log); }
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

TEST_F(PointerTest, AClickLandsOnTheTopmostButtonOnly) {
    // Two overlapping buttons; the later sibling draws on top.
    Image* under = Picture("Under", {0, 0}, {200, 200});
    Image* over = Picture("Over", {50, 0}, {200, 200});
    int underClicks = 0, overClicks = 0;
    auto* a = under->gameObject()->AddComponent<Button>();
    auto* b = over->gameObject()->AddComponent<Button>();
    a->onClick.Add(a, [&] { ++underClicks; });
    b->onClick.Add(b, [&] { ++overClicks; });

    input().Click({260, 480});  // inside both
    input().Click({180, 480});  // only inside Under
    Tick();
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(underClicks, 1);

    // A canvas of a higher sorting order covers the first one wherever they overlap.
    GameObject* popup = scene.CreateObject("Popup");
    popup->AddComponent<Canvas>()->sortingOrder = 5;
    Image* cover = Picture("Cover", {-100, 0}, {200, 200}, popup);
    input().Click({180, 480});
    Tick();
    EXPECT_EQ(underClicks, 1);
    // ...and a graphic that does not catch pointers lets them through.
    cover->raycastTarget = false;
    input().Click({180, 480});
    Tick();
    EXPECT_EQ(underClicks, 2);
}

TEST_F(PointerTest, ALabelOnAButtonPassesThePressToTheButton) {
    Image* face = Picture("Button", {0, 0}, {200, 80});
    auto* button = face->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add(button, [&] { ++clicks; });
    RectTransform* caption = Node("Caption", {0, 0}, {180, 60}, face->gameObject());
    caption->gameObject()->AddComponent<Text>()->text = "CONTINUE";

    input().PointerDown(0, {270, 480});
    Tick();
    EXPECT_TRUE(button->pressed());
    EXPECT_EQ(button->tint(), button->pressedColor);
    input().PointerUp(0, {275, 485});
    Tick();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->pressed());
}

TEST_F(PointerTest, DownAndUpOnDifferentElementsIsNoClick) {
    PointerLog* left = Logged(Picture("Left", {-100, 0}, {100, 100}));
    Logged(Picture("Right", {100, 0}, {100, 100}));
    (void)left;
    input().PointerDown(0, {170, 480});
    input().PointerMove(0, {370, 480});
    input().PointerUp(0, {370, 480});
    Tick();
    // The drag and the up go to where the press began; the right one hears nothing.
    EXPECT_EQ(Take(), (Lines{"Left down 0 (170,480)", "Left drag 0 (370,480)", "Left up 0"}));
}

TEST_F(PointerTest, DragsFollowEachPointerIdToWhereItWentDown) {
    Logged(Picture("Stick", {-135, -240}, {270, 480}));  // the bottom-left quarter
    Logged(Picture("Fire", {135, -240}, {270, 480}));    // the bottom-right quarter

    input().PointerDown(3, {100, 100});
    input().PointerDown(7, {400, 100});
    input().PointerMove(3, {130, 160});
    input().PointerMove(7, {400, 100});  // no movement: no drag
    input().PointerMove(7, {300, 120});  // over the stick now, still the fire button's drag
    input().PointerUp(3, {130, 160});
    Tick();
    EXPECT_EQ(Take(), (Lines{"Stick down 3 (100,100)", "Fire down 7 (400,100)", "Stick drag 3 (130,160)", "Fire drag 7 (300,120)",
                             "Stick up 3", "Stick click 3"}));
    EXPECT_TRUE(input().IsPointerDown(7));
    EXPECT_FALSE(input().IsPointerDown(3));

    // Moves of a pointer that is not down, and ups without a down, reach nobody.
    input().PointerMove(3, {120, 150});
    input().PointerUp(9, {120, 150});
    Tick();
    EXPECT_TRUE(Take().empty());
}

TEST_F(PointerTest, HiddenOrDestroyedElementsGetNothingMore) {
    Image* pad = Picture("Pad", {0, 0}, {300, 300});
    Logged(pad);
    input().PointerDown(0, {270, 480});
    Tick();
    pad->gameObject()->SetActive(false);
    input().PointerMove(0, {280, 480});
    input().PointerUp(0, {280, 480});
    Tick();
    EXPECT_EQ(Take(), (Lines{"Pad down 0 (270,480)"}));

    // An inactive node is not hit at all, so the press falls to what lies under it.
    Image* back = Picture("Back", {0, 0}, {400, 400});
    back->transform().SetAsFirstSibling();
    Logged(back);
    input().Click({270, 480});
    Tick();
    EXPECT_EQ(Take(), (Lines{"Back down 0 (270,480)", "Back up 0", "Back click 0"}));

    // Destroyed between down and up.
    input().PointerDown(0, {270, 480});
    Tick();
    scene.Destroy(back->gameObject());
    Tick();
    input().PointerUp(0, {270, 480});
    Tick();
    EXPECT_EQ(Take(), (Lines{"Back down 0 (270,480)"}));
}

TEST_F(PointerTest, ButtonListenersOfADestroyedOwnerAreSkipped) {
    auto* button = Picture("Button", {0, 0}, {100, 100})->gameObject()->AddComponent<Button>();
    GameObject* hud = scene.CreateObject("Hud");
    GameObject* shop = scene.CreateObject("Shop");
    std::vector<std::string> heard;
    button->onClick.Add(hud, [&] { heard.push_back("hud"); });
    button->onClick.Add(shop, [&] { heard.push_back("shop"); });
    scene.Destroy(hud);
    Tick();
    input().Click({270, 480});
    Tick();
    EXPECT_EQ(heard, (Lines{"shop"}));

    // A button that is not interactable takes presses but raises nothing and never looks pressed.
    button->interactable = false;
    input().PointerDown(0, {270, 480});
    Tick();
    EXPECT_FALSE(button->pressed());
    EXPECT_EQ(button->tint(), button->disabledColor);
    input().PointerUp(0, {270, 480});
    Tick();
    EXPECT_EQ(heard.size(), 1u);
}

// A panel that wires its button when it first comes alive, as the end screens do.
class WiresInStart : public Component {
public:
    Button* button = nullptr;
    int clicks = 0;
    void Start() override { button->onClick.Add(this, [this] { ++clicks; }); }
};

TEST_F(PointerTest, AButtonShownAfterTheFramesStartsIsWiredBeforeTheNextTapArrives) {
    Image* face = Picture("Panel", {0, 0}, {200, 80});
    GameObject* panel = face->gameObject();
    auto* wiring = panel->AddComponent<WiresInStart>();
    wiring->button = panel->AddComponent<Button>();
    panel->SetActive(false);
    Tick();
    // Shown late in a frame (by a routine, after the frame's first-activation steps): a finger that
    // taps it in the very next frame reaches a wired button.
    panel->SetActive(true);
    input().Click({270, 480});
    Tick();
    EXPECT_EQ(wiring->clicks, 1);
}

TEST_F(PointerTest, AHandlerThatFailsIsLoggedAndTheOthersStillRun) {
    class Throws : public Component, public IPointerDownHandler {
    public:
        void OnPointerDown(PointerEventData&) override { throw std::runtime_error("boom"); }
    };
    Image* pad = Picture("Pad", {0, 0}, {100, 100});
    pad->gameObject()->AddComponent<Throws>();
    Logged(pad);
    LogCapture logs;
    input().PointerDown(0, {270, 480});
    Tick();
    EXPECT_TRUE(logs.Contains("boom"));
    EXPECT_EQ(Take(), (Lines{"Pad down 0 (270,480)"}));
}

TEST_F(UiTest, FillAmountStaysWithinZeroAndOne) {
    Image* bar = Picture("Fill", {0, 0}, {100, 10});
    const std::pair<float, float> cases[] = {{0.4f, 0.4f}, {1.5f, 1}, {-2, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (auto [in, out] : cases) {
        bar->SetFillAmount(in);
        EXPECT_EQ(bar->fillAmount(), out) << in;
    }
}

TEST_F(UiTest, ASliderClampsItsValueMovesItsFillAndFollowsADrag) {
    RectTransform* area = Node("Slider", {0, 0}, {200, 20});
    area->gameObject()->AddComponent<Image>();
    RectTransform* fill = Node("Fill", {0, 0}, {0, 0}, area->gameObject());
    auto* slider = area->gameObject()->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->maxValue = 10;
    std::vector<float> changes;
    slider->onValueChanged.Add(slider, [&](float v) { changes.push_back(v); });

    slider->SetValue(4);
    EXPECT_TRUE(SameRect(fill->ScreenRect(), Rect(170, 470, 80, 20)));
    slider->SetValue(25);
    slider->SetValue(12);  // still the maximum: no change to report
    EXPECT_EQ(slider->value(), 10);
    slider->SetValueWithoutNotify(-3);
    EXPECT_EQ(slider->value(), 0);
    EXPECT_EQ(changes, (std::vector<float>{4, 10}));

    input().PointerDown(0, {220, 480});  // a quarter along
    input().PointerMove(0, {320, 480});  // three quarters
    Tick();
    EXPECT_NEAR(slider->value(), 7.5f, 1e-4f);
    EXPECT_NEAR(changes.at(2), 2.5f, 1e-4f);
}

} // namespace
} // namespace gm::test
