#pragma once
// Identifiers that single out a player (the device id, the advertising id) as a log line shows them:
// whole when the log shows debug lines, otherwise only their first characters, enough to tell two
// apart while reading a log.
#include <initializer_list>
#include <string>
#include <string_view>

namespace gm {

std::string LoggedId(std::string_view id);
// An address whose query values under these keys are shown as LoggedId shows them.
std::string LoggedUrl(std::string_view url, std::initializer_list<std::string_view> idKeys = {"deviceid", "idfa"});

} // namespace gm
