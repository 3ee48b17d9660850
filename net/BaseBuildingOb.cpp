/*
 * Reads a building's three whole numbers; a missing or mistyped one is left unchanged.
 */
#include "net/BaseBuildingOb.h"

namespace gunman {

void BaseBuildingOb::Read(ApiRecordReader& r) {
    r.Field("id", id).Field("level", level).Field("levellost", levellost);
}

} // namespace gunman
