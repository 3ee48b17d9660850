// The weapon shop of the shipped "Game" scene, opened from the HUD as a player opens it: what each
// item shows for the saved progress, and what pressing it does with and without the money, diamonds,
// stage or advert it needs.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/ObjectPooling.h"
#include "base/Utils.h"
#include "sdk/AnalyticCommonParam.h"
#include "characters/WeaponPlayer.h"
#include "combat/Gun.h"
#include "combat/WeaponController.h"
#include "engine/content/Resources.h"
#include "ui/SelectWeapon.h"
#include "ui/ShopController.h"
#include "ui/UI.h"
#include "GameSceneTest.h"
#include "support/EngineGlobals.h"
#include "support/LogCapture.h"

using namespace gunman;

namespace {

// A test saves the progress it needs first and calls Open() afterwards, since the shop shows what
// was saved when the scene loaded. Each Open() fetches shop and items again, so an item reference
// taken before it must not be kept.
class ShopTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        // The first map of stage 1, so the HUD has its markers and the shop its stage locks.
        Utils::SetStage(1);
        gm::PlayerPrefs::SetString("stageData", R"({"stage":1,"level":1})");
    }
    // Loads the scene for the progress saved now and opens the shop.
    void Open() {
        LoadGame();
        ASSERT_TRUE(ui->btnShop.Get());
        ASSERT_TRUE(ui->btnShop->Click());
        Frames(1);
        shop = ShopController::Instance();
        ASSERT_TRUE(shop);
        gm::GameObject* grid = shop->getchildObject.Get();
        ASSERT_TRUE(grid);
        // Pointers from an earlier load must not stay in the list, as some tests open the shop
        // several times.
        items.clear();
        grid->GetComponentsInChildren<SelectWeapon>(items, true);
        // Opening the shop loads "Game" itself. Clearing the history last means that Reloaded()
        // reports only requests made afterwards, by a press.
        gm::SceneManager::ClearHistory();
    }
    // The search goes by the item's own index, not its place in the grid. For an unknown index the
    // failure is recorded and the first item returned, so the test can run on; this needs a list
    // that is not empty.
    SelectWeapon& Item(int index) {
        for (SelectWeapon* s : items)
            if (s->index == index) return *s;
        ADD_FAILURE() << "no item " << index;
        return *items.front();
    }
    // Which of the select button's five overlays show, as a string of 0/1.
    static std::string Overlays(SelectWeapon& item) {
        // There is one character for each child, in child order, so "00010" means that only the
        // fourth overlay is on. Only the child's own flag counts, not whether its parents are
        // active.
        std::string out;
        for (gm::Transform* c : item.sellectWeapon->transform().children()) out += c->gameObject().activeSelf() ? '1' : '0';
        return out;
    }
    // The child number counts the item's own children, not those of the select button. A missing
    // or hidden badge gives an empty string and a visible badge without a text gives "?", so the
    // two cannot be confused in a failure.
    static std::string Badge(SelectWeapon& item, int child) {
        gm::Transform* badge = item.transform().GetChild(static_cast<size_t>(child));
        if (!badge || !badge->gameObject().activeSelf()) return "";
        gm::Text* t = badge->gameObject().GetComponentInChildren<gm::Text>(true);
        return t ? t->text : "?";
    }
    std::string Status(SelectWeapon& item) { return item.imgIconLock->sprite.name; }
    bool Reloaded() const {
        for (const std::string& name : gm::SceneManager::RequestHistory())
            if (name == "Game") return true;
        return false;
    }
    void Press(SelectWeapon& item) { ASSERT_TRUE(item.sellectWeapon->Click()); }
    // This reads the label's text whether or not its popup is on screen, and gives an empty string
    // if the HUD has no such label.
    std::string Error() { return ui->txt_NotEnoughMoney ? ui->txt_NotEnoughMoney->text : ""; }
    std::string PreviewName() {
        gm::GameObject* w = shop->weapon.Get();
        return w ? w->name : "";
    }

    ShopController* shop = nullptr;
    std::vector<SelectWeapon*> items;
};

