/*
 * Cuts a comma-separated list into names and drops blanks, so "Linear, InSine" puts "Linear" at
 * index 0, its enumeration value.
 */
#include "engine/content/EnumNames.h"

namespace gm {

std::vector<std::string> SplitEnumNames(std::string_view text) {
    std::vector<std::string> out;
    std::string current;
    for (char c : text) {
        if (c == ',') {
            out.push_back(current);
            current.clear();
        } else if (c != ' ' && c != '\t' && c != '\n') {
            current += c;
        }
    }
    if (!current.empty()) out.push_back(current);
    return out;
}

} // namespace gm
