#include "collection/WalkTemplate.h"

#include "collection/Registry.h"
#include "settings/SettingsStore.h"

WalkTemplate::WalkTemplate(const Registry* registry)
    : MultiTemplate(registry), position_(SettingsStore::readInt("LastWalked", -1)) {}

void WalkTemplate::next() {
    // The position written is the one of the painting whose pattern was made
    // last, the one on show. The first choice goes on from the stored value
    // as it is now and is stored at once: a show started at the same time on
    // another screen has moved it since this walk was made, and goes on from
    // this one's choice in turn.
    bool first = !claimed_;
    if (first) position_ = SettingsStore::readInt("LastWalked", -1);
    else SettingsStore::writeInt("LastWalked", position_);
    current_ = nullptr;
    if (!registry_) return;
    uint32_t n = registry_->count();
    // One round of the catalog finds a painting whenever the playlist is enabled.
    for (uint32_t tries = 0; tries <= n; ++tries) {
        uint32_t step = uint32_t(position_) + 1;  // taken as unsigned: -1 and below start over
        position_ = step >= n ? 0 : int32_t(step);
        Template* entry = registry_->at(uint32_t(position_));
        if (isChoosable(entry)) {
            current_ = entry;
            if (first) SettingsStore::writeInt("LastWalked", position_);
            claimed_ = true;
            return;
        }
    }
}
