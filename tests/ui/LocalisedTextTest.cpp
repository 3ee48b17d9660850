// The text store and its labels: the five recasing rules, the tables by language and country, and a
// label whose key no table has keeping its own text.
#include <gtest/gtest.h>

#include "engine/content/Resources.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "ui/LanguageTexts.h"
#include "ui/StateCapText.h"
#include "ui/LocalisedText.h"
#include "support/LogCapture.h"

using namespace gunman;

namespace {

// Checks recasing first as a plain function, then on labels in a scene, and last in the log of a
// starting facade. A label puts itself in the store's listTxt on its first tick, and from then on
// a Select rewrites its gm::Text at once, with no further tick. The store is one shared instance
// that outlives each test, so the label fixture picks English both before and after a test.
TEST(StateCapTextTest, EachRuleRecasesAsNamed) {
    // The two "hELLO" rows tell the first-letter rules apart: FirstCap leaves the tail alone and
    // gives "HELLO", while FirstCapOnly lowers it and gives "Hello".
    const struct {
        const char* text;
        StateCapText rule;
        const char* want;
    } cases[] = {
        {"hello world", StateCapText::None, "hello world"},
        {"hello world", StateCapText::FirstCap, "Hello world"},
        {"hELLO", StateCapText::FirstCap, "HELLO"},
        {"hELLO", StateCapText::FirstCapOnly, "Hello"},
        {"ok", StateCapText::AllCap, "OK"},
        {"Level Completed!", StateCapText::AllLow, "level completed!"},
        {"a", StateCapText::FirstCap, "A"},
        {"a", StateCapText::FirstCapOnly, "A"},
        // Letters beyond ASCII recase too: the second language's captions are capitals as well.
        {"đánh giá", StateCapText::AllCap, "ĐÁNH GIÁ"},
        {"ĐÃ CÓ", StateCapText::FirstCapOnly, "Đã có"},
        {"élan", StateCapText::FirstCap, "Élan"},
        {"x2 money", StateCapText::AllCap, "X2 MONEY"},
    };
    for (const auto& c : cases) EXPECT_EQ(ApplyCap(c.text, c.rule), c.want) << c.text << " " << int(c.rule);
    // The first-letter rules have no letter to work on here and must still return an empty string.
    for (StateCapText rule : {StateCapText::None, StateCapText::FirstCap, StateCapText::FirstCapOnly, StateCapText::AllCap,
                              StateCapText::AllLow})
        EXPECT_EQ(ApplyCap("", rule), "");
    // A broken byte sequence is shown as a replacement mark, never read past the end.
    EXPECT_EQ(ApplyCap("ab\xC3", StateCapText::AllCap), "AB\xEF\xBF\xBD");
}

class LocalisedLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The shipped tables, whatever content root an earlier test left.
        gm::Resources::SetContentRoot(gm::Resources::DefaultContentRoot());
        gm::Scene::SetActive(&scene);
        LanguageTexts::Instance().Select("en", "");
    }
    // The objects go while their scene is still the active one; the active pointer is then cleared
    // before the scene member itself is destroyed.
    void TearDown() override {
        scene.UnloadSceneObjects();
        gm::Scene::SetActive(nullptr);
        LanguageTexts::Instance().Select("en", "");
    }
    // A label showing text, with a LocalisedText for key.
    LocalisedText* Label(const std::string& text, const std::string& key, StateCapText cap = StateCapText::AllCap) {
        gm::GameObject* o = scene.CreateObject("Label");
        o->AddComponent<gm::Text>()->text = text;
        LocalisedText* t = o->AddComponent<LocalisedText>();
        // Setting the key and cap after AddComponent is early enough, because the label is not
        // written until it starts on the next tick.
        t->key = key;
        t->stateCap = cap;
        return t;
    }
    static const std::string& Shown(LocalisedText* t) { return t->gameObject()->GetComponent<gm::Text>()->text; }
    void Tick() { scene.Tick(1.0f / 60); }

    gm::Scene scene{"Game"};
};

