#pragma once
// The process's own memory, as the kernel counts it: for the run report and the soak.

namespace gunman {

// Resident memory now, in KiB (0 where it cannot be read).
long ResidentKb();
// The highest resident memory of the process so far, in KiB (0 where it cannot be read).
long PeakResidentKb();

} // namespace gunman
