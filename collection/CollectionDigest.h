#pragma once
#include <cstdint>

// The 32-bit digest (FNV-1a) of a collection text up to its terminating NUL.
// The build computes the same digest of the shipped text; a collection that
// does not match it is not shown.
uint32_t collectionDigest(const char* text);

// The digest the collection must have: the shipped text's, unless a collection
// of one's own was declared with `setExpectedCollectionDigest` (tests and tools
// that bring their own texts).
uint32_t expectedCollectionDigest();
void setExpectedCollectionDigest(uint32_t digest);
// Back to the shipped text's digest.
void resetExpectedCollectionDigest();
