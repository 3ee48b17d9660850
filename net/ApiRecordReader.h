#pragma once
// Fills a result record from a server answer by matching JSON keys to field names. It is lenient on
// purpose: keys without a field are ignored, absent or null keys keep the field's default, and a
// value of the wrong type keeps the default and is logged. A record lists its fields once:
//
//   void Read(ApiRecordReader& r) { r.Field("message", message).Field("status", status); }
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace gunman {

class ApiRecordReader {
public:
    ApiRecordReader(const nlohmann::json& object, std::string record);

    // Parses a whole answer into a record; throws when the text is not JSON or not a JSON object.
    template <class K>
    static void Decode(const std::string& text, K& out, std::string record) {
        nlohmann::json j = nlohmann::json::parse(text);
        if (!j.is_object()) throw std::runtime_error("JSON must represent an object type");
        ApiRecordReader reader(j, std::move(record));
        out.Read(reader);
    }

    ApiRecordReader& Field(const char* key, int& value);
    ApiRecordReader& Field(const char* key, std::string& value);

    // A list of records; an item that is not an object is skipped.
    template <class R>
    ApiRecordReader& Field(const char* key, std::vector<R>& value) {
        const nlohmann::json* j = Find(key);
        if (!j) return *this;
        if (!j->is_array()) return WrongType(key, "a list");
        std::vector<R> items;
        for (size_t i = 0; i < j->size(); ++i) {
            const nlohmann::json& item = (*j)[i];
            std::string name = std::string(key) + "[" + std::to_string(i) + "]";
            if (!item.is_object()) {
                WrongType(name, "an object", "the item is skipped");
                continue;
            }
            ApiRecordReader inner(item, record_ + "." + name);
            R& r = items.emplace_back();
            r.Read(inner);
        }
        value = std::move(items);
        return *this;
    }

private:
    const nlohmann::json* Find(const char* key) const;
    ApiRecordReader& WrongType(std::string_view key, std::string_view expected,
                               std::string_view outcome = "the default is kept");

    const nlohmann::json& object_;
    std::string record_;
};

} // namespace gunman
