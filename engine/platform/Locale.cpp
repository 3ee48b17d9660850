/*
 * Turns a POSIX locale name into a lower-case language and an upper-case country, leaving empty
 * what it cannot read.
 */
#include "engine/platform/Locale.h"

#include <cctype>
#include <cstdlib>

namespace gm {
namespace {

bool AllLetters(std::string_view s) {
    for (char c : s)
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    return !s.empty();
}

std::string Cased(std::string_view s, bool upper) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(c)) : std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

Locale Locale::Parse(std::string_view name) {
    Locale out;
    // Cuts off the encoding and modifier: "pt_br.UTF-8" becomes "pt_br", which gives "pt" and
    // "BR".
    std::string_view base = name.substr(0, name.find_first_of(".@"));
    if (base.empty() || base == "C" || base == "POSIX") return out;
    std::string_view lang = base.substr(0, base.find('_'));
    if (lang.size() < 2 || lang.size() > 3 || !AllLetters(lang)) return out;
    out.language = Cased(lang, false);
    if (lang.size() < base.size()) {
        std::string_view country = base.substr(lang.size() + 1);
        // A country that is not two letters is dropped but the language stays, so "es_419" gives
        // only "es".
        if (country.size() == 2 && AllLetters(country)) out.country = Cased(country, true);
    }
    return out;
}

Locale Locale::FromEnvironment() {
    // The first variable that is not empty decides, even when it is "C" and yields an empty
    // locale.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return Parse(v);
    return Locale{};
}

} // namespace gm
