/*
 * Reads the inherited base fields first, then the opponent's own, from the same JSON object.
 */
#include "net/GetOtherResultOb.h"

namespace gunman {

void GetOtherResultOb::Read(ApiRecordReader& r) {
    LoginResultOb::Read(r);
    r.Field("otheruserid", otheruserid)
        .Field("otherusername", otherusername)
        .Field("otheruserdeviceid", otheruserdeviceid)
        .Field("type", type);
}

} // namespace gunman
