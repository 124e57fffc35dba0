// While a line is dragged, its two preview lines run from the finger's marker to the line's
// ends. Drawn above the points, they and their shadows must stop at the end beads' rims: the
// bead looks the same from every direction the finger pulls from as it did before the drag.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "board/BoardScreenshotFixture.h"
#include "core/board/MyGame.h"
#include "engine/Sprite.h"
#include "support/HeadlessGL.h"

namespace {

// The bead's face inside this radius (design units) must not change; the rim's soft edge
// outside it may meet the preview line.
constexpr float kFaceRadius = 19.0f;
// How far a channel may differ (filtering of the same picture).
constexpr int kChannelTolerance = 6;
// How far from the bead the finger pulls.
constexpr float kPullRadius = 130.0f;

float distanceToSegment(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b) {
    const engine::Vec2 ab = b - a;
    const float t = std::clamp((p - a).dot(ab) / ab.dot(ab), 0.0f, 1.0f);
    return (a + ab * t - p).length();
}

// The shot's pixels of the bead's face around the design position, in a fixed order.
std::vector<testsupport::Rgba> beadFace(const engine::Image& shot, engine::Vec2 design) {
    const float scale = static_cast<float>(shot.height()) / 1920.0f;
    std::vector<testsupport::Rgba> face;
    const int r = static_cast<int>(kFaceRadius * scale);
    const int cx = static_cast<int>(std::lround(design.x * scale));
    const int cy = static_cast<int>(std::lround(design.y * scale));
    for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
            if (dx * dx + dy * dy <= r * r)
                face.push_back(testsupport::pixelAt(shot, cx + dx, cy + dy));
        }
    }
    return face;
}

class BeadAboveLineEnd : public BoardScreenshotFixture {
protected:
    BeadAboveLineEnd() : BoardScreenshotFixture("beads") {}

    engine::Image frame() {
        session.step();
        return renderer->readPixels();
    }
};

TEST_F(BeadAboveLineEnd, PreviewLinesAndTheirShadowsStopAtTheEndBeadFromEveryDirection) {
    // Normal level 4 of the fixture: the line 12-14 along the middle row.
    MyGame* game = session.open(1, 4, 4);
    ASSERT_TRUE(session.settle());
    const int index = session.lineIndex(12, 14);
    ASSERT_GE(index, 0);
    const engine::Vec2 bead = session.screenOfPoint(12), far = session.screenOfPoint(14);
    const std::vector<testsupport::Rgba> before = beadFace(frame(), bead);

    int checked = 0;
    for (int step = 0; step < 12; ++step) {
        const int degrees = 15 + step * 30;
        const double angle = degrees * std::numbers::pi / 180.0;
        const engine::Vec2 finger = bead + engine::Vec2{static_cast<float>(std::cos(angle)),
                                                        static_cast<float>(std::sin(angle))} *
                                               kPullRadius;
        session.down(session.screenOfLineMiddle(index));
        session.step(2);
        session.move(finger);
        session.step(40);
        ASSERT_NE(game->getTouchMarker(), nullptr) << "no drag at step " << step;
        // Where the marker rests (it may have slid onto a nearby point), in screen terms.
        const engine::Vec2 marker = bead + (game->getTouchMarker()->getPosition() -
                                            game->getPointSprites()[12]->getPosition());
        // The preview line to the far end passes over this bead when the finger pulls from
        // beyond it: that is a line crossing the bead, not its end.
        if (distanceToSegment(bead, marker, far) > 40.0f) {
            const std::vector<testsupport::Rgba> during = beadFace(frame(), bead);
            ASSERT_EQ(during.size(), before.size());
            int changed = 0;
            for (std::size_t i = 0; i < during.size(); ++i) {
                const auto& a = before[i];
                const auto& b = during[i];
                changed += std::abs(a.r - b.r) > kChannelTolerance ||
                           std::abs(a.g - b.g) > kChannelTolerance ||
                           std::abs(a.b - b.b) > kChannelTolerance;
            }
            EXPECT_EQ(changed, 0) << "the bead's face changed with the finger at " << degrees
                                  << " degrees";
            if (changed > 0) shoot("bead_covered_" + std::to_string(degrees));
            // From above the line's shadow falls towards the bead: the picture to look at.
            if (degrees == 75) shoot("pull_from_above");
            ++checked;
        }
        // Let go away from every point, so that the band springs back and the line stays.
        const engine::Vec2 away{40.0f, 40.0f};
        session.move(away);
        session.step(20);
        session.up(away);
        session.step(60);
        ASSERT_TRUE(session.settle());
    }
    EXPECT_GE(checked, 8) << "too few directions left to look at";
}

}  // namespace
