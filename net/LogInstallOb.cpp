/*
 * Maps the install answer; a missing status stays 0.
 */
#include "net/LogInstallOb.h"

void LogInstallOb::Read(Myapi::ApiRecordReader& r) { r.Field("message", message).Field("status", status); }
