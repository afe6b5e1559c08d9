/*
 * Supplies the default seed time by asking the shared random generator's clock.
 */
#include "exhibition/ExhibitionHost.h"

#include "engine/Random.h"

uint64_t ExhibitionHost::currentFileTime() { return Random::currentFileTime(); }
