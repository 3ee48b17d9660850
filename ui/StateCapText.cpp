#include "ui/StateCapText.h"

#include <cwctype>
#include <locale.h>
#include <vector>

namespace {

// Case mapping of the UTF-8 C locale, whatever locale the process runs in; without it, ASCII only.
locale_t Utf8() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

std::vector<char32_t> Decode(std::string_view s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + static_cast<size_t>(extra) >= s.size())) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = extra ? c & (0x3Fu >> extra) : c;
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}

void Encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char32_t Upper(char32_t c) {
    if (locale_t l = Utf8()) return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), l));
    return c >= 'a' && c <= 'z' ? c - 32 : c;
}

char32_t Lower(char32_t c) {
    if (locale_t l = Utf8()) return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), l));
    return c >= 'A' && c <= 'Z' ? c + 32 : c;
}

} // namespace

std::string ApplyCap(std::string_view text, StateCapText rule) {
    if (text.empty() || rule == StateCapText::None) return std::string(text);
    if (rule != StateCapText::FirstCap && rule != StateCapText::FirstCapOnly && rule != StateCapText::AllCap &&
        rule != StateCapText::AllLow)
        return std::string(text);
    std::vector<char32_t> cps = Decode(text);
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
    for (char32_t cp : cps) Encode(cp, out);
    return out;
}
