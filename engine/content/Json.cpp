#include "engine/content/Json.h"

namespace gm {

Json ParseContentJson(std::string_view text, std::string& error) {
    try {
        return Json::parse(text, nullptr, true, true);
    } catch (const Json::parse_error& e) {
        error = e.what();
        return Json(Json::value_t::discarded);
    }
}

} // namespace gm
