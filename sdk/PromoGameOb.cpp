/*
 * Turns the stored promotion text into records that can be shown. The text is parsed within a size
 * limit, its outer shape is checked, then every record is tested by itself. A text that fails as a
 * whole gives an empty list, while a bad record costs only itself.
 */
#include "sdk/PromoGameOb.h"

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "sdk/ImageLoader.h"

namespace gunman {

std::vector<PromoGameOb> PromoGameOb::ReadList(std::string_view text) {
    std::vector<PromoGameOb> games;
    if (text.empty()) return games;
    nlohmann::ordered_json doc;
    std::string error;
    gm::JsonLimits limits;
    limits.maxBytes = 1u << 20;
    if (!gm::ParseBoundedJson(text, limits, doc, error)) {
        gm::Log::Warning("mysdk: the promotion list is not readable: " + error);
        return games;
    }
    if (!doc.is_object() || !doc.contains("games") || !doc["games"].is_array()) {
        gm::Log::Warning("mysdk: the promotion list has no \"games\" list");
        return games;
    }
    // A missing field and one that is not a text both read as empty, so a numeric "appid" leaves
    // the record in and a numeric "name" drops it.
    auto field = [](const nlohmann::ordered_json& record, const char* name) {
        auto it = record.find(name);
        return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    size_t index = 0;
    for (const auto& record : doc["games"]) {
        // Raised before the checks, so a logged number is the record's place counted from 1,
        // skipped ones included.
        ++index;
        if (!record.is_object()) {
            gm::Log::Warningf("mysdk: promotion {} is not a record; left out", index);
            continue;
        }
        PromoGameOb game{field(record, "name"), field(record, "pkg"), field(record, "appid"),
                         field(record, "icon"), field(record, "link"), field(record, "des")};
        if (game.name.empty() || !ImageLoader::IsImageUrl(game.icon)) {
            gm::Log::Warningf("mysdk: promotion {} has no name or no http(s) icon; left out", index);
            continue;
        }
        games.push_back(std::move(game));
    }
    return games;
}

} // namespace gunman
