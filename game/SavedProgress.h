#pragma once
// Where the player is, said twice in the saved data: the stage record ("stageData": stage and level
// within it) and the map index ("STAGE_DATA_": the map the next "Game" scene loads). The game moves
// them together, but a save written by hand, by `gunman prefs set` or by an older build can hold one
// without the other, or two that disagree. Before a level loads, Agree makes them name one place:
// - only one of them saved: the other is worked out from it;
// - both saved and naming different maps: the one further along wins (a player never loses a level
//   to a damaged save), the other is kept under its "_replaced" key, and the mend is logged.
#include "base/StageData.h"

namespace gunman {

class SavedProgress {
public:
    // The map that a position this many levels in plays: the tutorial 0, then 1..30, and after map 30
    // the maps start again from 1 while the stage count goes on (31 is map 1, 36 map 6).
    static int MapOf(int levelsPassed);
    // The stage record of a map index on the first pass through the maps.
    static StageData RecordOf(int map);
    // Mends the two keys so they agree (see above); a save that already agrees is left alone.
    static void Agree();
};

} // namespace gunman
