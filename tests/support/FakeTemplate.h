#pragma once
#include <cstdint>
#include <string>

#include "engine/Pattern.h"
#include "script/Template.h"

// A pattern that runs a fixed number of frames (UINT32_MAX: forever) and
// counts what it was asked to do.
class FakePattern : public Pattern {
public:
    FakePattern(Template* source, uint32_t length, int* alive = nullptr)
        : source_(source), length_(length), alive_(alive) {
        if (alive_) ++*alive_;
    }
    ~FakePattern() override {
        if (alive_) --*alive_;
    }
    int paint() override {
        ++paints;
        return 1;
    }
    bool advance() override {
        // A length of 2 gives true twice, then false until restart. At the end advanced_ stays
        // put.
        if (length_ != UINT32_MAX && advanced_ >= length_) return false;
        ++advanced_;
        return true;
    }
    void restart() override {
        // Only the frame position goes back; `paints` keeps counting across restarts.
        advanced_ = 0;
        ++restarts;
    }
    Template* sourceTemplate() const override { return source_; }

    uint32_t paints = 0;
    uint32_t restarts = 0;

private:
    Template* source_;
    uint32_t length_;
    uint32_t advanced_ = 0;
    int* alive_;
};

// A painting with a passport of one's choosing whose patterns run `length`
// frames; `length` 0 means no pattern can be made, kNoFrames a pattern that
// ends before its first frame.
class FakeTemplate : public Template {
public:
    FakeTemplate(uint32_t number, std::string title, bool enabled = true, uint32_t length = 10,
                 double proportion = 0.0, int32_t frame = 1, std::string derivation = "")
        : number_(number), title_(std::move(title)), derivation_(std::move(derivation)), enabled_(enabled),
          length_(length), proportion_(proportion), frame_(frame) {}

    static constexpr uint32_t kNoFrames = UINT32_MAX - 1;

    Pattern* createPattern(Buffer&) override {
        ++patternsAsked;
        if (!enabled_ || length_ == 0) return nullptr;
        return new FakePattern(this, length_ == kNoFrames ? 0 : length_, &alivePatterns);
    }
    bool isEnabled() const override { return enabled_; }
    uint32_t catalogNumber() const override { return number_; }
    const char* title() const override { return title_.c_str(); }
    const char* derivation() const override { return derivation_.c_str(); }
    const char* notes() const override { return ""; }
    double proportion() const override { return proportion_; }
    int32_t frame() const override { return frame_; }

    int patternsAsked = 0;
    int alivePatterns = 0;

private:
    uint32_t number_;
    std::string title_;
    std::string derivation_;
    bool enabled_;
    uint32_t length_;
    double proportion_;
    int32_t frame_;
};
