// Language and country from the locale variables.
#include <gtest/gtest.h>

#include "engine/platform/Locale.h"
#include "engine/platform/PlatformTestUtil.h"

namespace gm {
namespace {

// Runs locale names through the parser from a table, then checks which environment variable
// supplies the name. Each row pairs an input with the language and country expected, and whatever
// cannot be read falls back to en and US separately, so "es_419" keeps its language but takes the
// default country.
struct LocaleCase {
    const char* name;
    const char* language;
    const char* country;
};

TEST(Locale, ParsesLocaleNames) {
    const LocaleCase cases[] = {
        {"de_AT.UTF-8", "de", "AT"},
        {"pt_BR", "pt", "BR"},
        {"sr_RS.utf8@latin", "sr", "RS"},
        {"EN_gb", "en", "GB"},      // cased as the codes are written
        {"fil_PH.UTF-8", "fil", "PH"},
        {"fr", "fr", "US"},         // no country: the default one
        {"es_419", "es", "US"},     // a region number is no country code
        {"C", "en", "US"},
        {"C.UTF-8", "en", "US"},
        {"POSIX", "en", "US"},
        {"", "en", "US"},
        {"1234_56", "en", "US"},
        {"_AT", "en", "US"},
    };
    for (const auto& c : cases) {
        Locale l = Locale::Parse(c.name);
        EXPECT_EQ(l.language, c.language) << c.name;
        EXPECT_EQ(l.country, c.country) << c.name;
    }
}

TEST(Locale, LcAllThenLcMessagesThenLang) {
    // All three are cleared first, or the locale of the machine running the test would decide the
    // results.
    test::ScopedEnv all("LC_ALL", std::nullopt), messages("LC_MESSAGES", std::nullopt), lang("LANG", std::nullopt);
    EXPECT_EQ(Locale::FromEnvironment().country, "US");
    {
        test::ScopedEnv l("LANG", "de_AT.UTF-8");
        EXPECT_EQ(Locale::FromEnvironment().country, "AT");
        // LANG is still de_AT here, so getting "it" shows that LC_MESSAGES outranks it.
        test::ScopedEnv m("LC_MESSAGES", "it_CH.UTF-8");
        EXPECT_EQ(Locale::FromEnvironment().language, "it");
        test::ScopedEnv emptyAll("LC_ALL", "");  // set but empty: skipped
        EXPECT_EQ(Locale::FromEnvironment().country, "CH");
        // A second override of LC_ALL in one scope is fine: they are undone in reverse order,
        // first back to the empty value and then to unset.
        test::ScopedEnv a("LC_ALL", "ja_JP.UTF-8");
        Locale l2 = Locale::FromEnvironment();
        EXPECT_EQ(l2.language, "ja");
        EXPECT_EQ(l2.country, "JP");
    }
}

} // namespace
} // namespace gm
