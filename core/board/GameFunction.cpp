/*
 * Joins the board's sprites to the plain geometry of GameRules. The touch and move checks turn
 * engine vectors into Point2f, hand the lines over as a view that reads each sprite's segment on
 * demand, and convert the answers back where needed. The other functions write sprites, a line's
 * place, angle and scale from its two ends and a shadow's look from its caster, or measure a
 * node's children. No function here keeps state of its own between calls.
 */
#include "core/board/GameFunction.h"

#include "core/board/MyLine.h"
#include "engine/Sprite.h"

namespace {

// Tag of a line piece of a vibrating band: its shadow is drawn a little shorter.
constexpr int kBandPieceTag = 8;
constexpr int kLineShadowTag = 10;
constexpr int kPointShadowTag = 11;
constexpr uint8_t kShadowOpacity = 50;

// The sprites' segments, read where they are: the checks run while a finger moves.
SegmentView segmentsOf(std::span<MyLine* const> lines) {
    // The view borrows the list's storage, so the list must outlive it; the callers below use it
    // within a single call. The cast inside must name the same element type as the span, since the
    // pointer travels as void.
    return {lines.data(), lines.size(), [](const void* items, std::size_t i) {
                return static_cast<MyLine* const*>(items)[i]->getSegment();
            }};
}

}  // namespace

void GameFunction::placeLine(engine::Sprite& line, engine::Vec2 p1, engine::Vec2 p2,
                             double stretch) {
    const LineSpriteTransform placed = lineTransform(toPoint(p1), toPoint(p2));
    line.setPosition(toVec(placed.position));
    line.setRotation(placed.rotation);
    // Stretched in double precision, as the band's pieces always were.
    const float scaleX = stretch == 1.0
                             ? placed.scaleX
                             : static_cast<float>(static_cast<double>(placed.scaleX) * stretch);
    // Only the length takes the stretch, the thickness stays at 1: a placed scale of 2 with a
    // stretch of 1.05 gives 2.1.
    line.setScale(scaleX, 1.0f);
}

MyLine* GameFunction::makeLine(engine::Node* parent, int z, std::string_view frame, engine::Vec2 p1,
                               engine::Vec2 p2) {
    auto line = MyLine::createWithSpriteFrameName(frame);
    if (!line) {
        return nullptr;
    }
    placeLine(*line, p1, p2);
    // The parent takes over the shared pointer; the raw pointer handed back is good only while
    // something still holds the line.
    return parent->addChild(std::move(line), z);
}

int GameFunction::checkTouchInLine(engine::Vec2 t, std::span<MyLine* const> lines) {
    return GameRules::checkTouchInLine(toPoint(t), segmentsOf(lines));
}

engine::Vec2 GameFunction::grabSpot(std::span<MyLine* const> lines, int index) {
    const MyLine* line = lines[index];
    // Tries the middle first, then spots ever farther out on alternating sides, and takes the
    // first where the real touch check picks this line. On a line from (0, 0) to (100, 0) that is
    // x = 50, 45, 55, 40 and so on.
    for (const float t : {0.5f, 0.45f, 0.55f, 0.4f, 0.6f, 0.35f, 0.65f}) {
        const engine::Vec2 at = line->getV1() + (line->getV2() - line->getV1()) * t;
        if (checkTouchInLine(at, lines) == index) return at;
    }
    // None of the seven spots grabs this line: the middle is returned all the same, so the result
    // alone does not prove a grab.
    return (line->getV1() + line->getV2()) * 0.5f;
}

int GameFunction::checkOnePointMakeLine(engine::Vec2 p, std::span<MyLine* const> lines) {
    return GameRules::checkOnePointMakeLine(toPoint(p), segmentsOf(lines));
}

std::vector<engine::Vec2> GameFunction::checkLineRight(const LinePoint& l1, const LinePoint& l2,
                                                       std::span<MyLine* const> lines, int skip) {
    // Both lists stay without storage while the move is legal, as it mostly is.
    std::vector<Point2f> found;
    GameRules::checkLineRight(l1, l2, segmentsOf(lines), skip, found);
    std::vector<engine::Vec2> out;
    if (found.empty()) {
        return out;
    }
    out.reserve(found.size());
    for (Point2f p : found) {
        out.push_back(toVec(p));
    }
    return out;
}

std::vector<LineNumber> GameFunction::checkPointsMakeLine(std::span<engine::Sprite* const> points,
                                                          std::span<const int> candidates,
                                                          const MyLine& line) {
    // Every point is copied, not just the candidates, so that a position keeps the index its
    // sprite has in `points`.
    std::vector<Point2f> positions;
    positions.reserve(points.size());
    for (const engine::Sprite* point : points) {
        positions.push_back(toPoint(point->getPosition()));
    }
    const BoardLine board{line.getNum1(), line.getNum2(), toPoint(line.getV1()),
                          toPoint(line.getV2())};
    return GameRules::checkPointsMakeLine(positions, candidates, board);
}

void GameFunction::makeLineShadow(const engine::Sprite& line, engine::Sprite& shadow) {
    if (shadow.getSpriteFrame() != line.getSpriteFrame()) {
        shadow.setSpriteFrame(line.getSpriteFrame());
    }
    shadow.setAnchorPoint(line.getAnchorPoint());
    shadow.setPosition(line.getPositionX(), line.getPositionY() - 10.0f);
    // Only the length shrinks, so a band piece with scale 2 gets a shadow of about 1.916 at full
    // thickness.
    if (line.getTag() == kBandPieceTag) {
        shadow.setScale(
            static_cast<float>(static_cast<double>(line.getScaleX()) * 0.9580952380952381),
            line.getScaleY());
    } else {
        shadow.setScale(line.getScaleX(), line.getScaleY());
    }
    shadow.setRotation(line.getRotation());
    shadow.setOpacity(kShadowOpacity);
    shadow.setColor(engine::Color3B::black());
    shadow.setVisible(true);
    shadow.setTag(kLineShadowTag);
}

void GameFunction::makePointShadow(const engine::Sprite& point, engine::Sprite& shadow) {
    if (shadow.getSpriteFrame() != point.getSpriteFrame()) {
        shadow.setSpriteFrame(point.getSpriteFrame());
    }
    // Centred and upright, as a sprite is made, whatever the shadow lay beneath before.
    shadow.setAnchorPoint({0.5f, 0.5f});
    shadow.setPosition(point.getPositionX(), point.getPositionY() - 12.0f);
    shadow.setRotation(0.0f);
    // Computed in double and narrowed once at the end; a point at scale 0.5 gets a shadow at 0.51.
    shadow.setScale(static_cast<float>(static_cast<double>(point.getScale()) * 1.02));
    shadow.setOpacity(kShadowOpacity);
    shadow.setColor(engine::Color3B::black());
    shadow.setVisible(true);
    shadow.setTag(kPointShadowTag);
}

engine::Rect GameFunction::mergeRect(const engine::Node* node) {
    const auto& children = node->getChildren();
    if (children.empty()) {
        return {};
    }
    // Seeded with a real child's box rather than a zero rect, so the origin has no part in the
    // result. The loop then merges that first box with itself, which changes nothing.
    engine::Rect merged = children.front()->getBoundingBox();
    for (const auto& child : children) {
        merged = merged.unionWith(child->getBoundingBox());
    }
    return merged;
}
