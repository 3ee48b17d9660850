/*
 * Maps the answer's message and status fields onto the record.
 */
#include "net/LogInstallOb.h"

namespace gunman {

void LogInstallOb::Read(ApiRecordReader& r) { r.Field("message", message).Field("status", status); }

} // namespace gunman