TEST_F(ShopTest, AFreshStoreShowsNineItemsWithTheirPricesBadgesAndLocks) {
    Open();
    ASSERT_EQ(items.size(), 9u);
    // An empty price means that the badge must be hidden. Item 6, for example, shows the diamond
    // overlay "00010" with a badge of 50 and no money badge, while items 3 and 4 show neither
    // price.
    struct Row {
        int index;
        const char* overlays;  // owned, money, advert, diamond, stage
        const char* money;
        const char* diamonds;
    } rows[] = {{0, "10000", "", ""},    {1, "01000", "300", ""}, {2, "01000", "1000", ""},
                {3, "00100", "", ""},    {4, "00001", "", ""},    {5, "01000", "1700", ""},
                {6, "00010", "", "50"},  {7, "00001", "", ""},    {8, "01000", "7500", ""}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.index);
        SelectWeapon& item = Item(r.index);
        EXPECT_EQ(Overlays(item), r.overlays);
        EXPECT_EQ(Badge(item, SelectWeapon::kOverlayMoney), r.money);
        EXPECT_EQ(Badge(item, SelectWeapon::kOverlayDiamond), r.diamonds);
    }
    EXPECT_EQ(Item(4).txtLevelUnlock->text, "STAGE 3");
    EXPECT_EQ(Item(7).txtLevelUnlock->text, "STAGE 5");
    // Nothing has been bought or equipped yet, so weapon 0 counts as owned and selected, and it
    // alone is checked for a lifted lock background.
    EXPECT_EQ(Item(0).Mode(), TypeBuy::Select);
    EXPECT_EQ(Status(Item(0)), "UI/IconSelected");
    EXPECT_FALSE(Item(0).imgBgLock->gameObject()->activeSelf());
    EXPECT_TRUE(Item(1).imgBgLock->gameObject()->activeSelf());
    EXPECT_EQ(PreviewName(), "ReviewPistol");
}

// Saving up is never punished: each weapon money buys carries more damage a second (every pellet of
// a shot counted) than the cheaper ones and the free one.
TEST_F(ShopTest, EachDearerWeaponForMoneyHitsHarderASecond) {
    Open();
    // The free weapon 0 enters at price 0, so after sorting it is the first one the others are
    // measured against.
    std::vector<std::pair<int, int>> priced = {{0, 0}};  // price, weapon index
    for (SelectWeapon* s : items)
        if (s->isBuyPrice) priced.emplace_back(s->amount, s->index);
    std::sort(priced.begin(), priced.end());
    // The free weapon plus the four sold for money: items 1, 2, 5 and 8 at 300, 1000, 1700 and
    // 7500.
    ASSERT_EQ(priced.size(), 5u);
    // Starting from zero, the free weapon only has to do some damage. Each later one must strictly
    // beat the one before it, which by the chain means all cheaper ones.
    double cheaper = 0;
    for (const auto& [price, index] : priced) {
        SCOPED_TRACE(fmt::format("weapon {} for {}", index, price));
        GunMode mode;
        ASSERT_TRUE(WeaponPlayer::KindOfIndex(index, mode));
        // The damage figures are read from the gun prefab itself, so a change to the shipped
        // weapon content is caught here too.
        gm::GameObject* model = gm::Instantiate(gm::PrefabRef(gm::Resources::Load(WeaponController::GunPath(mode))));
        ASSERT_TRUE(model);
        Gun* gun = model->GetComponentInChildren<Gun>(true);
        ASSERT_TRUE(gun);
        // Each spawn point fires one pellet, and fireRate is taken as the seconds between shots.
        // Damage 10 with 2 spawn points and a fireRate of 0.5 would give 10 × 2 / 0.5 = 40 a
        // second.
        const double perSecond = gun->damage * static_cast<double>(gun->projectileSpawn.size()) / gun->fireRate;
        EXPECT_GT(perSecond, cheaper);
        cheaper = perSecond;
    }
}

TEST_F(ShopTest, OnlyTheEquippedItemIsSelectedAndIsTheReportsCurrentGun) {
    for (int owned : {0, 2, 5}) Utils::UnlockWeapon(owned);
    Utils::SetIndexWeapon(2);
    // Weapon 7 is neither owned nor equipped here, so the check below passes only if opening the
    // shop overwrites this value. If each owned item reported itself, the last one, 5, would
    // remain.
    AnalyticCommonParam::Instance().selectCurrentGun = 7;
    Open();
    EXPECT_EQ(Item(2).Mode(), TypeBuy::Select);
    EXPECT_EQ(Item(0).Mode(), TypeBuy::Unlock);
    EXPECT_EQ(Item(5).Mode(), TypeBuy::Unlock);
    EXPECT_EQ(Status(Item(5)), "UI/IconUnlocked");
    EXPECT_EQ(Overlays(Item(5)), "10000") << "an owned item shows owned whatever its price";
    EXPECT_EQ(AnalyticCommonParam::Instance().selectCurrentGun, 2) << "not the last owned item of the grid";
    EXPECT_EQ(PreviewName(), "ReviewSniper");

    // An owned item is equipped without any payment.
    Utils::AddMoney(100);
    Press(Item(5));
    EXPECT_EQ(Utils::GetIndexWeapon(), 5);
    EXPECT_EQ(Utils::GetTotalMoney(), 100);
    EXPECT_TRUE(Reloaded());
}

