#pragma once
// How a localised text is recased, and which kind of label receives it.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/content/EnumNames.h"

namespace gunman {

enum class StateCapText : int32_t { None = 0, FirstCap = 1, FirstCapOnly = 2, AllCap = 3, AllLow = 4 };

// Every kind writes the node's Text: this runtime's interface and world labels are one component.
enum class TypeText : int32_t { Text_UI = 0, Text_Mesh_pro_ui = 1, Text_Mesh_pro = 2 };

// The rule applied to UTF-8 text, letter by letter (accented and Vietnamese letters included):
// None unchanged; FirstCap the first letter up, the rest unchanged; FirstCapOnly all down, then the
// first up; AllCap all up; AllLow all down. The empty text stays empty.
std::string ApplyCap(std::string_view text, StateCapText rule);

} // namespace gunman

GM_ENUM_NAMES(gunman::StateCapText, None, FirstCap, FirstCapOnly, AllCap, AllLow)
GM_ENUM_NAMES(gunman::TypeText, Text_UI, Text_Mesh_pro_ui, Text_Mesh_pro)
