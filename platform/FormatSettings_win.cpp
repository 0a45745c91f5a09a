/*
 * Takes local date and time from one system call, already in calendar numbering.
 */
#include <windows.h>

#include "platform/FormatSettings.h"

namespace platform {

DateTimeParts Now() {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

}  // namespace platform
