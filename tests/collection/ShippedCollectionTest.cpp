/*
 * Walks the catalog built from the shipped texts and compiles each painting at two screen sizes,
 * asking every resulting pattern for a first frame. The sample script is compiled on its own,
 * outside the catalog, with only the prelude taken from the museum.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "buffers/DisplayBuffer.h"
#include "collection/MultiTemplate.h"
#include "collection/Museum.h"
#include "collection/ScriptResource.h"
#include "engine/Pattern.h"
#include "script/ErrorMessage.h"
#include "script/Level1Template.h"
#include "tests/support/TestMuseum.h"

namespace {

// The built-in texts, with no user painting.
class ShippedCollectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture member is constructed before SetUp runs, so these two settings override
        // whatever its constructor put in place.
        ScriptResource::setFinder(nullptr);
        TestMuseum::userPath().clear();
    }
    TestMuseum fixture;
};

TEST_F(ShippedCollectionTest, EveryPaintingIsEnabledAndCompilesForSmallAndMediumScreens) {
    Museum* museum = Museum::instance();
    // Stops here on a short catalog: at(0) and at(1) need their entries, and the loop from 2 would
    // otherwise pass without checking a painting.
    ASSERT_GT(museum->count(), 2u) << "the shipped collection did not load";
    EXPECT_EQ(museum->at(0)->catalogNumber(), 0u);
    EXPECT_EQ(museum->at(1)->catalogNumber(), 1u);
    for (uint32_t i = 2; i < museum->count(); ++i) {
        Template* painting = museum->at(i);
        SCOPED_TRACE("catalog " + std::to_string(painting->catalogNumber()));
        EXPECT_GE(painting->catalogNumber(), 16u);
        EXPECT_TRUE(painting->isEnabled());
        EXPECT_STRNE(painting->title(), "");
        EXPECT_GE(painting->frame(), 1);
        for (Rect size : {Rect{0, 0, 150, 150}, Rect{0, 0, 640, 480}}) {
            // Declared before the pattern, so it is destroyed after it.
            DisplayBuffer buffer(size);
            std::unique_ptr<Pattern> pattern(painting->createPattern(buffer));
            // Null for a template of another kind, whose failure is then reported without a script
            // error.
            auto* script = dynamic_cast<Level1Template*>(painting);
            EXPECT_TRUE(pattern) << (script ? wordError(script->lastError()) : std::string());
            if (pattern) {
                EXPECT_TRUE(pattern->advance());
            }
        }
    }
}

TEST_F(ShippedCollectionTest, TheSampleIsANewPaintingThatCompiles) {
    Museum* museum = Museum::instance();
    ScriptResource sample(ScriptResource::kSample);
    // Fatal, so that a null text never reaches the template's constructor.
    ASSERT_NE(sample.text(), nullptr);
    Level1Template script(sample.text(), museum->prelude());
    EXPECT_EQ(script.catalogNumber(), 0xFFFFFFFFu);
    EXPECT_TRUE(script.isEnabled());
    DisplayBuffer buffer(Rect{0, 0, 320, 240});
    std::unique_ptr<Pattern> pattern(script.createPattern(buffer));
    EXPECT_TRUE(pattern) << wordError(script.lastError());
}

}  // namespace
