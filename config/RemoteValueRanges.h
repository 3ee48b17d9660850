#pragma once
// The numbers the remote configuration sends, with what each is and the range the game takes it in:
// the difficulty and money values, the fields of an advert region record and the update prompt's status. They are one table in
// code rather than content data: they are not tuning (the tuning comes from the remote side itself)
// but the limits within which the code that uses each value stays sound - a percentage below -100
// turns an enemy's health negative, a wait of months overflows its milliseconds - so they change only
// with that code.
//
// A value is taken when it is a whole number (60, "60" or 60.0; never 60.5) within its key's range.
// Anything else is refused for itself alone: one line names the value and why, and the caller keeps
// the stored value.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace gunman {

class RemoteValueRanges {
public:
    enum class Kind { Percent, Money, Count, Seconds, Choice };
    struct Range {
        std::string_view key;
        Kind kind;
        int min;
        int max;
    };

    // The key's range; null for a key the table does not know.
    static const Range* Find(std::string_view key);

    // `owner` says whose value it is in the log line ("remote value", "region VN").
    static std::optional<int> FromText(std::string_view owner, std::string_view key, std::string_view text);
    // A field of a JSON record: a number, or a number written as text.
    static std::optional<int> FromJson(std::string_view owner, std::string_view key, const nlohmann::ordered_json& value);
    // The same without the line: why says what is wrong ("is not a whole number", "is outside 0..9 (a choice)").
    static std::optional<int> Check(std::string_view key, const nlohmann::ordered_json& value, std::string& why);
};

} // namespace gunman
