#pragma once
#include <cstdint>

#include "collection/MultiTemplate.h"

// "Random picture": any enabled painting, chosen with the shared random
// generator; the same one may come twice in a row.
class RandomTemplate : public MultiTemplate {
public:
    explicit RandomTemplate(const Registry* registry) : MultiTemplate(registry) {}

    uint32_t catalogNumber() const override { return 1; }
    const char* title() const override { return "Random picture"; }
    const char* notes() const override { return "Shows a random painting from the collection."; }
    void next() override;
};
