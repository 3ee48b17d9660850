/*
 * Reads the process's memory figures from Linux's /proc on each call; a file that cannot be opened
 * or parsed gives 0.
 */
#include "app/ProcessMemory.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace gunman {

long ResidentKb() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    // statm counts pages, not KiB: 500 resident pages of 4096 bytes give 500 * 4 = 2000.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long PeakResidentKb() {
    long kb = 0;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "VmHWM:", 6) == 0 && std::sscanf(line + 6, "%ld", &kb) == 1) break;
        std::fclose(f);
    }
    return kb;
}

} // namespace gunman
