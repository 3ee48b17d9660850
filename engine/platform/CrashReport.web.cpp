#include "engine/platform/CrashReport.h"

// A page has no signals to catch: the browser's console shows what failed and where.
namespace gm {

void CrashReport::Install(const std::string&, std::string_view, std::string_view) {}
void CrashReport::SetContext(std::string_view, int) {}
std::string CrashReport::Path() { return {}; }
std::string CrashReport::Unannounced(const std::string&) { return {}; }

} // namespace gm
