#pragma once
#include <cstdint>

class Template;

// A catalog of templates keyed by catalog number, in ascending order of the
// number (compared as unsigned).
class Registry {
public:
    virtual ~Registry() = default;
    virtual uint32_t count() const = 0;
    // Registers a template under its own catalog number and takes it over.
    // When the number is taken the first one stays: the new template is
    // destroyed and false is answered.
    virtual bool add(Template* entry) = 0;
    // Destroys and unregisters the template of that number, if there is one.
    virtual void remove(uint32_t catalogNumber) = 0;
    // Destroys and unregisters every template, in catalog order.
    virtual void clear() = 0;
    virtual Template* find(uint32_t catalogNumber) const = 0;
    // The entry at a position in catalog order; null at `count` or beyond.
    virtual Template* at(uint32_t position) const = 0;
};
