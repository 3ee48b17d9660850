#include "app/PrefsCommand.h"

#include <ostream>

namespace gunman {

// The browser has no command line: the saved data is the page's own.
int RunPrefsCommand(gm::PreferenceStore&, const std::vector<std::string>&, std::ostream&, std::ostream& err,
                    bool, std::istream&) {
    err << "gunman: the prefs command is not part of the browser build\n";
    return 2;
}

int RunPrefsCommand(gm::PreferenceStore&, const std::vector<std::string>&, std::ostream&, std::ostream& err,
                    bool) {
    err << "gunman: the prefs command is not part of the browser build\n";
    return 2;
}

} // namespace gunman
