// The saved stage record: whatever the store holds, reading it never fails hard, and what it reads
// saves again and reads back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/StageData.h"

using namespace gunman;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto record = StageData::FromJson(text);
    if (!record) return 0;
    auto again = StageData::FromJson(record->ToJson());
    if (!again || again->stage != record->stage || again->level != record->level) __builtin_trap();
    return 0;
}
