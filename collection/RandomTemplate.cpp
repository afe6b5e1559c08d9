/*
 * Draws catalog positions until one holds a choosable painting; the `isEnabled` check beforehand
 * keeps the loop from searching a catalog without any.
 */
#include "collection/RandomTemplate.h"

#include "collection/Registry.h"
#include "engine/Random.h"

void RandomTemplate::next() {
    current_ = nullptr;
    if (!isEnabled()) return;
    uint32_t n = registry_->count();
    for (;;) {
        uint32_t r = uint32_t(Random::next());
        // Scales r below 32768 to 0..n-1: n = 10 and r = 16384 give 5.
        uint32_t position = (n * r) >> 15;
        Template* entry = registry_->at(position);
        if (isChoosable(entry)) {
            current_ = entry;
            return;
        }
    }
}