TEST_F(ShopTest, BuyingWithMoneyOrDiamondsPaysOnlyWhenThereIsEnough) {
    // The rows sit on both sides of each price: 299 and 300 for item 1, 49 and 50 diamonds for
    // item 6. Item 8 checks the change, 8000 - 7500 = 500, and that the diamonds stay at 10.
    struct Case {
        int index;
        int money, diamonds;
        bool bought;
        const char* error;
        int moneyAfter, diamondsAfter;
    } cases[] = {
        {1, 299, 0, false, "Not enough money buy weapon", 299, 0},
        {1, 300, 0, true, "", 0, 0},
        {8, 8000, 10, true, "", 500, 10},
        {6, 1000, 49, false, "Not enough diamond buy weapon!", 1000, 49},
        {6, 1000, 50, true, "", 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Without this, a weapon bought in an earlier row would still be owned, and pressing it
        // would equip it instead of buying it. It also removes the progress that SetUp saved, so
        // the stage is set again.
        gm::PlayerPrefs::DeleteAll();
        Utils::SetStage(1);
        Utils::AddMoney(c.money);
        Utils::AddDiamonds(c.diamonds);
        Open();
        // The capture starts after Open(), so the event found below must come from the press and
        // not from loading the scene.
        gm::test::LogCapture log;
        Press(Item(c.index));
        EXPECT_EQ(Utils::GetTotalMoney(), c.moneyAfter);
        EXPECT_EQ(Utils::GetDiamonds(), c.diamondsAfter);
        EXPECT_EQ(Utils::IsUnlockWeapon(c.index), c.bought);
        EXPECT_EQ(Utils::GetIndexWeapon(), c.bought ? c.index : 0);
        EXPECT_EQ(Reloaded(), c.bought);
        EXPECT_EQ(Error(), c.error);
        if (c.bought && Item(c.index).isBuyPrice) {
            // The report must hold the price paid: 300 - 0 = 300 for item 1 and 8000 - 500 = 7500
            // for item 8.
            EXPECT_EQ(AnalyticCommonParam::Instance().spendMoneyBuyGun, c.money - c.moneyAfter);
            EXPECT_TRUE(log.Contains("use_money_buy_weapon_000")) << "named after the weapon equipped before";
        }
    }
}

TEST_F(ShopTest, TheShopHoldsPlayShowsBothBalancesAndItsMessageGoesAwayEachTime) {
    Utils::AddMoney(120);
    Utils::AddDiamonds(7);
    Open();
    auto amount = [&](const char* box) { return scene->Find(std::string("/Canvas/PanelShop/") + box + "/Amount")->GetComponent<gm::Text>()->text; };
    EXPECT_EQ(amount("Money"), "120");
    EXPECT_EQ(amount("Diamonds"), "7");
    EXPECT_TRUE(gm::Time::paused()) << "the hero does not fight on under the shop";
    gm::GameObject* popup = ui->popupNotEnoughMoney.Get();
    // The second round shows that the message can be shown again after it has been put away, and
    // is not left shrunk or hidden.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        // Item 1 costs 300 and the balance is 120, so this press always fails and brings up the
        // message.
        Press(Item(1));
        Frames(30);
        EXPECT_TRUE(popup->activeSelf());
        EXPECT_NEAR(popup->transform().localScale().x, 1, 1e-4f) << "it grows on the held clock";
        Frames(150);
        EXPECT_FALSE(popup->activeSelf()) << "put away once shrunk";
    }
    ASSERT_TRUE(shop->closeShop->Click());
    Frames(1);
    EXPECT_FALSE(gm::Time::paused());
}

