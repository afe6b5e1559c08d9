#include "exhibition/PatternCompiler.h"

#include <atomic>
#include <system_error>

#include "collection/Registry.h"
#include "engine/Pattern.h"
#include "script/Level1Template.h"
#include "script/Template.h"

namespace {

std::atomic<bool> gThreads{true};

void handOut(Registry& museum, const CompileStop* stop) {
    for (uint32_t i = 0; i < museum.count(); ++i)
        if (auto* painting = dynamic_cast<Level1Template*>(museum.at(i))) painting->setCompileStop(stop);
}

}  // namespace

bool PatternCompiler::threadsAvailable() { return gThreads.load(std::memory_order_relaxed); }

void PatternCompiler::setThreadsAvailable(bool available) { gThreads.store(available, std::memory_order_relaxed); }

PatternCompiler::~PatternCompiler() {
    cancel();
    if (museum_) handOut(*museum_, nullptr);
}

void PatternCompiler::watch(Registry& museum) {
    if (museum_) handOut(*museum_, nullptr);
    museum_ = &museum;
    handOut(museum, &stop_);
}

bool PatternCompiler::start(Template& painting, Buffer& buffer) {
    cancel();
    stop_.clear();
    finished_.store(false, std::memory_order_relaxed);
    made_ = nullptr;
    if (!ownThread_) {
        painting_ = &painting;
        buffer_ = &buffer;
        finished_.store(true, std::memory_order_relaxed);
        return true;
    }
    try {
        worker_ = std::thread([this, &painting, &buffer] {
            made_ = painting.createPattern(buffer);
            finished_.store(true, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

Pattern* PatternCompiler::take() {
    if (painting_) {
        Template* painting = painting_;
        painting_ = nullptr;
        return painting->createPattern(*buffer_);
    }
    if (!worker_.joinable()) return nullptr;
    worker_.join();
    Pattern* made = made_;
    made_ = nullptr;
    return made;
}

void PatternCompiler::cancel() {
    painting_ = nullptr;
    if (!worker_.joinable()) return;
    stop_.request();
    delete take();
}
