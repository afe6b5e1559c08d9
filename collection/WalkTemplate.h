#pragma once
#include <cstdint>

#include "collection/MultiTemplate.h"

// "Entire collection": the enabled paintings in catalog order, over and over.
// Where the walk stopped is kept in the setting "LastWalked", so the next run
// goes on with the painting after the last one shown.
class WalkTemplate : public MultiTemplate {
public:
    explicit WalkTemplate(const Registry* registry);

    uint32_t catalogNumber() const override { return 0; }
    const char* title() const override { return "Entire collection"; }
    const char* notes() const override { return "Walks through the collection from beginning."; }
    void next() override;

    int32_t position() const { return position_; }

private:
    int32_t position_;
    bool claimed_ = false;  // the first painting has been chosen and stored
};
