#include "app/BalanceCommand.h"

#include <ostream>

namespace gunman {

// The balance tool runs the game in child processes, which a page cannot start.
int RunBalanceCommand(const std::string&, const std::vector<std::string>&, std::ostream&, std::ostream& err) {
    err << "gunman: the balance command is not part of the browser build\n";
    return 2;
}

} // namespace gunman
