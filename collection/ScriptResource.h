#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

// One built-in script text (resource type 12033), copied and NUL-terminated.
// When the resource does not exist the object holds no text.
class ScriptResource {
public:
    static constexpr uint32_t kType = 12033;
    static constexpr uint32_t kPrelude = 1;
    static constexpr uint32_t kCollection = 2;
    static constexpr uint32_t kSample = 3;

    // Finds the bytes of a resource of type 12033 by its name; false when
    // there is none. The bytes stay owned by whoever found them.
    using Finder = bool (*)(uint32_t name, const unsigned char*& bytes, size_t& size);

    explicit ScriptResource(uint32_t name);
    ~ScriptResource();
    ScriptResource(const ScriptResource&) = delete;
    ScriptResource& operator=(const ScriptResource&) = delete;

    // The text, or null when the resource does not exist.
    const char* text() const { return text_.get(); }
    size_t length() const { return length_; }

    // Where resources are found: the Windows module hands in its own;
    // null chooses the texts compiled into the program.
    static void setFinder(Finder finder);
    static bool findBuiltIn(uint32_t name, const unsigned char*& bytes, size_t& size);

private:
    std::unique_ptr<char[]> text_;
    size_t length_ = 0;
};
