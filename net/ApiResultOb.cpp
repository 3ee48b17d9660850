/*
 * Maps two JSON keys to fields; an absent one leaves its field unchanged.
 */
#include "net/ApiResultOb.h"

namespace gunman {

void ApiResultOb::Read(ApiRecordReader& r) { r.Field("message", message).Field("status", status); }

} // namespace gunman
