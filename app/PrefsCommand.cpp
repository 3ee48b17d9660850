/*
 * Lists, reads, writes and clears entries of a preference store from command-line words, giving
 * its answer as text on the streams passed in and as an exit code. RunPrefsCommand takes the
 * command from the first word, has the remaining words split into flags and positional words,
 * checks that the command accepts them, and hands over to one function per command. Those
 * functions keep no state between calls: the store is the only thing they share. Commands that
 * write read the store again afterwards, and their exit code rests on what they find there.
 */
#include "app/PrefsCommand.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <iostream>
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "base/SavedKeys.h"

namespace gunman {

using gm::PreferenceStore;
using gm::PrefEntry;
using gm::PrefType;
using gm::PrefTypeName;

namespace {

constexpr std::string_view kUsage =
    "usage: gunman prefs list\n"
    "       gunman prefs get KEY\n"
    "       gunman prefs set KEY VALUE [--int|--float|--string]\n"
    "       gunman prefs reset [--yes]\n";

// Exit codes: a missing key and a failed write both give 1, while 2 is kept for a command line
// that was refused, so a script can tell the two apart.
constexpr int kOk = 0;
constexpr int kNotFound = 1;
constexpr int kFailed = 1;
constexpr int kUsageError = 2;

// Returns the exit code as well as printing, so a caller can refuse and leave in one statement:
// `return Usage(err, ...)`.
int Usage(std::ostream& err, std::string_view message) {
    err << "gunman prefs: " << message << "\n" << kUsage;
    return kUsageError;
}

// Keeps a `list` entry on one line with its tabs only between fields. The backslash is doubled so
// that a stored backslash followed by n (printed `\\n`) can't be mistaken for a real line break
// (printed `\n`).
std::string Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default:
            // Where char is signed, UTF-8 bytes from 0x80 up are negative; without the cast they
            // would pass as below 0x20 and be escaped.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) out += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
            else out += c;
        }
    }
    return out;
}

// Drops a plus only when no second sign follows: "+5" becomes "5", while "+-5" and "++5" keep
// theirs and so fail to parse. A lone "+" stays too.
std::string_view StripPlus(std::string_view text) {
    // from_chars takes no '+'; people type one.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

// Reads into a long long so that the caller can tell a number too big for 32 bits from text that
// is no integer. Beyond long long the answer is nullopt, as for "abc".
std::optional<long long> ParseInteger(std::string_view text) {
    text = StripPlus(text);
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The parse stops at the first character that doesn't fit, so "12abc" yields 12 without an
    // error; requiring the end of the text is what rejects it.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

// Digits with an optional sign, point and exponent: what a person means by "a number".
bool LooksDecimal(std::string_view text) {
    size_t i = 0, n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    }
    // Digits on both sides of the point are counted together: "5." and ".5" pass, "." and "-"
    // don't.
    if (digits == 0) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < n && text[i] >= '0' && text[i] <= '9') ++i, ++expDigits;
        // An exponent mark needs digits after it, so "1e" and "2e+" are text.
        if (expDigits == 0) return false;
    }
    return i == n;
}

enum class FloatParse { Ok, NotANumber, OutOfRange };

// Accepts decimal numbers, and inf/nan since `list` prints them that way.
FloatParse ParseFloat(std::string_view text, float& value) {
    text = StripPlus(text);
    if (text.empty()) return FloatParse::NotANumber;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // Checked before the range: "1e999" is consumed whole and is out of range, but "1e999x" is not
    // a number at all.
    if (end != text.data() + text.size()) return FloatParse::NotANumber;
    if (ec == std::errc::result_out_of_range) return FloatParse::OutOfRange;
    if (ec != std::errc()) return FloatParse::NotANumber;
    return FloatParse::Ok;
}

bool SameValue(const PrefEntry& a, const PrefEntry& b) {
    if (a.type != b.type) return false;
    switch (a.type) {
    case PrefType::Int: return a.intValue == b.intValue;
    case PrefType::Float:
        // NaN differs from itself, so without the first test a NaN that was saved correctly would
        // count as a failed write. The other values are compared as floats, the precision SetFloat
        // is given.
        return (std::isnan(a.floatValue) && std::isnan(b.floatValue)) ||
               static_cast<float>(a.floatValue) == static_cast<float>(b.floatValue);
    case PrefType::String: return a.stringValue == b.stringValue;
    }
    return false;
}

// The positional words are views into the strings of args, which must outlive this.
struct Words {
    std::vector<std::string_view> positional;
    std::optional<PrefType> type;
    bool yes = false;
};

