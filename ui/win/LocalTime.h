#pragma once

#include "ui/FormData.h"

// The date and time of this computer's clock, in its own time zone: the
// "postdate" of an upload.
CalendarTime localCalendarTime();
