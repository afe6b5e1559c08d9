/*
 * Chains the fields with &&, so they are added in a fixed order and the first one that fails stops
 * the rest and makes the result 0.
 */
#include "ui/UploadForm.h"

#include "settings/ProductInfo.h"

namespace UploadForm {

int fill(FormData& form, const ProductInfo& product, const CalendarTime& now, const char* script) {
    const FileTime& created = product.moduleCreationTime;
    // The high half is widened to 64 bits before the shift, because shifting a 32-bit value by 32
    // is undefined.
    return form.addText("cid", product.ProductId) &&
           form.addVersion("version", product.versionMajor, product.versionMinor, product.versionBuild,
                           product.versionRevision) &&
           form.addFileTime("clientdate", (uint64_t(created.highDateTime) << 32) | created.lowDateTime) &&
           form.addDate("postdate", now) && form.addText("script", script);
}

}  // namespace UploadForm
