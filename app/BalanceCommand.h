#pragma once
// `gunman balance --seeds A..B [--maps M..N] [--jobs J] [--out DIR]`: for each seed the bot first climbs
// the game from a fresh install to the last chosen map, keeping a copy of the saved data at the first
// load of each map (health, weapon, money, the shop, the difficulty's history: all a player reaching
// it has); then it plays each map once per seed from that seed's copy. All runs are parallel processes
// of this same binary; balance.json and balance.html in DIR tell each map's win rate against its band
// (a map some climb never reached is flagged) and the other measures, and a table is printed at the
// end. Runs are headless and seeded, so the same seeds give the same report.
#include <iosfwd>
#include <string>
#include <vector>

namespace gunman {

// self: the path of this binary (the runs are its children). Returns the exit code: 0 when every map
// is inside its band, 1 when some map is outside it or a run failed, 2 on bad arguments.
int RunBalanceCommand(const std::string& self, const std::vector<std::string>& args, std::ostream& out,
                      std::ostream& err);

} // namespace gunman
