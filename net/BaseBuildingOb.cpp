/*
 * Reads one building; absent keys leave its numbers at 0.
 */
#include "net/BaseBuildingOb.h"

void BaseBuildingOb::Read(Myapi::ApiRecordReader& r) {
    r.Field("id", id).Field("level", level).Field("levellost", levellost);
}
