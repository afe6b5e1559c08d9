#pragma once
#include "settings/ProductInfo.h"

// The creation time of the running program's file, or its last change where
// the file system keeps no creation time, as the product record holds it.
// Zero when neither can be had (and where the system has no /proc/self/exe).
FileTime programFileTime();
