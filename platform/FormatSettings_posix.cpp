/*
 * Splits one reading of the system clock into local date and time parts, down to whole
 * milliseconds.
 */
#include <sys/time.h>
#include <time.h>

#include "platform/FormatSettings.h"

namespace platform {

DateTimeParts Now() {
    timeval now{};
    gettimeofday(&now, nullptr);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    // The tm structure counts years from 1900 and months from 0.
    return {local.tm_year + 1900,
            local.tm_mon + 1,
            local.tm_mday,
            local.tm_hour,
            local.tm_min,
            local.tm_sec,
            static_cast<int>(now.tv_usec / 1000)};
}

}  // namespace platform
