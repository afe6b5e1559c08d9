#pragma once
#include <cstddef>
#include <cstdint>

// The script texts compiled into the program by the build (see
// cmake/parts/resources.cmake), for platforms without Windows resources.
struct EmbeddedScript {
    uint32_t name;  // resource name: 1 prelude, 2 collection, 3 sample; 0 ends the table
    const unsigned char* bytes;
    size_t size;    // without the NUL that follows the bytes
};

extern const EmbeddedScript kEmbeddedScripts[];

// The digest of the shipped collection text, computed when the program was built.
extern const uint32_t kShippedCollectionDigest;