// Flags may stand anywhere among the words; anything else, "-5" included, is a positional word.
int SplitWords(const std::vector<std::string>& args, Words& words, std::ostream& err) {
    bool optionsEnded = false;
    // Starts at 1 because args[0] is the command itself.
    for (size_t i = 1; i < args.size(); ++i) {
        std::string_view a = args[i];
        // A bare "--" gets past this test once and ends the options; from then on each word is
        // positional, so `set KEY -- --int` stores the text "--int".
        if (optionsEnded || a.size() < 2 || a.substr(0, 2) != "--") {
            words.positional.push_back(a);
            continue;
        }
        std::optional<PrefType> type;
        if (a == "--") optionsEnded = true;
        else if (a == "--int") type = PrefType::Int;
        else if (a == "--float") type = PrefType::Float;
        else if (a == "--string") type = PrefType::String;
        else if (a == "--yes") words.yes = true;
        else return Usage(err, fmt::format("unknown option '{}' (put \"--\" before a value that starts with \"--\")", a));
        if (type) {
            // Repeating the same type flag is harmless; only two different ones conflict.
            if (words.type && *words.type != *type)
                return Usage(err, fmt::format("--{} and --{} cannot both be given", PrefTypeName(*words.type), PrefTypeName(*type)));
            words.type = type;
        }
    }
    return kOk;
}

int List(PreferenceStore& store, std::ostream& out) {
    for (const PrefEntry& e : store.All())
        out << Escape(e.key) << '\t' << PrefTypeName(e.type) << '\t'
            << (e.type == PrefType::String ? Escape(e.stringValue) : FormatPrefValue(e)) << '\n';
    return kOk;
}

// `get` prints the value as stored, for scripts, except the control bytes that would drive the
// terminal (escapes, cursor moves, a bell): those become \xNN; lines and tabs stay.
std::string TerminalSafe(std::string_view text) {
    std::string out;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // A carriage return is escaped here too, as \x0d. Backslashes are not doubled, unlike in
        // Escape, so ordinary text comes out unchanged.
        if ((u < 0x20 && c != '\n' && c != '\t') || u == 0x7f) out += fmt::format("\\x{:02x}", u);
        else out += c;
    }
    return out;
}

int GetCommand(PreferenceStore& store, std::string_view key, std::ostream& out, std::ostream& err) {
    auto e = store.Get(key);
    if (!e) {
        err << "gunman prefs: no saved value for key '" << Escape(key) << "'\n";
        return kNotFound;
    }
    out << TerminalSafe(FormatPrefValue(*e)) << '\n';
    return kOk;
}

// Settles the type first: the game's own, then the flag, then that of the value already saved,
// then a guess from the text. The value is parsed and range-checked before the setter is called,
// so a refused value leaves the store as it was. Last, the entry is read back and compared with
// what was asked for.
int SetCommand(PreferenceStore& store, std::string_view key, std::string_view value, std::optional<PrefType> flag,
               std::ostream& err) {
    if (key.empty()) return Usage(err, "KEY must not be empty");
    auto existing = store.Get(key);
    const auto own = SavedKeys::Find(key);
    if (own && flag && *flag != own->type)
        return Usage(err, fmt::format("key '{}' is the game's own and holds {} {}; it cannot be made {} {}", key,
                                      own->type == PrefType::Int ? "an" : "a", PrefTypeName(own->type),
                                      *flag == PrefType::Int ? "an" : "a", PrefTypeName(*flag)));
    // The game's own keys take the game's type, whatever an older edit left there.
    std::optional<PrefType> type = own ? std::optional(own->type) : flag ? flag : existing ? std::optional(existing->type) : std::nullopt;
    // Why a value is refused, and how to store it anyway.
    auto why = [&](PrefType t) {
        if (own) return fmt::format(" (key '{}' is the game's own {})", key, PrefTypeName(t));
        // With a flag the type was the user's own choice, so there is no other reason to give.
        if (flag) return std::string();
        return fmt::format(" (key '{}' holds {} {}; pass --int, --float or --string to change its type)", key,
                           t == PrefType::Int ? "an" : "a", PrefTypeName(t));
    };

    // Filled in alongside the write, as the entry that should be read back afterwards.
    PrefEntry wanted;
    wanted.key = key;
    if (!type) {
        // "42" becomes an int. "3000000000" doesn't fit 32 bits and falls through to float, like
        // "1.5". "inf" and "nan" don't look decimal and become strings unless --float is given.
        if (auto i = ParseInteger(value); i && *i >= INT_MIN && *i <= INT_MAX) type = PrefType::Int;
        else if (LooksDecimal(value)) type = PrefType::Float;
        else type = PrefType::String;
        if (*type == PrefType::Float) {
            float f = 0;
            // Range is tested here, ahead of the Float case below, because the type was only
            // guessed: that case's message would say the key already holds a float.
            if (ParseFloat(value, f) != FloatParse::Ok)
                return Usage(err, fmt::format("'{}' is out of range for a float; pass --string to store it as text", value));
        }
    }
    wanted.type = *type;
    switch (*type) {
    case PrefType::Int: {
        auto i = ParseInteger(value);
        if (!i) return Usage(err, fmt::format("'{}' is not an integer{}", value, why(PrefType::Int)));
        // Must come before the cast to int below, which would otherwise store a different number.
        if (*i < INT_MIN || *i > INT_MAX)
            return Usage(err, fmt::format("'{}' is out of range for a 32-bit integer{}", value, why(PrefType::Int)));
        wanted.intValue = *i;
        store.SetInt(key, static_cast<int>(*i));
        break;
    }
    case PrefType::Float: {
        float f = 0;
        switch (ParseFloat(value, f)) {
        case FloatParse::NotANumber:
            return Usage(err, fmt::format("'{}' is not a number{}", value, why(PrefType::Float)));
        case FloatParse::OutOfRange:
            return Usage(err, fmt::format("'{}' is out of range for a float{}", value, why(PrefType::Float)));
        case FloatParse::Ok: break;
        }
        wanted.floatValue = f;
        store.SetFloat(key, f);
        break;
    }
    case PrefType::String:
        wanted.stringValue = value;
        store.SetString(key, value);
        break;
    }
    // The store logs why a write failed; the exit code must not claim it worked.
    auto written = store.Get(key);
    // A missing entry, another type or another value each count as a failed write.
    if (!written || !SameValue(*written, wanted)) {
        err << "gunman prefs: could not save key '" << key << "'\n";
        return kFailed;
    }
    return kOk;
}

