#pragma once
// `gunman prefs list | get KEY | set KEY VALUE [--int|--float|--string] | reset [--yes]`.
// The app parses the global options and passes the words after `prefs`.
//
//   list   KEY<TAB>int|float|string<TAB>VALUE per line, sorted by key; floats in the shortest form
//          that reads back exactly. A tab, newline, carriage return or backslash inside a key or a
//          string value prints as \t, \n, \r or \\ so each entry stays one line.
//   get    the value alone (strings unescaped).
//   set    one of the game's own keys (base/SavedKeys.h) takes the type the game reads it as: a
//          VALUE that does not fit it, or a type flag naming another, is refused. Any other key keeps
//          the type it has unless a type flag names one; a new one without a flag is an int if VALUE
//          is a 32-bit integer, else a float if it is a decimal number, else a string. "-5" is a
//          value, not an option; "--" ends the options.
//   reset  deletes every saved value; asks y/N on a terminal, and needs --yes otherwise.
//
// Exit codes: 0 done (also a declined reset), 1 no such key (get) or the store did not take the
// change, 2 usage error (nothing is written).
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"

namespace gunman {

int RunPrefsCommand(gm::PreferenceStore& store, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err, bool stdinIsTerminal, std::istream& in);
// Reads the reset confirmation from std::cin.
int RunPrefsCommand(gm::PreferenceStore& store, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err, bool stdinIsTerminal);

// The text `list` and `get` print for an entry's value (floats shortest round-trip).
std::string FormatPrefValue(const gm::PrefEntry& entry);

} // namespace gunman
