// `gunman prefs`: output formats, set's type rules, reset's confirmation and usage errors.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "app/PrefsCommand.h"
#include "base/SavedKeys.h"

using namespace gunman;

namespace gm {
namespace {

// The store as "key=type:value" words, written independently of the command's own formatting.
std::string Dump(PreferenceStore& store) {
    // Entries come out in the order All() gives, which the expected strings take to be sorted by
    // key. An empty store gives an empty string.
    std::string out;
    for (const PrefEntry& e : store.All()) {
        if (!out.empty()) out += ' ';
        out += fmt::format("{}={}:", e.key, PrefTypeName(e.type));
        switch (e.type) {
        case PrefType::Int: out += std::to_string(e.intValue); break;
        // As a float, fmt prints the shortest digits that read back to the same float: 0.1, where
        // the double nearest to 0.1f would print as 0.10000000149011612.
        case PrefType::Float: out += fmt::format("{}", static_cast<float>(e.floatValue)); break;
        case PrefType::String: out += e.stringValue; break;
        }
    }
    return out;
}

struct Result {
    int exit;
    std::string out, err;
};

// Runs the command inside the test's own process on string streams. args holds only the words
// after "gunman prefs"; terminal tells the command whether there is a person to ask, and input is
// what it then reads as the answer.
Result Prefs(PreferenceStore& store, std::vector<std::string> args, bool terminal = false, const std::string& input = "") {
    std::ostringstream out, err;
    std::istringstream in(input);
    int exit = RunPrefsCommand(store, args, out, err, terminal, in);
    return {exit, out.str(), err.str()};
}

// One entry of each type, so that a change to one can also show that the other two are left alone.
void Seed(PreferenceStore& store) {
    store.SetInt("coin", 5);
    store.SetString("name", "gun");
    store.SetFloat("volume", 0.5f);
}
// What Dump gives right after Seed; the two must change together.
constexpr const char* kSeeded = "coin=int:5 name=string:gun volume=float:0.5";

// out is compared in full, so a case that leaves it at its default demands a silent stdout. An
// empty errHas is found at position 0 of any string and so checks nothing; for a success the
// test's own check for an empty stderr fills that gap.
struct CommandCase {
    const char* name;
    std::vector<std::string> args;
    int exit;
    std::string after;        // Dump of the store afterwards
    std::string out = "";     // all of stdout
    std::string errHas = "";  // a piece of stderr
    bool terminal = false;
    std::string input = "";   // what the person types
};

class PrefsCommand : public ::testing::TestWithParam<CommandCase> {};

TEST_P(PrefsCommand, Runs) {
    const CommandCase& c = GetParam();
    MemoryPreferenceStore store;
    Seed(store);
    Result r = Prefs(store, c.args, c.terminal, c.input);
    EXPECT_EQ(r.exit, c.exit) << r.err;
    EXPECT_EQ(r.out, c.out);
    EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
    // A failure is matched by a fragment only, so its message can grow without breaking the table,
    // but a success must write nothing to stderr.
    if (c.exit == 0) {
        EXPECT_EQ(r.err, "");
    }
    EXPECT_EQ(Dump(store), c.after);
}

// Exit 0 is success, 1 a key with no saved value, 2 a refused or malformed command; after 1 or 2
// the store must still equal kSeeded. 2147483648 is one more than a 32-bit int can hold. An empty
// answer at the reset prompt counts as no and still exits 0. The names become gtest test names, so
// they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsCommand,
    ::testing::Values(
        // get
        CommandCase{"GetInt", {"get", "coin"}, 0, kSeeded, "5\n"},
        CommandCase{"GetFloat", {"get", "volume"}, 0, kSeeded, "0.5\n"},
        CommandCase{"GetString", {"get", "name"}, 0, kSeeded, "gun\n"},
        CommandCase{"GetMissing", {"get", "nope"}, 1, kSeeded, "", "no saved value for key 'nope'"},
        // set: an existing key keeps its type
        CommandCase{"SetKeepsInt", {"set", "coin", "7"}, 0, "coin=int:7 name=string:gun volume=float:0.5"},
        CommandCase{"SetKeepsFloat", {"set", "volume", "3"}, 0, "coin=int:5 name=string:gun volume=float:3"},
        CommandCase{"SetKeepsString", {"set", "name", "12"}, 0, "coin=int:5 name=string:12 volume=float:0.5"},
        CommandCase{"SetRefusesAFloatForAnInt", {"set", "coin", "2.5"}, 2, kSeeded, "", "pass --int, --float or --string"},
        CommandCase{"SetRefusesTextForAFloat", {"set", "volume", "loud"}, 2, kSeeded, "", "not a number"},
        // set: a type flag replaces the type, wherever it stands
        CommandCase{"FlagFloatReplacesInt", {"set", "coin", "3", "--float"}, 0, "coin=float:3 name=string:gun volume=float:0.5"},
        CommandCase{"FlagStringReplacesInt", {"set", "--string", "coin", "42"}, 0, "coin=string:42 name=string:gun volume=float:0.5"},
        CommandCase{"FlagIntReplacesString", {"set", "name", "9", "--int"}, 0, "coin=int:5 name=int:9 volume=float:0.5"},
        CommandCase{"FlagIntRefusesAFloat", {"set", "new", "2.5", "--int"}, 2, kSeeded, "", "not an integer"},
        CommandCase{"FlagIntRefusesOutOfRange", {"set", "coin", "2147483648", "--int"}, 2, kSeeded, "", "out of range"},
        // set: a new key takes its type from the value
        CommandCase{"NewInteger", {"set", "k", "12"}, 0, "coin=int:5 k=int:12 name=string:gun volume=float:0.5"},
        CommandCase{"NewNegativeIsAValue", {"set", "k", "-5"}, 0, "coin=int:5 k=int:-5 name=string:gun volume=float:0.5"},
        CommandCase{"NewNegativeFloat", {"set", "k", "-0.25"}, 0, "coin=int:5 k=float:-0.25 name=string:gun volume=float:0.5"},
        CommandCase{"NewExponentIsAFloat", {"set", "k", "1e3"}, 0, "coin=int:5 k=float:1000 name=string:gun volume=float:0.5"},
        CommandCase{"NewText", {"set", "k", "1.2.3"}, 0, "coin=int:5 k=string:1.2.3 name=string:gun volume=float:0.5"},
        CommandCase{"NewWordsLikeInfAreText", {"set", "k", "inf"}, 0, "coin=int:5 k=string:inf name=string:gun volume=float:0.5"},
        CommandCase{"DoubleDashEndsOptions", {"set", "k", "--", "--yes"}, 0, "coin=int:5 k=string:--yes name=string:gun volume=float:0.5"},
        // set: the game's own keys take the type the game reads
        CommandCase{"OwnFloatKeyTakesAnIntegerAsAFloat", {"set", "HLEATH_VALUE_DATA_", "50"}, 0,
                    "HLEATH_VALUE_DATA_=float:50 coin=int:5 name=string:gun volume=float:0.5"},
        CommandCase{"OwnIntKeyRefusesAFraction", {"set", "MONEY_DATA_", "2.5"}, 2, kSeeded, "", "the game's own int"},
        CommandCase{"OwnStringKeyTakesDigitsAsText", {"set", "stageData", "12"}, 0,
                    "coin=int:5 name=string:gun stageData=string:12 volume=float:0.5"},
        CommandCase{"OwnKeyRefusesAnotherTypeFlag", {"set", "STAGE_DATA_", "3", "--float"}, 2, kSeeded, "",
                    "is the game's own and holds an int"},
        CommandCase{"OwnNumberedKey", {"set", "INDEX_WEAPON_DATA_12", "x"}, 2, kSeeded, "", "not an integer"},
        // the remote configuration's stored values: a version of digits is still a version
        CommandCase{"RemoteVersionIsText", {"set", "update_ver", "2"}, 0,
                    "coin=int:5 name=string:gun update_ver=string:2 volume=float:0.5"},
        // reset
        CommandCase{"ResetNeedsYesWithoutATerminal", {"reset"}, 2, kSeeded, "", "--yes"},
        CommandCase{"ResetYes", {"reset", "--yes"}, 0, ""},
        CommandCase{"ResetConfirmedOnATerminal", {"reset"}, 0, "", "Delete all 3 saved values? [y/N] Deleted.\n", "", true, "y\n"},
        CommandCase{"ResetDeclinedOnATerminal", {"reset"}, 0, kSeeded, "Delete all 3 saved values? [y/N] Nothing deleted.\n", "", true, "\n"},
        // usage errors: exit 2, nothing written, stdout untouched
        CommandCase{"NoCommand", {}, 2, kSeeded, "", "usage:"},
        CommandCase{"UnknownCommand", {"frob"}, 2, kSeeded, "", "unknown command 'frob'"},
        CommandCase{"UnknownOption", {"set", "coin", "1", "--bogus"}, 2, kSeeded, "", "unknown option '--bogus'"},
        CommandCase{"TwoTypeFlags", {"set", "coin", "1", "--int", "--float"}, 2, kSeeded, "", "cannot both be given"},
        CommandCase{"SetWithoutValue", {"set", "coin"}, 2, kSeeded, "", "needs a KEY and a VALUE"},
        CommandCase{"SetTooManyWords", {"set", "coin", "1", "2"}, 2, kSeeded, "", "one KEY and one VALUE"},
        CommandCase{"SetEmptyKey", {"set", "", "1"}, 2, kSeeded, "", "KEY must not be empty"},
        CommandCase{"YesOnSet", {"set", "coin", "1", "--yes"}, 2, kSeeded, "", "--yes belongs to reset"},
        CommandCase{"GetWithoutKey", {"get"}, 2, kSeeded, "", "get needs a KEY"},
        CommandCase{"ListWithArgument", {"list", "coin"}, 2, kSeeded, "", "list takes no arguments"},
        CommandCase{"ResetWithTypeFlag", {"reset", "--yes", "--int"}, 2, kSeeded, "", "reset takes only --yes"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrefsCommandSet, AnOwnKeyStoredWithAnotherTypeIsRewrittenAsTheGamesType) {
    MemoryPreferenceStore store;
    store.SetInt("HLEATH_VALUE_DATA_", 3);  // what an older edit left: the game read it as the default
    // The rule that an existing key keeps its type would store int 4 here. For one of the game's
    // own keys the game's type wins over the stored one.
    Result r = Prefs(store, {"set", "HLEATH_VALUE_DATA_", "4"});
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(Dump(store), "HLEATH_VALUE_DATA_=float:4");
}

TEST(PrefsCommandSet, TheGamesKeysAreOneTableWithoutDoubles) {
    // The numbered flag is part of the identity: the same text may stand once as a plain key and
    // once as the stem of numbered ones, but not twice as either.
    std::set<std::pair<std::string_view, bool>> seen;
    for (const SavedKey& k : SavedKeys::kAll) {
        EXPECT_TRUE(seen.insert({k.key, k.numbered}).second) << k.key;
        // A numbered key is looked up with a number, 3 here, and a plain one as it stands. The
        // assertion is fatal because the next line dereferences what Find returns.
        ASSERT_TRUE(SavedKeys::Find(k.numbered ? k(3) : k.str())) << k.key;
        EXPECT_EQ(SavedKeys::Find(k.numbered ? k(3) : k.str())->type, k.type) << k.key;
    }
    EXPECT_FALSE(SavedKeys::Find("INDEX_WEAPON_DATA_x"));
    EXPECT_FALSE(SavedKeys::Find("coin"));
}

TEST(PrefsCommandList, SortedTabSeparatedWithShortestFloatsAndEscapes) {
    MemoryPreferenceStore store;
    // The entries go in out of order to show the sort, which goes by byte value: "Upper" comes
    // before "inf".
    store.SetString("zeta", "two\nlines\tand \\");
    store.SetInt("Upper", -3);
    store.SetFloat("third", 1.0f / 3.0f);
    store.SetFloat("tenth", 0.1f);
    // The smallest float is about 1.4e-45, yet one digit is enough to tell it from its neighbours,
    // so the shortest form is 1e-45.
    store.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    store.SetFloat("max", std::numeric_limits<float>::max());
    store.SetFloat("whole", 100.0f);
    store.SetFloat("negzero", -0.0f);
    store.SetFloat("inf", std::numeric_limits<float>::infinity());
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    // A raw tab in a key would look like a column break, so list has to escape keys as well as
    // values. The empty value leaves the third column empty.
    store.SetString("tab\tkey", "");
    Result r = Prefs(store, {"list"});
    EXPECT_EQ(r.exit, 0);
    EXPECT_EQ(r.err, "");
    // Each entry must stay one line of three columns. The backslash is escaped too, so that a
    // stored backslash followed by an n cannot be mistaken for a newline.
    EXPECT_EQ(r.out,
              "Upper\tint\t-3\n"
              "inf\tfloat\tinf\n"
              "max\tfloat\t3.4028235e+38\n"
              "nan\tfloat\tnan\n"
              "negzero\tfloat\t-0\n"
              "tab\\tkey\tstring\t\n"
              "tenth\tfloat\t0.1\n"
              "third\tfloat\t0.33333334\n"
              "tiny\tfloat\t1e-45\n"
              "whole\tfloat\t100\n"
              "zeta\tstring\ttwo\\nlines\\tand \\\\\n");
    EXPECT_EQ(Prefs(store, {"get", "zeta"}).out, "two\nlines\tand \\\n");  // get prints the raw value
}

TEST(PrefsCommandList, EmptyStorePrintsNothing) {
    MemoryPreferenceStore store;
    // An empty store is not an error and brings no heading or message, so a script simply reads
    // zero lines.
    Result r = Prefs(store, {"list"});
    EXPECT_EQ(r.exit, 0);
    EXPECT_EQ(r.out, "");
}

// What list prints for a float, set back, is the same float, across the whole range.
TEST(PrefsCommandList, FloatsReadBackExactly) {
    MemoryPreferenceStore store;
    uint32_t bits = 1;
    for (int i = 0; i < 4000; ++i) {
        // Unsigned arithmetic wraps at 2^32, so this steps through a fixed, repeatable run of bit
        // patterns. The first is 1015568748, a float of about 0.01664.
        bits = bits * 1664525u + 1013904223u;
        float f = std::bit_cast<float>(bits);
        // The printed "nan" does not carry a NaN's payload bits, so a comparison of bits could not
        // hold.
        if (std::isnan(f)) continue;
        store.SetFloat("f", f);
        std::string printed = Prefs(store, {"get", "f"}).out;
        ASSERT_FALSE(printed.empty());
        printed.pop_back();
        // Storing zero makes a set that did nothing show up, and it keeps the key a float: a new
        // key given "100" would become an int.
        store.SetFloat("f", 0);
        ASSERT_EQ(Prefs(store, {"set", "f", printed}).exit, 0) << printed;
        // Bits are compared because -0 == 0 holds for floats, and a lost sign would pass unseen.
        ASSERT_EQ(std::bit_cast<uint32_t>(store.GetFloat("f", 0)), bits) << printed;
    }
}

} // namespace
} // namespace gm
