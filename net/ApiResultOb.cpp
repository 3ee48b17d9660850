/*
 * Maps the plain answer's two JSON keys onto its fields.
 */
#include "net/ApiResultOb.h"

namespace Myapi {

void ApiResultOb::Read(ApiRecordReader& r) { r.Field("message", message).Field("status", status); }

} // namespace Myapi
