/*
 * Computes the digest of a text and holds the digest a collection must match, which is the
 * built-in one until a process-wide override is set.
 */
#include "collection/CollectionDigest.h"

#include "collection/EmbeddedScripts.h"

namespace {
bool gOverridden = false;
uint32_t gExpected = 0;
}  // namespace

uint32_t collectionDigest(const char* text) {
    uint32_t digest = 2166136261u;
    if (!text) return digest;
    // Read as unsigned bytes, since a sign-extended char above 127 would change the upper bits of
    // the digest.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        digest ^= *p;
        digest *= 16777619u;
    }
    return digest;
}

uint32_t expectedCollectionDigest() { return gOverridden ? gExpected : kShippedCollectionDigest; }

void setExpectedCollectionDigest(uint32_t digest) {
    gOverridden = true;
    gExpected = digest;
}

void resetExpectedCollectionDigest() { gOverridden = false; }