TEST_F(LocalisedLabelTest, ALabelTakesItsTextInTheChosenLanguageAndIsRewrittenOnAReload) {
    LocalisedText* buy = Label("BUY", "buy");
    LocalisedText* hint = Label("Drag", "drag_hint", StateCapText::None);
    Tick();
    EXPECT_EQ(Shown(buy), "BUY");
    // The hint shows that the table was read: its own text was "Drag", whereas "BUY" reads the
    // same from either source.
    EXPECT_EQ(Shown(hint), "Drag to move  -  flick to dash");

    // The country does not matter when the language has a table: "vi" wins over "US".
    LanguageTexts::Instance().Select("vi", "US");
    EXPECT_EQ(LanguageTexts::Instance().languageCode, "vi");
    EXPECT_EQ(Shown(buy), "MUA");
    EXPECT_EQ(Shown(hint), "Kéo để đi  -  vuốt nhanh để lướt");

    // A language without a table: the country's language, else English.
    LanguageTexts::Instance().Select("fr", "VN");
    EXPECT_EQ(Shown(buy), "MUA");
    LanguageTexts::Instance().Select("fr", "FR");
    EXPECT_EQ(LanguageTexts::Instance().languageCode, "en");
    EXPECT_EQ(Shown(buy), "BUY");
    // A code shaped like a path is not kept as the language; the store stays on plain "en".
    LanguageTexts::Instance().Select("../en", "");
    EXPECT_EQ(LanguageTexts::Instance().languageCode, "en");
}

TEST_F(LocalisedLabelTest, ALabelWhoseKeyNoTableHasKeepsItsOwnTextRecased) {
    LocalisedText* missing = Label("Promo", "no_such_key");
    LocalisedText* unkeyed = Label("leave me", "");
    Tick();
    EXPECT_EQ(Shown(missing), "PROMO");
    // An empty key leaves the label wholly alone: its cap is AllCap, yet the text stays in lower
    // case.
    EXPECT_EQ(Shown(unkeyed), "leave me");
    EXPECT_FALSE(unkeyed->setText());
    LanguageTexts::Instance().Select("vi", "");
    EXPECT_EQ(Shown(missing), "PROMO") << "its own text, not the text it was last given";
    // A key passed in is looked up in the language now chosen, so a label whose own key fails can
    // still show "MUA".
    EXPECT_TRUE(missing->setText("buy"));
    EXPECT_EQ(Shown(missing), "MUA");

    // No label on the node: nothing to write.
    LocalisedText* bare = scene.CreateObject("Bare")->AddComponent<LocalisedText>();
    EXPECT_FALSE(bare->setText("buy"));
}

TEST_F(LocalisedLabelTest, LabelsRegisterInTheOrderTheyStartAndLeaveWhenDestroyed) {
    auto& list = LanguageTexts::Instance().listTxt;
    LocalisedText* a = Label("a", "buy");
    LocalisedText* b = Label("b", "owned");
    LocalisedText* lateAwake = Label("c", "close");
    lateAwake->setOnStart = false;
    Tick();
    // Positions are counted from the end, so entries already in the list do no harm. The sizes are
    // unsigned, and n - 3 would wrap round with fewer than three entries.
    ASSERT_GE(list.size(), 3u);
    const size_t n = list.size();
    EXPECT_EQ(list[n - 3].Get(), a);
    EXPECT_EQ(list[n - 2].Get(), b);
    EXPECT_EQ(list[n - 1].Get(), lateAwake);
    EXPECT_EQ(Shown(lateAwake), "c") << "setOnStart off: not written at start";
    EXPECT_TRUE(a->isView);

    gm::test::LogCapture log;
    scene.Destroy(a->gameObject());
    Tick();
    EXPECT_EQ(list.size(), n - 1);
    // With n = 3 the list held a, b, lateAwake at 0, 1, 2; taking a out moves b down to index 0,
    // which is n - 3.
    EXPECT_EQ(list[n - 3].Get(), b);
    EXPECT_FALSE(log.Contains("was not in the text store's list"));
}

} // namespace

#include "app/ServiceWiring.h"
#include "sdk/FacadeTestFixture.h"
#include "sdk/GameHelper.h"

namespace {

class TextStoreReloadTest : public FacadeTest {
protected:
    void SetUp() override {
        FacadeTest::SetUp();
        // Wired before a test creates GameHelper, so the services are in place when the facade
        // starts.
        WireServices();
    }
};

TEST_F(TextStoreReloadTest, TheStoreChoosesWhenTheFacadeStartsAndAgainWhenTheCountryArrives) {
    Create<GameHelper>("GameHelper");
    EXPECT_EQ(log_.CountContaining("MutilLanguage reInitRes language=en country=: en"), 1);
    ASSERT_TRUE(TickUntil([&] { return log_.Contains("mysdk: country code="); }));
    // The shorter search text leaves out what follows "country=", so it matches the first choice,
    // made with no country, as well as the second: two in all.
    EXPECT_EQ(log_.CountContaining("MutilLanguage reInitRes language=en country="), 2);
}

} // namespace
