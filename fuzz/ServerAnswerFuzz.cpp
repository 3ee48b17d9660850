// The web service's answers: any body decodes into the game's records or fails with an error the call
// reports; nothing else escapes.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "net/ApiResultOb.h"
#include "net/GetOtherResultOb.h"
#include "net/LogInstallOb.h"
#include "net/LoginResultOb.h"

using namespace gunman;

namespace {

template <class Record>
void Decode(const std::string& text) {
    Record record;
    try {
        ApiRecordReader::Decode(text, record, "answer");
    } catch (const std::exception&) {
        // Refused answers become the call's error.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (gm::Log::SetConsoleLevel(gm::LogLevel::Error), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Decode<LoginResultOb>(text);
    Decode<GetOtherResultOb>(text);
    Decode<LogInstallOb>(text);
    Decode<ApiResultOb>(text);
    return 0;
}
