#pragma once
// The player's language and country, read from the POSIX locale ("de_AT.UTF-8" -> "de", "AT").
#include <string>
#include <string_view>

namespace gm {

struct Locale {
    std::string language = "en";  // ISO 639 code, lower case
    std::string country = "US";   // ISO 3166 code, upper case

    // A locale name: language[_COUNTRY][.codeset][@modifier]. "C", "POSIX", empty and unreadable
    // names give the defaults; a readable language without a country keeps the default country.
    static Locale Parse(std::string_view name);
    // From LC_ALL, else LC_MESSAGES, else LANG (the first that is set and not empty).
    static Locale FromEnvironment();
};

} // namespace gm
