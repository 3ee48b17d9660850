/*
 * Reads an opponent as the base profile followed by the opponent's own keys.
 */
#include "net/GetOtherResultOb.h"

void GetOtherResultOb::Read(Myapi::ApiRecordReader& r) {
    LoginResultOb::Read(r);
    r.Field("otheruserid", otheruserid)
        .Field("otherusername", otherusername)
        .Field("otheruserdeviceid", otheruserdeviceid)
        .Field("type", type);
}
