/*
 * Copies a script's bytes from the installed finder, or from the embedded table when none is set,
 * into a terminated buffer of its own.
 */
#include "collection/ScriptResource.h"

#include <cstring>
#include <new>

#include "collection/EmbeddedScripts.h"

namespace {
ScriptResource::Finder gFinder = nullptr;
}  // namespace

ScriptResource::ScriptResource(uint32_t name) {
    const unsigned char* bytes = nullptr;
    size_t size = 0;
    Finder finder = gFinder ? gFinder : &ScriptResource::findBuiltIn;
    // Returning here leaves the text null, whereas a resource of size 0 yields an empty string.
    if (!finder(name, bytes, size) || (!bytes && size)) return;
    text_.reset(new (std::nothrow) char[size + 1]);
    if (!text_) return;
    if (size) std::memcpy(text_.get(), bytes, size);
    text_[size] = '\0';
    length_ = size;
}

ScriptResource::~ScriptResource() = default;

void ScriptResource::setFinder(Finder finder) { gFinder = finder; }

bool ScriptResource::findBuiltIn(uint32_t name, const unsigned char*& bytes, size_t& size) {
    // The table ends at the entry whose bytes are null.
    for (const EmbeddedScript* s = kEmbeddedScripts; s->bytes; ++s) {
        if (s->name == name) {
            bytes = s->bytes;
            size = s->size;
            return true;
        }
    }
    return false;
}
