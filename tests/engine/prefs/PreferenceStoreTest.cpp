// The contract every store keeps, run against the in-memory store and the SQLite file.
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsTransaction.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "support/EngineGlobals.h"
#include "support/TempDir.h"

namespace gm {
namespace {

// Runs one set of tests against two stores, in memory and in a SQLite file, so both must give the
// same answers. The fixture calls the parameter's factory before each test, and the test then
// reaches the new store only through the PreferenceStore interface, so it starts empty. The two
// tests at the end cover PlayerPrefs, whose installed store is shared by the whole process; both
// finish with a call to UseMemoryPrefs so that later tests do not inherit their data.
struct StoreKind {
    const char* name;
    std::function<std::shared_ptr<PreferenceStore>(const test::TempDir&)> make;
};

class PreferenceStoreContract : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override { store = GetParam().make(dir); }
    // Declared before store because members are destroyed in reverse order: a file-backed store is
    // released before its folder is deleted.
    test::TempDir dir;
    std::shared_ptr<PreferenceStore> store;
};

TEST_P(PreferenceStoreContract, MissingKeysReadTheirDefaults) {
    EXPECT_EQ(store->GetInt("missing", 7), 7);
    EXPECT_EQ(store->GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(store->GetString("missing", "dflt"), "dflt");
    EXPECT_FALSE(store->HasKey("missing"));
    EXPECT_FALSE(store->Get("missing").has_value());
}

TEST_P(PreferenceStoreContract, EachTypeReadsBackExactly) {
    store->SetInt("coin", 1250);
    store->SetInt("min", std::numeric_limits<int>::min());
    store->SetInt("max", std::numeric_limits<int>::max());
    // 0.1f has no exact binary form, so a store that kept it as rounded decimal text could fail
    // the exact comparison below.
    store->SetFloat("volume", 0.1f);
    // The smallest positive float; flushed to zero it would read back as 0.
    store->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    store->SetFloat("big", std::numeric_limits<float>::max());
    store->SetString("stage", R"({"stage":1,"level":0})");
    store->SetString("empty", "");
    store->SetString("unicode", "Ünïcødé 🎯");
    EXPECT_EQ(store->GetInt("coin", 0), 1250);
    EXPECT_EQ(store->GetInt("min", 0), std::numeric_limits<int>::min());
    EXPECT_EQ(store->GetInt("max", 0), std::numeric_limits<int>::max());
    EXPECT_EQ(store->GetFloat("volume", 0), 0.1f);
    EXPECT_EQ(store->GetFloat("tiny", 0), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store->GetFloat("big", 0), std::numeric_limits<float>::max());
    EXPECT_EQ(store->GetString("stage", ""), R"({"stage":1,"level":0})");
    // The default differs from the stored value, so a store that treats an empty string as a
    // missing key returns "x" and fails.
    EXPECT_EQ(store->GetString("empty", "x"), "");
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString("unicode", ""), "Ünïcødé 🎯");
}

TEST_P(PreferenceStoreContract, InfinityAndNanSurvive) {
    store->SetFloat("inf", std::numeric_limits<float>::infinity());
    store->SetFloat("ninf", -std::numeric_limits<float>::infinity());
    // SQLite turns a NaN bound as a double into NULL, so a file store needs another way to keep
    // it.
    store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(store->GetFloat("inf", 0), std::numeric_limits<float>::infinity());
    EXPECT_EQ(store->GetFloat("ninf", 0), -std::numeric_limits<float>::infinity());
    // NaN is unequal even to itself, so EXPECT_EQ could not pass here.
    EXPECT_TRUE(std::isnan(store->GetFloat("nan", 0)));
    auto e = store->Get("nan");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->type, PrefType::Float);
    EXPECT_TRUE(std::isnan(e->floatValue));
}

