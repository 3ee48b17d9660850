/*
 * Reads a profile; each element of playerbuilding is read by BaseBuildingOb::Read.
 */
#include "net/LoginResultOb.h"

void LoginResultOb::Read(Myapi::ApiRecordReader& r) {
    r.Field("status", status)
        .Field("currentcoin", currentcoin)
        .Field("coinlost", coinlost)
        .Field("attack", attack)
        .Field("playerbuilding", playerbuilding);
}
