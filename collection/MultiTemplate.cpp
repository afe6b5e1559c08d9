#include "collection/MultiTemplate.h"

#include "collection/Registry.h"

int MultiTemplate::Proxy::paint() {
    int result = wrapped_->paint();
    ++painted_;
    return result;
}

bool MultiTemplate::Proxy::advance() {
    bool running = wrapped_->advance();
    return running && painted_ < kFrameLimit;
}

void MultiTemplate::Proxy::restart() {
    wrapped_->restart();
    painted_ = 0;
}

bool MultiTemplate::isChoosable(const Template* entry) {
    return entry && !dynamic_cast<const MultiTemplate*>(entry) && entry->isEnabled();
}

bool MultiTemplate::isEnabled() const {
    if (!registry_) return false;
    uint32_t n = registry_->count();
    for (uint32_t i = 0; i < n; ++i)
        if (isChoosable(registry_->at(i))) return true;
    return false;
}

Pattern* MultiTemplate::createPattern(Buffer& buffer) {
    if (!isEnabled()) return nullptr;
    return moveOn(makeChosen(buffer));
}

Pattern* MultiTemplate::makeChosen(Buffer& buffer) {
    if (!isEnabled()) return nullptr;
    if (!current_) next();
    return current_ ? current_->createPattern(buffer) : nullptr;
}

Pattern* MultiTemplate::moveOn(Pattern* made) {
    // The choice moves on whether or not the painting could be made; a
    // disabled playlist never chose one.
    if (current_) next();
    if (!made) return nullptr;
    return new Proxy(made);
}

Template* MultiTemplate::ensureCurrent() const {
    if (!current_) {
        if (!isEnabled()) return nullptr;
        // Choosing is part of reading what the next painting will be; the
        // playlist is never a const object, only seen through a const slot.
        const_cast<MultiTemplate*>(this)->next();
    }
    return current_;
}

double MultiTemplate::proportion() const {
    Template* t = ensureCurrent();
    return t ? t->proportion() : 0.0;
}

int32_t MultiTemplate::frame() const {
    Template* t = ensureCurrent();
    return t ? t->frame() : 0;
}
