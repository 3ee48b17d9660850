/*
 * Maps the profile's JSON fields, including the building list, onto the record.
 */
#include "net/LoginResultOb.h"

namespace gunman {

void LoginResultOb::Read(ApiRecordReader& r) {
    r.Field("status", status)
        .Field("currentcoin", currentcoin)
        .Field("coinlost", coinlost)
        .Field("attack", attack)
        .Field("playerbuilding", playerbuilding);
}

} // namespace gunman
