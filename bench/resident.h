// A process's own resident memory, as the kernel counts it (/proc/self/status), for the
// benchmarks' memory figures.
#pragma once

#include <cstdio>
#include <cstring>

namespace bench {

// The field of /proc/self/status in MiB: "VmHWM" is the peak resident set so far, "VmRSS" the
// resident set now. Negative when it cannot be read (not Linux).
inline double ResidentMiB(const char* field) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    double kib = -1;
    size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            std::sscanf(line + length + 1, "%lf", &kib);
            break;
        }
    std::fclose(status);
    return kib < 0 ? -1 : kib / 1024;
}

}  // namespace bench