TEST_P(PreferenceStoreContract, KeysAreExactBytes) {
    // The explicit length keeps all three bytes; built from the bare literal, the key would stop
    // at the NUL and become "a", which the HasKey check below rules out.
    store->SetString(std::string_view("a\0b", 3), "nul");
    store->SetInt("Key", 1);
    store->SetInt("key", 2);
    store->SetInt("key ", 3);
    EXPECT_EQ(store->GetString(std::string_view("a\0b", 3), ""), "nul");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("Key", 0), 1);
    EXPECT_EQ(store->GetInt("key", 0), 2);
    EXPECT_EQ(store->GetInt("key ", 0), 3);
}

TEST_P(PreferenceStoreContract, AnotherTypeReadsAsTheDefault) {
    store->SetInt("i", 5);
    store->SetFloat("f", 2.5f);
    store->SetString("s", "12");
    // Nothing is converted between types: the int 5 does not read as 5.0f, and further down the
    // string "12" is not parsed as 12.
    EXPECT_EQ(store->GetFloat("i", -1), -1);
    EXPECT_EQ(store->GetString("i", "d"), "d");
    EXPECT_EQ(store->GetInt("f", -1), -1);
    EXPECT_EQ(store->GetString("f", "d"), "d");
    EXPECT_EQ(store->GetInt("s", -1), -1);
    EXPECT_EQ(store->GetFloat("s", -1), -1);
    // HasKey asks only whether the key is present, whatever its type.
    EXPECT_TRUE(store->HasKey("i"));
}

TEST_P(PreferenceStoreContract, ASetReplacesValueAndType) {
    store->SetInt("k", 1);
    store->SetInt("k", 2);
    EXPECT_EQ(store->GetInt("k", 0), 2);
    store->SetString("k", "two");
    // The 0 is the default: the earlier int 2 must not linger once the key holds a string.
    EXPECT_EQ(store->GetInt("k", 0), 0);
    EXPECT_EQ(store->GetString("k", ""), "two");
    auto e = store->Get("k");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->type, PrefType::String);
    // A key has one entry whatever its type; a store keyed on key and type together would list two
    // here.
    EXPECT_EQ(store->All().size(), 1u);
}

TEST_P(PreferenceStoreContract, DeleteKeyAndDeleteAll) {
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->DeleteKey("a");
    // Deleting an absent key must do nothing, and "b" must still be there afterwards.
    store->DeleteKey("never-there");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", 9), 9);
    EXPECT_TRUE(store->HasKey("b"));
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_TRUE(store->All().empty());
}

TEST_P(PreferenceStoreContract, AllIsSortedByKeyWithTypes) {
    store->SetString("zeta", "z");
    store->SetInt("alpha", 1);
    store->SetFloat("Mid", 0.5f);
    store->SetInt("alpha2", 2);
    auto all = store->All();
    ASSERT_EQ(all.size(), 4u);
    // The order is by byte value, so 'M' (0x4D) comes before 'a' (0x61); a case-insensitive sort
    // would put "Mid" after "alpha2".
    EXPECT_EQ(all[0].key, "Mid");
    EXPECT_EQ(all[0].type, PrefType::Float);
    EXPECT_EQ(all[0].floatValue, 0.5);
    EXPECT_EQ(all[1].key, "alpha");
    EXPECT_EQ(all[1].type, PrefType::Int);
    EXPECT_EQ(all[1].intValue, 1);
    EXPECT_EQ(all[2].key, "alpha2");
    EXPECT_EQ(all[3].key, "zeta");
    EXPECT_EQ(all[3].type, PrefType::String);
    EXPECT_EQ(all[3].stringValue, "z");
}

