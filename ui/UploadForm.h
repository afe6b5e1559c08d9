#pragma once
#include <cstddef>

#include "ui/FormData.h"

struct ProductInfo;

// The form that sends a painting to the contribution page.
namespace UploadForm {

// Characters the encoded form may take.
constexpr size_t kCapacity = 30000;

// Fills an empty form with, in order: "cid" (the product id), "version" (the
// module's version), "clientdate" (the module file's creation time),
// "postdate" (`now`, the local time of sending) and "script" (the painting's
// text). 1 when every field fitted; 0 means the painting is too large to send.
int fill(FormData& form, const ProductInfo& product, const CalendarTime& now, const char* script);

}  // namespace UploadForm
