// The diamonds of a boss's case: every boss pays its own few once, and the shipped rewards reach the
// diamond weapon's price late in the first climb, not early.
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <fmt/format.h>

#include "bosses/BossFixture.h"
#include "characters/EnemyController.h"
#include "characters/MoneyCase.h"
#include "bosses/BossReward.h"
#include "engine/content/Json.h"
#include "engine/content/Resources.h"

using namespace gunman;

namespace {

// A read or parse error is recorded through EXPECT_TRUE without stopping the test, since ASSERT
// cannot leave a function that returns a value. Callers therefore go on with whatever document the
// parser gave back.
gm::Json ReadContent(const std::string& relative) {
    std::ifstream in(gm::Resources::DefaultContentRoot() / relative);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    gm::Json doc = gm::ParseContentJson(text.str(), error);
    EXPECT_TRUE(error.empty()) << relative << ": " << error;
    return doc;
}

// The first component of `type` in a node's list, or null.
const gm::Json* ComponentOf(const gm::Json& node, const std::string& type) {
    if (!node.contains("components")) return nullptr;
    // The loop goes by reference because the returned pointer points into the caller's document. A
    // copy here would dangle, and the caller must keep the document alive while it uses the
    // result.
    for (const gm::Json& c : node["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

class BossRewardTest : public bosstest::BossTest {};

// The second lethal hit lands on a boss that is already dead. The exact comparison of the balance
// then catches a case that pays twice as well as one that pays nothing.
TEST_F(BossRewardTest, EachBossesCasePaysItsDiamondsOnce) {
    for (const char* path : {"Boss/Golem", "Boss/Knife", "Boss/Bomber", "Boss/Nova", "Boss/Ninja", "Boss/Spear",
                             "Boss/Flame", "Boss/Wolverine", "Boss/Magic", "Boss/NovaSuper"}) {
        SCOPED_TRACE(path);
        auto* boss = Boss<EnemyController>(path, {0, 0, -17});
        ASSERT_TRUE(boss);
        const BossReward* reward = boss->GetComponent<BossReward>();
        ASSERT_TRUE(reward);
        // Without this a reward of zero would satisfy the balance check below without anything
        // being paid.
        EXPECT_GT(reward->diamonds, 0);
        const int before = Utils::GetDiamonds();
        boss->TakeDamage(1e6f);
        boss->TakeDamage(1e6f);
        Seconds(1);
        EXPECT_EQ(Utils::GetDiamonds(), before + reward->diamonds);
        // The corpse has to be gone before the next boss is placed on the same spot. With the
        // second already waited, this outlasts the delay.
        Seconds(EnemyController::kDestroyDelay);
    }
    // A case the pool hands out again for a bonus enemy pays money only.
    const int before = Utils::GetDiamonds();
    ASSERT_TRUE(factory->CreateVali(gm::Vec3(3, 0, -10), true));
    Seconds(1);
    EXPECT_EQ(Utils::GetDiamonds(), before);
}

TEST_F(BossRewardTest, TheShippedRewardsBuyTheDiamondWeaponOnlyLateInTheFirstClimb) {
    int price = 0;
    // A std::function rather than a plain lambda, because the search calls itself for the
    // children. Nodes without the component leave `price` alone.
    std::function<void(const gm::Json&)> findPrice = [&](const gm::Json& node) {
        if (const gm::Json* item = ComponentOf(node, "SelectWeapon"); item && item->value("isBuyDiamond", false))
            price = item->value("amount", 0);
        if (node.contains("children"))
            for (const gm::Json& child : node["children"]) findPrice(child);
    };
    const gm::Json scene = ReadContent("scenes/Game.json");
    for (const gm::Json& root : scene["objects"]) findPrice(root);
    // A price of zero would count as reached on the first map, so the climb below needs a real
    // one.
    ASSERT_GT(price, 0);

    // `total` carries over from map to map, and -1 means the price has not been reached. If no map
    // reaches it, the -1 fails the lower bound at the end.
    int total = 0, affordableAt = -1;
    for (int map = 1; map <= 30 && affordableAt < 0; ++map) {
        std::function<void(const gm::Json&)> addBosses = [&](const gm::Json& node) {
            const std::string tmpl = node.value("template", "");
            // Searching backwards from position 0 can match only at the start, so this tests the
            // prefix.
            if (tmpl.rfind("Boss/", 0) == 0) {
                const gm::Json boss = ReadContent("resources/" + tmpl + ".json");
                const gm::Json* reward = ComponentOf(boss, "BossReward");
                // Added once for every boss placed, so a map with two of them pays twice. A
                // template without a reward adds nothing.
                total += reward ? reward->value("diamonds", 0) : 0;
            }
            if (node.contains("children"))
                for (const gm::Json& child : node["children"]) addBosses(child);
        };
        addBosses(ReadContent(fmt::format("resources/Level/Stage {}.json", map)));
        // Checked after the whole map is summed: if the total first covers the price on map 27,
        // the loop ends with 27.
        if (total >= price) affordableAt = map;
    }
    EXPECT_GE(affordableAt, 25) << "within the last stage but one of the climb";
    EXPECT_LE(affordableAt, 30) << "and within the first climb";
}

} // namespace
