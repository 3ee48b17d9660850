#pragma once
// `gunman balance --seeds A..B [--maps M..N] [--jobs J] [--out DIR]`: the bot plays each map once per
// seed, from the saved state a player reaching that map would have, in parallel processes of this same
// binary; balance.json and balance.html in DIR tell each map's win rate against its band and the other
// measures, and a table is printed at the end. Runs are headless and seeded, so the same seeds give the
// same report.
#include <iosfwd>
#include <string>
#include <vector>

// self: the path of this binary (the runs are its children). Returns the exit code: 0 when every map
// is inside its band, 1 when some map is outside it or a run failed, 2 on bad arguments.
int RunBalanceCommand(const std::string& self, const std::vector<std::string>& args, std::ostream& out,
                      std::ostream& err);
