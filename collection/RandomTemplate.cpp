/*
 * Draws catalog positions until one holds a choosable painting.
 */
#include "collection/RandomTemplate.h"

#include "collection/Museum.h"
#include "engine/Random.h"

void RandomTemplate::next() {
    current_ = nullptr;
    if (!isEnabled()) return;
    uint32_t n = museum_->count();
    for (;;) {
        uint32_t r = uint32_t(Random::next());
        // With n = 12, a draw of 16384 gives position 6.
        uint32_t position = (n * r) >> 15;
        Template* entry = museum_->at(position);
        if (isChoosable(entry)) {
            current_ = entry;
            return;
        }
    }
}