TEST_P(PreferenceStoreContract, ATransactionSavesItsWritesTogetherOrNotAtAll) {
    store->SetInt("kept", 1);
    {
        PrefsTransaction save(store);
        store->SetInt("a", 1);
        store->SetString("b", "x");
        store->DeleteKey("kept");
        EXPECT_EQ(store->GetInt("a", 0), 1) << "reads inside see the transaction's writes";
        // Once committed, the scope's end must not undo the writes; the checks after the block
        // depend on it.
        save.Commit();
    }
    EXPECT_EQ(store->GetInt("a", 0), 1);
    EXPECT_EQ(store->GetString("b", ""), "x");
    EXPECT_FALSE(store->HasKey("kept"));

    {
        PrefsTransaction abandoned(store);  // ends without Commit: an early return
        store->SetInt("a", 2);
        store->SetFloat("c", 1.5f);
    }
    // Back to the 1 from the first transaction, not the abandoned 2.
    EXPECT_EQ(store->GetInt("a", 0), 1);
    EXPECT_FALSE(store->HasKey("c"));

    {
        PrefsTransaction outer(store);
        store->SetInt("a", 3);
        {
            PrefsTransaction inner(store);
            store->SetInt("d", 4);
            // An inner Commit saves nothing by itself: "d" is readable inside the outer scope but
            // disappears with its rollback.
            inner.Commit();
        }
        EXPECT_EQ(store->GetInt("d", 0), 4);
        outer.Rollback();
    }
    EXPECT_EQ(store->GetInt("a", 0), 1) << "the outermost scope decides";
    EXPECT_FALSE(store->HasKey("d"));

    {
        PrefsTransaction outer(store);
        store->SetInt("a", 5);
        { PrefsTransaction inner(store); }  // an inner scope gave up
        // This Commit must not save the 5, because an inner scope has already ended without
        // committing.
        outer.Commit();
    }
    EXPECT_EQ(store->GetInt("a", 0), 1) << "so the whole is rolled back";
    // Shows that the failed nesting left no transaction open, which would otherwise hold this
    // write back.
    store->SetInt("a", 6);
    EXPECT_EQ(store->GetInt("a", 0), 6) << "and writes commit on their own again";
}

// The last argument names each case; GoogleTest accepts only unique names of letters, digits and
// underscores, so keep the labels plain.
INSTANTIATE_TEST_SUITE_P(
    Stores, PreferenceStoreContract,
    ::testing::Values(StoreKind{"Memory", [](const test::TempDir&) -> std::shared_ptr<PreferenceStore> {
                                    return std::make_shared<MemoryPreferenceStore>();
                                }},
                      StoreKind{"Sqlite", [](const test::TempDir& dir) -> std::shared_ptr<PreferenceStore> {
                                    return SqlitePreferenceStore::Open(dir.File("prefs.db"));
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerPrefs, UsesAnInMemoryStoreUntilOneIsInstalled) {
    // With a null store, PlayerPrefs must still accept writes and read them back.
    PlayerPrefs::Use(nullptr);
    PlayerPrefs::SetInt("coin", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("coin"), 3);
    // Swaps in a different, empty store, so the 3 written above is gone and the default 4 is
    // returned.
    test::UseMemoryPrefs();
    EXPECT_FALSE(PlayerPrefs::HasKey("coin"));
    EXPECT_EQ(PlayerPrefs::GetInt("coin", 4), 4);
}

TEST(PlayerPrefs, ForwardsToTheInstalledStore) {
    auto store = std::make_shared<MemoryPreferenceStore>();
    // The test keeps its own pointer to the store, so it can check that calls made through
    // PlayerPrefs really arrive there.
    PlayerPrefs::Use(store);
    PlayerPrefs::SetFloat("volume", 0.25f);
    PlayerPrefs::SetString("name", "gunman");
    EXPECT_EQ(store->GetFloat("volume", 0), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "gunman");
    EXPECT_EQ(PlayerPrefs::GetFloat("name", 2.f), 2.f);
    PlayerPrefs::DeleteKey("name");
    EXPECT_FALSE(store->HasKey("name"));
    PlayerPrefs::DeleteAll();
    EXPECT_TRUE(store->All().empty());
    test::UseMemoryPrefs();
}

} // namespace
} // namespace gm
