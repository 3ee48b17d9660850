/*
 * Looks up one key at a time in a JSON object and writes the field only after the value has passed
 * its type check. Each Field returns the reader, so calls chain on past a bad value.
 */
#include "net/ApiRecordReader.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace gunman {

// The object is held by reference and must outlive the reader; the record name is used for log
// messages.
ApiRecordReader::ApiRecordReader(const nlohmann::json& object, std::string record)
    : object_(object), record_(std::move(record)) {}

const nlohmann::json* ApiRecordReader::Find(const char* key) const {
    auto it = object_.find(key);
    if (it == object_.end() || it->is_null()) return nullptr;
    return &*it;
}

ApiRecordReader& ApiRecordReader::WrongType(std::string_view key, std::string_view expected, std::string_view outcome) {
    gm::Log::Warningf("mysdk: answer field {}.{} is not {}; {}", record_, key, expected, outcome);
    return *this;
}

ApiRecordReader& ApiRecordReader::Field(const char* key, int& value) {
    const nlohmann::json* j = Find(key);
    if (!j) return *this;
    // A non-number becomes NaN, which equals nothing, so the one test below rejects it along with
    // 3.5 and 3000000000, while 3.0 passes as 3. Checking the range first keeps the casts to int
    // defined.
    double d = j->is_number() ? j->get<double>() : std::nan("");
    if (!(d == std::floor(d) && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()))
        return WrongType(key, "a whole number");
    value = j->is_number_float() ? static_cast<int>(d) : static_cast<int>(j->get<long long>());
    return *this;
}

ApiRecordReader& ApiRecordReader::Field(const char* key, std::string& value) {
    const nlohmann::json* j = Find(key);
    if (!j) return *this;
    if (!j->is_string()) return WrongType(key, "a text");
    value = j->get<std::string>();
    return *this;
}

} // namespace gunman
