// Every painting of the shipped collection must compile within the
// compilation's memory budget on the largest screens people use, the
// picture filling the whole screen. The memory a painting needs at a size is
// worked out from two cheap compilations at small sizes: the effect tables do
// not depend on the size, and each attractor adds its map of one byte per
// pixel and its channel tables.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "buffers/DisplayBuffer.h"
#include "collection/Museum.h"
#include "collection/ScriptResource.h"
#include "engine/Pattern.h"
#include "script/CompileBudget.h"
#include "script/ErrorMessage.h"
#include "script/Level1Template.h"

namespace {

uint64_t usedAt(Level1Template& painting, int32_t width, int32_t height) {
    DisplayBuffer buffer(Rect{0, 0, width, height});
    std::unique_ptr<Pattern> p(painting.createPattern(buffer));
    EXPECT_NE(p, nullptr) << wordError(painting.lastError());
    return painting.budget().used();
}

TEST(CollectionBudget, EveryPaintingFitsTheBudgetOnA4KScreen) {
    ScriptResource::setFinder(nullptr);
    ScriptResource prelude(ScriptResource::kPrelude);
    ScriptResource collection(ScriptResource::kCollection);
    ASSERT_NE(prelude.text(), nullptr);
    ASSERT_NE(collection.text(), nullptr);
    Level1Template scope(prelude.text(), nullptr);
    const uint64_t small = CompileBudget::attractorBytes(8, 6), larger = CompileBudget::attractorBytes(16, 12);
    for (const std::string& piece : Museum::splitCollection(collection.text())) {
        Level1Template painting(piece.c_str(), &scope);
        SCOPED_TRACE("catalog " + std::to_string(painting.catalogNumber()));
        ASSERT_TRUE(painting.isEnabled());
        const uint64_t a = usedAt(painting, 8, 6), b = usedAt(painting, 16, 12);
        ASSERT_EQ((b - a) % (larger - small), 0u);
        const uint64_t attractors = (b - a) / (larger - small);
        const uint64_t effects = a - attractors * small;
        const uint64_t at4K = effects + attractors * CompileBudget::attractorBytes(3840, 2160);
        EXPECT_LE(at4K, CompileBudget::kMaxBytes) << attractors << " attractors, " << effects << " bytes of effects";
    }
}

}  // namespace
