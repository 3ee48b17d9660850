#include "base/StageData.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.h"

namespace gunman {

namespace {

std::optional<int> ReadInt(const nlohmann::ordered_json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end() || !it->is_number_integer()) return std::nullopt;
    // Unsigned and signed members both land here; anything past int would wrap.
    if (it->is_number_unsigned()) {
        auto v = it->get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(v);
    }
    auto v = it->get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
}

} // namespace

std::string StageData::ToJson() const {
    nlohmann::ordered_json j;
    j["stage"] = stage;
    j["level"] = level;
    return j.dump();
}

std::optional<StageData> StageData::FromJson(std::string_view text, bool* complete) {
    // The record is two numbers; anything much larger is damage, refused before it is parsed.
    static constexpr gm::JsonLimits kLimits{.maxBytes = 4096, .maxDepth = 8, .maxMembers = 64};
    nlohmann::ordered_json j;
    std::string error;
    if (!gm::ParseBoundedJson(text, kLimits, j, error) || !j.is_object()) return std::nullopt;
    auto stage = ReadInt(j, "stage");
    auto level = ReadInt(j, "level");
    // A record with one readable member keeps it; the other takes its default.
    if (!stage && !level) return std::nullopt;
    if (complete) *complete = stage && level;
    StageData data;
    data.stage = stage.value_or(data.stage);
    data.level = level.value_or(data.level);
    return data;
}

} // namespace gunman