int ResetCommand(PreferenceStore& store, bool yes, bool stdinIsTerminal, std::istream& in, std::ostream& out,
                 std::ostream& err) {
    if (!yes) {
        // Without a terminal nobody can answer the prompt, so the command refuses and deletes
        // nothing.
        if (!stdinIsTerminal) {
            err << "gunman prefs: reset deletes every saved value; not run from a terminal, so pass --yes to confirm\n";
            return kUsageError;
        }
        size_t count = store.All().size();
        out << "Delete all " << count << " saved value" << (count == 1 ? "" : "s") << "? [y/N] " << std::flush;
        std::string answer;
        // End of input counts as an empty answer, and so as no.
        if (!std::getline(in, answer)) answer.clear();
        while (!answer.empty() && (answer.back() == '\r' || answer.back() == ' ')) answer.pop_back();
        while (!answer.empty() && answer.front() == ' ') answer.erase(answer.begin());
        if (answer != "y" && answer != "Y" && answer != "yes" && answer != "Yes" && answer != "YES") {
            out << "Nothing deleted.\n";
            // Declining is a normal outcome, not a failure: exit code 0.
            return kOk;
        }
    }
    store.DeleteAll();
    // The store is listed again, since DeleteAll's call here yields no result to check.
    if (!store.All().empty()) {
        err << "gunman prefs: could not delete the saved values\n";
        return kFailed;
    }
    if (!yes) out << "Deleted.\n";
    return kOk;
}

} // namespace

std::string FormatPrefValue(const PrefEntry& entry) {
    switch (entry.type) {
    case PrefType::Int: return std::to_string(entry.intValue);
    case PrefType::Float: {
        char buf[64];
        // Gives the shortest text that reads back as the same float. The cast matters: 0.1f
        // printed as a double would show 0.10000000149011612 instead of 0.1.
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<float>(entry.floatValue));
        return ec == std::errc() ? std::string(buf, end) : std::string("nan");
    }
    case PrefType::String: return entry.stringValue;
    }
    return {};
}

int RunPrefsCommand(PreferenceStore& store, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err, bool stdinIsTerminal, std::istream& in) {
    if (args.empty()) return Usage(err, "missing command");
    const std::string& command = args[0];
    // Handled before the words are split, so help still works with stray words or unknown flags
    // after it.
    if (command == "help" || command == "--help" || command == "-h") {
        out << kUsage;
        return kOk;
    }
    Words words;
    // Option errors come before the command name is checked: an unknown command with an unknown
    // flag is reported for its flag.
    if (int rc = SplitWords(args, words, err); rc != kOk) return rc;
    auto& pos = words.positional;

    if (command == "list") {
        // Flags meant for other commands are refused rather than ignored, here and in the branches
        // below.
        if (!pos.empty() || words.type || words.yes) return Usage(err, "list takes no arguments");
        return List(store, out);
    }
    if (command == "get") {
        if (words.type || words.yes) return Usage(err, "get takes no options");
        if (pos.size() != 1) return Usage(err, pos.empty() ? "get needs a KEY" : "get takes one KEY");
        return GetCommand(store, pos[0], out, err);
    }
    if (command == "set") {
        if (words.yes) return Usage(err, "--yes belongs to reset");
        if (pos.size() != 2)
            return Usage(err, pos.size() < 2 ? "set needs a KEY and a VALUE" : "set takes one KEY and one VALUE (quote a VALUE with spaces)");
        return SetCommand(store, pos[0], pos[1], words.type, err);
    }
    if (command == "reset") {
        if (!pos.empty() || words.type) return Usage(err, "reset takes only --yes");
        return ResetCommand(store, words.yes, stdinIsTerminal, in, out, err);
    }
    return Usage(err, fmt::format("unknown command '{}'", command));
}

// Takes the answer to the reset prompt from standard input; the longer overload lets the caller
// supply another stream.
int RunPrefsCommand(PreferenceStore& store, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err, bool stdinIsTerminal) {
    return RunPrefsCommand(store, args, out, err, stdinIsTerminal, std::cin);
}

} // namespace gunman
