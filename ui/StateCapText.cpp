/*
 * Recases text by decoding UTF-8 to code points, mapping them one by one and encoding them again.
 * Working on bytes would break letters that take more than one.
 */
#include "ui/StateCapText.h"

#include <cwctype>
#include <locale.h>
#include <vector>

#include "engine/core/Utf8.h"

namespace gunman {

namespace {

// Case mapping of the UTF-8 C locale, whatever locale the process runs in; without it, ASCII only.
locale_t Utf8() {
    // Made on first use and kept for the whole run. If the system lacks this locale the result is
    // null, and the callers fall back to shifting by 32: 'a' is 97 and 'A' is 65.
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

uint32_t Upper(uint32_t c) {
    if (locale_t l = Utf8()) return static_cast<uint32_t>(towupper_l(static_cast<wint_t>(c), l));
    return c >= 'a' && c <= 'z' ? c - 32 : c;
}

uint32_t Lower(uint32_t c) {
    if (locale_t l = Utf8()) return static_cast<uint32_t>(towlower_l(static_cast<wint_t>(c), l));
    return c >= 'A' && c <= 'Z' ? c + 32 : c;
}

} // namespace

std::string ApplyCap(std::string_view text, StateCapText rule) {
    if (text.empty() || rule == StateCapText::None) return std::string(text);
    // A number outside the enum, cast from data, leaves the text as it is.
    if (rule != StateCapText::FirstCap && rule != StateCapText::FirstCapOnly && rule != StateCapText::AllCap &&
        rule != StateCapText::AllLow)
        return std::string(text);
    std::vector<uint32_t> cps = gm::DecodeUtf8(text);
    for (size_t i = 0; i < cps.size(); ++i) {
        switch (rule) {
        case StateCapText::FirstCap: if (i == 0) cps[i] = Upper(cps[i]); break;
        case StateCapText::FirstCapOnly: cps[i] = i == 0 ? Upper(cps[i]) : Lower(cps[i]); break;
        case StateCapText::AllCap: cps[i] = Upper(cps[i]); break;
        case StateCapText::AllLow: cps[i] = Lower(cps[i]); break;
        default: break;
        }
    }
    std::string out;
    for (uint32_t cp : cps) gm::AppendUtf8(cp, out);
    return out;
}

} // namespace gunman
