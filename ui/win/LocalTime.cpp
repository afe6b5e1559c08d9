/*
 * Copies the system's local time into a `CalendarTime`, without weekday and milliseconds.
 */
#include "ui/win/LocalTime.h"

#include <windows.h>

CalendarTime localCalendarTime() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return CalendarTime{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}
