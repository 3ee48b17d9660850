// The player's key and pad bindings: what may be bound, clashes refused, the saved ones read back,
// and bad saved ones put right.
#include <gtest/gtest.h>

#include "engine/platform/Bindings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/EngineGlobals.h"
#include "support/LogCapture.h"

namespace gm::test {
namespace {

class BindingsTest : public EngineTest {
protected:
    BindingsTest() { Bindings::ResetToDefaults(); }
    ~BindingsTest() override { Bindings::ResetToDefaults(); }
};

TEST_F(BindingsTest, ABindingIsRefusedWhenReservedOrTakenAndSavedWhenTaken) {
    const struct {
        BindDevice device;
        BindAction action;
        const char* name;
        const char* refusal;  // nullptr: bound
    } cases[] = {
        {BindDevice::Keyboard, BindAction::Dash, "J", nullptr},
        {BindDevice::Keyboard, BindAction::Pause, "j", "j is taken by Dash"},  // letters match in any case
        {BindDevice::Keyboard, BindAction::Up, "S", "S is taken by Down"},
        {BindDevice::Keyboard, BindAction::Dash, "Escape", "Escape cannot be bound"},
        {BindDevice::Keyboard, BindAction::Dash, "Return", "Return cannot be bound"},
        {BindDevice::Keyboard, BindAction::Left, "Left", "Left cannot be bound"},  // the arrows stay the arrows
        {BindDevice::Keyboard, BindAction::Dash, "", "that key cannot be bound"},
        {BindDevice::Pad, BindAction::Dash, "x", nullptr},
        {BindDevice::Pad, BindAction::Pause, "x", "x is taken by Dash"},
        {BindDevice::Pad, BindAction::Pause, "b", "b cannot be bound"},  // B goes back
        {BindDevice::Pad, BindAction::Up, "y", "y cannot be bound"},     // the pad moves with its stick
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string refusal;
        EXPECT_EQ(Bindings::Set(c.device, c.action, c.name, refusal), c.refusal == nullptr);
        if (c.refusal) {
            EXPECT_EQ(refusal, c.refusal);
        }
    }
    EXPECT_EQ(Bindings::Key(BindAction::Dash), "J");
    EXPECT_EQ(Bindings::Key(BindAction::Pause), "P") << "a refusal changes nothing";
    EXPECT_EQ(PlayerPrefs::GetString("KeyDash"), "J");
    EXPECT_EQ(PlayerPrefs::GetString("PadDash"), "x");

    Bindings::ResetToDefaults();
    EXPECT_EQ(Bindings::Key(BindAction::Dash), "Space");
    EXPECT_EQ(Bindings::PadButton(BindAction::Dash), "a");
    EXPECT_FALSE(PlayerPrefs::HasKey("KeyDash"));
}

TEST_F(BindingsTest, SavedBindingsComeBackAndBadOnesAreLoggedAndPutRight) {
    // Up moved to Space and Dash to J: read in any order, neither clashes.
    PlayerPrefs::SetString("KeyUp", "Space");
    PlayerPrefs::SetString("KeyDash", "J");
    PlayerPrefs::SetString("PadPause", "y");
    Bindings::Load();
    EXPECT_EQ(Bindings::Key(BindAction::Up), "Space");
    EXPECT_EQ(Bindings::Key(BindAction::Dash), "J");
    EXPECT_EQ(Bindings::PadButton(BindAction::Pause), "y");

    LogCapture log;
    PlayerPrefs::SetString("KeyPause", "Escape");  // reserved
    PlayerPrefs::SetString("PadDash", "y");        // the pause's button: the pad's bindings clash
    Bindings::Load();
    EXPECT_EQ(Bindings::Key(BindAction::Pause), "P");
    EXPECT_FALSE(PlayerPrefs::HasKey("KeyPause"));
    EXPECT_EQ(Bindings::Key(BindAction::Dash), "J") << "the keyboard's other bindings stand";
    EXPECT_EQ(Bindings::PadButton(BindAction::Dash), "a");
    EXPECT_EQ(Bindings::PadButton(BindAction::Pause), "start");
    EXPECT_FALSE(PlayerPrefs::HasKey("PadPause"));
    EXPECT_EQ(log.CountContaining("saved binding"), 2);
}

} // namespace
} // namespace gm::test
