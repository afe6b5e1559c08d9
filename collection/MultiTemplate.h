#pragma once
#include <cstdint>
#include <memory>

#include "engine/Pattern.h"
#include "script/Template.h"

class Registry;

// A playlist: a template that answers each request for a pattern with one of
// a painting it has chosen from a registry (the museum), then chooses the painting for
// the next request. A painting shown through a playlist ends after at most
// kFrameLimit frames.
class MultiTemplate : public Template {
public:
    static constexpr uint32_t kFrameLimit = 7500;

    // Wraps the pattern of one painting and ends it after kFrameLimit painted frames.
    class Proxy : public Pattern {
    public:
        explicit Proxy(Pattern* wrapped) : wrapped_(wrapped) {}
        ~Proxy() override = default;
        int paint() override;
        bool advance() override;
        void restart() override;
        // The painting's own template, not the playlist.
        Template* sourceTemplate() const override { return wrapped_->sourceTemplate(); }

        uint32_t painted() const { return painted_; }

    private:
        std::unique_ptr<Pattern> wrapped_;
        uint32_t painted_ = 0;
    };

    // The registry is read only through count() and at(), and outlives the playlist.
    explicit MultiTemplate(const Registry* registry) : registry_(registry) {}
    ~MultiTemplate() override = default;

    Pattern* createPattern(Buffer& buffer) override;
    // The two halves of `createPattern`, for a show that makes the next
    // pattern while the painting before it is still on show: `makeChosen`
    // makes the bare pattern of the painting chosen for the next request
    // (none when the playlist is disabled or the painting cannot be made)
    // and leaves the choice where it is, so that the walk's stored position
    // still names the painting on show; `moveOn` is called when that pattern
    // goes on show (or has failed): it chooses the following painting and
    // wraps the pattern as `createPattern` does. `makeChosen` may run on
    // another thread as long as nothing else uses the playlist meanwhile.
    Pattern* makeChosen(Buffer& buffer);
    Pattern* moveOn(Pattern* made);
    // True when the registry holds an enabled painting (a playlist does not count).
    bool isEnabled() const override;
    const char* derivation() const override { return ""; }
    // The proportion and frame style of the painting the next pattern will show.
    double proportion() const override;
    int32_t frame() const override;

    // Chooses a new painting for the next request.
    virtual void next() = 0;

    Template* current() const { return current_; }

    // Whether an entry can be chosen: enabled, and not a playlist.
    static bool isChoosable(const Template* entry);

protected:
    // `proportion` and `frame` choose a first painting when there is none.
    Template* ensureCurrent() const;

    const Registry* registry_;
    Template* current_ = nullptr;  // owned by the registry
};