TEST_F(ShopTest, APurchaseIsOneStoreWriteSoACrashNeverTakesTheMoneyAlone) {
    // In this style the child process starts the test program afresh and runs this test up to the
    // death check, so the lines before it run in both processes.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process runs this test again from its start, so the store's place is the same in both.
    const auto dir = std::filesystem::current_path() / "shop-purchase-store";
    const std::string db = (dir / "prefs.db").string();
    // Only the parent clears the folder. The child passes here too, while the parent has the store
    // open, and must not delete the files under it.
    if (!testing::internal::InDeathTestChild()) std::filesystem::remove_all(dir);
    gm::PlayerPrefs::Use(gm::SqlitePreferenceStore::Open(db));
    Utils::SetStage(1);
    gm::PlayerPrefs::SetString("stageData", R"({"stage":1,"level":1})");
    // This is exactly item 1's price, so a completed purchase leaves 0.
    gm::PlayerPrefs::SetInt(Utils::MONEY_DATA, 300);  // the same in the child that runs it again
    // The game ends right after the first store write of the purchase, as a crash there would.
    EXPECT_EXIT(
        {
            auto store = gm::SqlitePreferenceStore::Open(db);
            gm::PlayerPrefs::Use(store);
            Open();
            store->StopAfterCommits(1);
            Press(Item(1));
            std::_Exit(0);
        },
        testing::ExitedWithCode(gm::SqlitePreferenceStore::kStoppedExitCode), "");
    // The parent opens the file again, as a restarted game would, and sees just what the child's
    // first commit left. If payment and ownership were written separately, the balance could be 0
    // with the weapon still locked.
    gm::PlayerPrefs::Use(gm::SqlitePreferenceStore::Open(db));
    EXPECT_EQ(Utils::GetTotalMoney(), 0);
    EXPECT_TRUE(Utils::IsUnlockWeapon(1)) << "paid and owned in the same write";
    EXPECT_EQ(Utils::GetIndexWeapon(), 1);
    // The preferences are moved off the file store before its folder is deleted.
    gm::test::UseMemoryPrefs();
    std::filesystem::remove_all(dir);
}

TEST_F(ShopTest, StageLockedAndAdvertItemsNeedTheStageAndAnAdvert) {
    // Item 4 asks for stage 3, so stage 2 is the last one that must still refuse it. Only this
    // stored text changes between the two halves of the test, so it is what the lock follows.
    gm::PlayerPrefs::SetString("stageData", R"({"stage":2,"level":1})");
    Open();
    Press(Item(4));
    EXPECT_EQ(Error(), "Not enough Stage to unlock weapon");
    // The stage is checked before the advert, so a refusal for the stage must not bring up the
    // advert notice as well.
    EXPECT_FALSE(ui->popupNoVariableAds->activeSelf());

    gm::PlayerPrefs::SetString("stageData", R"({"stage":3,"level":1})");
    Open();
    EXPECT_EQ(Overlays(Item(4)), "00100") << "the stage is reached: the advert overlay";
    // Item 4 has now passed its stage lock and must behave like item 3, which needs only the
    // advert.
    for (int index : {4, 3}) {
        SCOPED_TRACE(index);
        // The notice is hidden first, so that seeing it afterwards proves this press brought it
        // up.
        ui->popupNoVariableAds->SetActive(false);
        Press(Item(index));
        // No advert network in this run: the notice, and nothing changes.
        EXPECT_TRUE(ui->popupNoVariableAds->activeSelf());
        EXPECT_FALSE(Utils::IsUnlockWeapon(index));
        EXPECT_FALSE(Reloaded());
    }
}

TEST_F(ShopTest, ADamagedSavedWeaponIndexIsLoggedShowsNoPreviewAndEquipsWeaponZero) {
    // The shop's items run from 0 to 8, so 9 is the first index past the end; 42 and -3 lie
    // further out on either side.
    for (int bad : {42, -3, 9}) {
        SCOPED_TRACE(bad);
        Utils::SetIndexWeapon(bad);
        // The damaged index is reported while the scene loads, so the capture has to exist before
        // Open().
        gm::test::LogCapture log;
        Open();
        // Whichever reads the damaged index first (the player's mount or the shop) says so.
        EXPECT_TRUE(log.Contains("is not a weapon") || log.Contains("does not exist; the player gets weapon 0"));
        // The stored value itself is put back to 0, not merely treated as 0 for this run.
        EXPECT_EQ(Utils::GetIndexWeapon(), 0);
        EXPECT_EQ(Item(0).Mode(), TypeBuy::Select);
        EXPECT_EQ(shop->SwitchWeapons(bad), nullptr);
        EXPECT_EQ(shop->weapon.Get(), nullptr) << "no preview for a weapon that does not exist";
    }
}

TEST_F(ShopTest, WithEveryItemUnlockedEachItemEquipsDirectly) {
    Open();
    GameManager::Instance()->isUnlockFullItems = true;
    // The flag is set after the shop was opened, so the item must be initialised again to take it
    // into account.
    Item(8).Init();
    EXPECT_EQ(Overlays(Item(8)).substr(0, 1), "1");
    // Item 8 normally costs 7500 and the balance is 0, so equipping it can only come from the
    // flag.
    Press(Item(8));
    EXPECT_EQ(Utils::GetIndexWeapon(), 8);
    EXPECT_EQ(Utils::GetTotalMoney(), 0) << "nothing paid";
    EXPECT_TRUE(Reloaded());
}

} // namespace
