// The keys' focus on panels: which button it starts on, where the arrows take it, what Return and
// Escape press, what a cover or a hidden face leaves out of reach, and play keeping its keys.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "UiFixture.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"

namespace gm::test {
namespace {

// A panel of five buttons in a cross (Centre, Up, Down, Left, Right) and one far off to the right,
// a little lower than Right (Far).
class FocusTest : public UiTest {
protected:
    FocusTest() {
        panel = Picture("Panel", {0, 0}, {540, 960})->gameObject();
        scope = panel->AddComponent<FocusScope>();
        for (auto [name, at] : std::map<std::string, Vec2>{
                 {"Centre", {0, 0}}, {"Up", {0, 200}}, {"Down", {0, -200}}, {"Left", {-200, 0}}, {"Right", {120, 0}}, {"Far", {240, -40}}}) {
            Button* b = Picture(name, at, {80, 60}, panel)->gameObject()->AddComponent<Button>();
            b->onClick.Add([this, name = name] { clicks += name + " "; });
            buttons[name] = b;
        }
        Input::SetLastDevice(InputDevice::Keyboard);
        input();  // the event system exists from the first frame, as the window's input makes it
    }
    std::string Focus() {
        GameObject* o = input().focused();
        return o ? o->name : "-";
    }
    // The panel's first frames: the canvas lays it out, then the focus lands.
    void Open() { Tick(2); }
    // A key, and a frame for the tap it may make to land.
    void Key(KeyCode key) {
        Input::PressKey(key);
        Tick(2);
    }

    GameObject* panel = nullptr;
    FocusScope* scope = nullptr;
    std::map<std::string, Button*> buttons;
    std::string clicks;
};

TEST_F(FocusTest, StartsOnTheDefaultAndTheArrowsGoToTheNearestAhead) {
    scope->defaultButton = buttons["Centre"]->gameObject();
    Open();
    EXPECT_EQ(Focus(), "Centre");
    EXPECT_TRUE(input().focusShown()) << "the keys were used last";
    const struct {
        KeyCode key;
        const char* to;
    } steps[] = {{KeyCode::Up, "Up"},       {KeyCode::Up, "Up"} /* nothing further: stays */,
                 {KeyCode::Down, "Centre"}, {KeyCode::Right, "Right"} /* the near one, not the far one */,
                 {KeyCode::Right, "Far"},   {KeyCode::Left, "Right"},
                 {KeyCode::Left, "Centre"}, {KeyCode::Left, "Left"}};
    for (const auto& s : steps) {
        Key(s.key);
        EXPECT_EQ(Focus(), s.to);
    }
    EXPECT_EQ(clicks, "") << "moving presses nothing";
    Key(KeyCode::Return);
    Key(KeyCode::Space);
    EXPECT_EQ(clicks, "Left Left ");
}

TEST_F(FocusTest, WithNoDefaultTheTopOneAndEscapePressesTheCancelButton) {
    scope->cancelButton = buttons["Down"]->gameObject();
    Open();
    EXPECT_EQ(Focus(), "Up");
    Key(KeyCode::Escape);
    EXPECT_EQ(clicks, "Down ");
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape)) << "the panel used the key up";
    scope->cancelButton = {};
    Key(KeyCode::Escape);
    EXPECT_EQ(clicks, "Down ") << "no cancel button: nothing";
}

TEST_F(FocusTest, OutOfReachButtonsAreSkippedAndAVanishedFocusMovesToTheNearest) {
    scope->defaultButton = buttons["Centre"]->gameObject();
    Open();
    buttons["Up"]->interactable = false;
    // A cover over Left: a finger could not press it.
    Picture("Cover", {-200, 0}, {120, 120}, panel);
    Key(KeyCode::Up);
    EXPECT_EQ(Focus(), "Centre") << "a button that cannot be pressed is no stop";
    Key(KeyCode::Left);
    EXPECT_EQ(Focus(), "Centre");
    buttons["Centre"]->gameObject()->SetActive(false);
    Tick();
    EXPECT_EQ(Focus(), "Right") << "the nearest one left";
}

TEST_F(FocusTest, ThePointerHidesTheFocusAndTheFirstKeyAfterOnlyShowsIt) {
    scope->defaultButton = buttons["Centre"]->gameObject();
    Input::SetLastDevice(InputDevice::Pointer);
    Open();
    EXPECT_FALSE(input().focusShown());
    Input::SetLastDevice(InputDevice::Keyboard);
    Key(KeyCode::Up);
    EXPECT_TRUE(input().focusShown());
    EXPECT_EQ(Focus(), "Centre") << "shown where it was, not moved";
    Key(KeyCode::Up);
    EXPECT_EQ(Focus(), "Up");
}

TEST_F(FocusTest, TheTopPanelTakesTheKeysAndWithNoneOpenPlayKeepsThem) {
    // A popup over the panel, later in the hierarchy: its own button only.
    GameObject* popup = Picture("Popup", {0, 0}, {540, 960})->gameObject();
    popup->AddComponent<FocusScope>();
    Picture("Ok", {0, -300}, {80, 60}, popup)->gameObject()->AddComponent<Button>()->onClick.Add([this] { clicks += "Ok "; });
    Open();
    EXPECT_EQ(Focus(), "Ok");
    popup->SetActive(false);
    Tick();
    EXPECT_EQ(Focus(), "Up") << "back on the panel beneath";
    panel->SetActive(false);
    Input::PressKey(KeyCode::Up);
    Input::PressKey(KeyCode::Escape);
    Tick();
    EXPECT_EQ(Focus(), "-");
    EXPECT_FALSE(input().TopFocusScope());
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape) && Input::GetKeyDown(KeyCode::Up)) << "no panel: the keys are the game's";
}

} // namespace
} // namespace gm::test
