#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/LabelSheet.h"
#include "engine/render/Renderer.h"
#include "support/HeadlessGL.h"

namespace {

using engine::Label;
using engine::LabelSheet;

const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A row of numbered labels across the frame, as level buttons carry them, each in its own
// colour and some with an outline.
struct Numbers {
    std::shared_ptr<engine::Node> root = engine::Node::create();
    std::vector<Label*> labels;

    explicit Numbers(const std::shared_ptr<LabelSheet>& sheet) {
        for (int i = 0; i < 4; ++i) {
            auto label = Label::createWithTTF(std::to_string(i + 7), kFont, 13);
            label->setTextColor({static_cast<std::uint8_t>(60 * i + 40), 200, 90, 255});
            if (i % 2 == 1) label->enableOutline({20, 20, 200, 255}, 1);
            label->setPosition(8.0f + 16.0f * static_cast<float>(i), 20.0f + 7.0f * i);
            if (sheet) label->setSheet(sheet);
            labels.push_back(root->addChild(std::move(label)));
        }
    }
};

class LabelSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kFont)) GTEST_SKIP() << "fonts-dejavu-core is needed";
    }
};

// Members of a sheet look exactly as labels with textures of their own, pixel for pixel, and
// are drawn in one draw call instead of one each.
TEST_F(LabelSheetTest, MembersLookAsAloneInOneDrawCall) {
    TL_REQUIRE_GL(gl);
    Numbers alone(nullptr);
    const engine::Image expected = gl->drawFrame(*alone.root);
    EXPECT_EQ(gl->renderer().lastFrameStats().drawCalls, 4);

    const auto sheet = LabelSheet::create();
    Numbers packed(sheet);
    const engine::Image frame = gl->drawFrame(*packed.root);
    EXPECT_TRUE(std::ranges::equal(frame.pixels(), expected.pixels()));
    EXPECT_EQ(gl->renderer().lastFrameStats().drawCalls, 1);
    EXPECT_EQ(sheet->memberCount(), 4u);
    EXPECT_EQ(sheet->packCount(), 1);
}

// A changed member (text, colour, outline) is packed again once for all its changes before
// the next draw and shows its new look; one that goes leaves the others drawn as they were.
TEST_F(LabelSheetTest, ChangesArePackedOnceAndMembersLeaveCleanly) {
    TL_REQUIRE_GL(gl);
    const auto sheet = LabelSheet::create();
    Numbers packed(sheet);
    Numbers alone(nullptr);
    gl->drawFrame(*packed.root);
    ASSERT_EQ(sheet->packCount(), 1);

    for (Numbers* numbers : {&packed, &alone}) {
        numbers->labels[0]->setString("123");
        numbers->labels[0]->setTextColor({250, 250, 250, 255});
        numbers->labels[2]->enableOutline({200, 20, 20, 255}, 2);
    }
    const engine::Image changed = gl->drawFrame(*packed.root);
    EXPECT_EQ(sheet->packCount(), 2);
    EXPECT_TRUE(std::ranges::equal(changed.pixels(), gl->drawFrame(*alone.root).pixels()));
    gl->drawFrame(*packed.root);
    EXPECT_EQ(sheet->packCount(), 2) << "nothing changed, nothing packed";

    for (Numbers* numbers : {&packed, &alone}) numbers->labels[1]->removeFromParent();
    const engine::Image fewer = gl->drawFrame(*packed.root);
    EXPECT_EQ(sheet->memberCount(), 3u);
    EXPECT_TRUE(std::ranges::equal(fewer.pixels(), gl->drawFrame(*alone.root).pixels()));

    packed.labels[3]->setSheet(nullptr);  // on its own again
    EXPECT_EQ(sheet->memberCount(), 2u);
    EXPECT_TRUE(std::ranges::equal(gl->drawFrame(*packed.root).pixels(), fewer.pixels()));
}

}  // namespace
