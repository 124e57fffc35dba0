// The rubber band: a three-body Box2D chain pinned at the line's ends, the touch body on a mouse
// joint that carries the marker, and the board's per-frame step that drives them.
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <memory>

#include "app/AssetCatalog.h"
#include "app/C.h"
#include "core/BoardPoints.h"
#include "core/board/GameFunction.h"
#include "core/board/MyGame.h"
#include "core/board/MyLine.h"
#include "core/board/NodePool.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ScaleActions.h"
#include "ingame/GamingLayer.h"

namespace {

constexpr float kPtmRatio = 30.0f;     // design units per physics metre
constexpr float kStep = 1.0f / 60.0f;  // one world step per frame
constexpr int kIterations = 10;        // velocity and position iterations
constexpr int kBandPieceTag = 8;
constexpr float kBandFrequency = 8.0f;  // Hz, between neighbouring band bodies
constexpr float kBandDampingRatio = 0.1f;
constexpr float kMouseFrequency = 5.0f;  // Hz, pulling the touch body
constexpr float kMouseDampingRatio = 0.7f;

b2Vec2 toMetres(engine::Vec2 v) {
    return {v.x / kPtmRatio, v.y / kPtmRatio};
}
engine::Vec2 toUnits(b2Vec2 v) {
    return {v.x * kPtmRatio, v.y * kPtmRatio};
}

// Where a line drawn above the beads (the preview lines, z-order 11 and 5) stops on its way
// from `from` to the bead at `centre`: at the rim, so that the bead stays whole. A line that
// casts a shadow (drop units below it) stops further out when it comes from above, so that
// its shadow stops at the rim too. A line shorter than that shrinks to nothing at `from`.
engine::Vec2 stopAtBead(engine::Vec2 from, engine::Vec2 centre, float radius, float drop) {
    const engine::Vec2 away = from - centre;
    const float length = away.length();
    if (length <= 0.0f) return from;
    const engine::Vec2 unit = away * (1.0f / length);
    const float stop = radius + drop * std::max(0.0f, unit.y);
    return length <= stop ? from : centre + unit * stop;
}

// The zero-radius circle every band and touch body carries.
void addPointFixture(b2Body* body) {
    b2CircleShape circle;
    circle.m_radius = 0.0f;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 0.0f;
    fixture.friction = 0.2f;
    fixture.restitution = 0.0f;
    fixture.isSensor = false;
    fixture.filter.categoryBits = 1;
    fixture.filter.maskBits = 0xFFFF;
    fixture.filter.groupIndex = 0;
    body->CreateFixture(&fixture);
    // Box2D 2.4 leaves a dynamic body without density massless (it no longer falls back to a
    // mass of 1 as earlier versions did), which would leave the joints dividing by zero. The
    // band is tuned for bodies of mass 1.
    if (body->GetType() == b2_dynamicBody) {
        b2MassData mass;
        mass.mass = 1.0f;
        mass.center = b2Vec2_zero;
        mass.I = 0.0f;
        body->SetMassData(&mass);
    }
}

}  // namespace

void MyGame::destroyTouchBody() {
    if (mouseJoint) world->DestroyJoint(mouseJoint);
    mouseJoint = nullptr;
    if (touchBody) world->DestroyBody(touchBody);
    touchBody = nullptr;
    if (groundBody) world->DestroyBody(groundBody);
    groundBody = nullptr;
}

void MyGame::destroyBand() {
    removeSprites(bandLines);
    removeSprites(bandLines2);
    for (b2DistanceJoint* joint : bandJoints) world->DestroyJoint(joint);
    bandJoints.clear();
    for (b2Body* body : bandBodies) world->DestroyBody(body);
    bandBodies.clear();
    // A band's touch body goes with it (a grab cut short by a switch, an undo or a finish).
    destroyTouchBody();
    for (engine::Sprite** marker : {&touchMarker, &touchMarker2}) {
        if (*marker) (*marker)->removeFromParent();
        *marker = nullptr;
    }
    removeDragLines();
    removeWrongFlags();
}

void MyGame::createPhysicalLine(engine::Vec2 p1, engine::Vec2 p2) {
    bandBodyCount = 3;
    middleRatio = 0.45f;
    arcSegments = 10;
    if (lastTouchLineIndex != -1) {
        if (lastTouchLineIndex < static_cast<int>(lineSprites.size()))
            lineSprites[lastTouchLineIndex]->setOpacity(255);
        if (mode == 2 && lastTouchLineIndex < static_cast<int>(lineSprites2.size()))
            lineSprites2[lastTouchLineIndex]->setOpacity(255);
    }
    removeSprites(bandLines);
    removeSprites(bandLines2);
    for (b2DistanceJoint* joint : bandJoints) world->DestroyJoint(joint);
    bandJoints.clear();
    for (b2Body* body : bandBodies) world->DestroyBody(body);
    bandBodies.clear();

    isReleased = false;
    isBackToMiddle = false;
    bandStart = p1;
    bandEnd = p2;
    for (int i = 0; i < bandBodyCount; ++i) {
        b2BodyDef def;
        const bool fixed = i == 0 || i == bandBodyCount - 1;
        def.type = fixed ? b2_staticBody : b2_dynamicBody;
        const float t = static_cast<float>(i) / static_cast<float>(bandBodyCount - 1);
        def.position = toMetres(p1 + (p2 - p1) * t);
        def.linearDamping = 5.0f;
        def.angularDamping = 0.0f;
        def.allowSleep = true;
        def.awake = true;
        def.fixedRotation = false;
        def.bullet = false;
        def.enabled = true;
        def.gravityScale = 1.0f;
        b2Body* body = world->CreateBody(&def);
        addPointFixture(body);
        bandBodies.push_back(body);
    }
    for (int i = 0; i + 1 < bandBodyCount; ++i) {
        b2DistanceJointDef def;
        b2Body* a = bandBodies[i];
        b2Body* b = bandBodies[i + 1];
        def.Initialize(a, b, a->GetPosition(), b->GetPosition());
        def.collideConnected = false;
        // A soft joint with no limits: Initialize pins both limits to the length, which would
        // make it a rigid rod and leave the spring nothing to do.
        def.minLength = 0.0f;
        def.maxLength = FLT_MAX;
        b2LinearStiffness(def.stiffness, def.damping, kBandFrequency, kBandDampingRatio, a, b);
        def.length = def.length - 0.5f;
        bandRestLength = def.length;
        bandJoints.push_back(static_cast<b2DistanceJoint*>(world->CreateJoint(&def)));
    }
}

void MyGame::createBodyAndJoint(engine::Vec2 location) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = toMetres(location);
    def.linearDamping = 0.0f;
    def.angularDamping = 0.0f;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(touchMarker);
    touchBody = world->CreateBody(&def);
    addPointFixture(touchBody);

    b2BodyDef groundDef;
    groundBody = world->CreateBody(&groundDef);

    b2MouseJointDef joint;
    joint.bodyA = groundBody;
    joint.bodyB = touchBody;
    joint.target = touchBody->GetPosition();
    joint.maxForce = 900.0f * touchBody->GetMass();
    joint.collideConnected = false;
    b2LinearStiffness(joint.stiffness, joint.damping, kMouseFrequency, kMouseDampingRatio,
                      groundBody, touchBody);
    mouseJoint = static_cast<b2MouseJoint*>(world->CreateJoint(&joint));
}

void MyGame::tickHintTimer() {
    if (!isPlayTime || !canRemindHint) return;
    const engine::Clock& clock = engine::Director::getInstance().getClock();
    const engine::TimeOfDay now = clock.timeOfDay();
    const std::int64_t delta = now.seconds * 1000 + now.microseconds / 1000 -
                               lastTickTime.microseconds / 1000 - lastTickTime.seconds * 1000;
    if (delta <= 999) {
        playTime += static_cast<int>(delta);
        if (playTime / 1000 > C::kHintRemindTime) {
            gamingLayer->openHintButtonRemind();
            playTime = 0;
        }
    }
    lastTickTime = now;
}

void MyGame::update(float) {
    tickHintTimer();
    if (isTouching && !bandBodies.empty()) {
        for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
            if (body->GetType() != b2_dynamicBody) continue;
            body->SetAwake(true);
            body->ApplyForceToCenter({0.0f, 10.0f * body->GetMass()}, true);
        }
        if (isReleased) {
            for (std::size_t i = 0; i < bandJoints.size(); ++i) {
                const float d =
                    (bandBodies[i + 1]->GetPosition() - bandBodies[i]->GetPosition()).Length();
                bandJoints[i]->SetLength(d < bandRestLength ? d : bandRestLength);
            }
        }
        world->Step(kStep, kIterations, kIterations);
        const int middle = (bandBodyCount + 1) / 2 - 1;
        const engine::Vec2 m = toUnits(bandBodies[middle]->GetPosition());
        if (isReleased && !isBackToMiddle &&
            GameFunction::checkPoint(GameFunction::toPoint(bandStart),
                                     GameFunction::toPoint(bandEnd), GameFunction::toPoint(m),
                                     middleRatio)) {
            isBackToMiddle = true;
        }
        // Kept from frame to frame, the previews and the band must still draw after everything
        // else of their z-orders, as pieces made anew would: they arrive again whenever
        // something else may have arrived since.
        const bool rearrange = gameBox->getChildListVersion() != boxOrderSeen;
        if (isReleased) {
            drawBand(rearrange);
        } else {
            updateDrag(rearrange);
        }
    }
    makeNowLineShadow();
    makeNowPointShadow();
    boxOrderSeen = gameBox->getChildListVersion();
}

namespace {

// Puts a kept line back to how a new one looks, before it is shown again: a band piece may
// have been a tagged arc piece, anything may have faded or turned it meanwhile.
void lookAsNew(MyLine& line) {
    NodePool<MyLine>::restoreNewLook(line);
}

}  // namespace

bool MyGame::showPiece(MyLine*& shown, std::shared_ptr<MyLine>& piece, int z,
                       const std::shared_ptr<engine::SpriteFrame>& picture, bool rearrange) {
    if (!piece) piece = MyLine::createWithSpriteFrame(picture);
    if (!piece) return false;
    if (shown == piece.get() && piece->getParent() == gameBox && piece->getLocalZOrder() == z) {
        if (rearrange) piece->arriveAgain();
        return false;
    }
    if (piece->getParent() != nullptr) piece->removeFromParent();
    lookAsNew(*piece);
    if (piece->getSpriteFrame() != picture) piece->setSpriteFrame(picture);
    gameBox->addChild(piece, z);
    shown = piece.get();
    return true;
}

void MyGame::drawBand(bool rearrange) {
    const int middle = (bandBodyCount + 1) / 2 - 1;
    const engine::Vec2 m = toUnits(bandBodies[middle]->GetPosition());
    const engine::Vec2 s = toUnits(bandBodies.front()->GetPosition());
    const engine::Vec2 e = toUnits(bandBodies.back()->GetPosition());
    const float y0 = middleRowY();
    auto mirror = [y0](engine::Vec2 p) {
        return GameFunction::toVec(GameFunction::getSymmetryPoint(GameFunction::toPoint(p), y0));
    };
    // Until the band is back at its middle it is two straight pieces from the middle to its
    // ends; then an arc of arcSegments pieces. The mirrors copy the same pieces below.
    const bool arc = isBackToMiddle;
    const std::size_t pieces = arc ? static_cast<std::size_t>(std::max(arcSegments, 0)) : 2;
    const std::size_t mirrors = mode == 2 ? pieces : 0;

    // A band of another shape shows other pieces: those shown go, the kept ones arrive anew
    // (the band pieces first, then their mirrors), as new ones would.
    bool placeAll = false;
    if (bandLines.size() != pieces || bandLines2.size() != mirrors) {
        removeSprites(bandLines);
        removeSprites(bandLines2);
        rearrange = false;
        placeAll = true;
    }
    auto show = [&](std::vector<MyLine*>& shown, std::vector<std::shared_ptr<MyLine>>& kept,
                    std::size_t count, int z, const std::shared_ptr<engine::SpriteFrame>& picture) {
        if (!picture) return;
        if (kept.size() < count) kept.resize(count);
        if (shown.empty()) shown.assign(count, nullptr);
        for (std::size_t i = 0; i < count; ++i) {
            if (showPiece(shown[i], kept[i], z, picture, rearrange)) placeAll = true;
        }
        // A piece that could not be made leaves the band shorter.
        std::erase(shown, nullptr);
    };
    if (placeAll || rearrange) {
        show(bandLines, bandPieces, pieces, 8, linePicture.get(lineFrame));
        // Only copy mode draws mirrors; the other modes have no mirror picture to look up.
        if (mirrors > 0) show(bandLines2, bandMirrors, mirrors, 3, linePicture2.get(lineFrame2));
    }

    // Pieces already placed for a band where this one lies stay as they are.
    const std::array<float, 8> placedFor{s.x, s.y, m.x, m.y, e.x, e.y, y0, arc ? 1.0f : 0.0f};
    if (!placeAll && std::memcmp(placedFor.data(), bandPlacedFor.data(), sizeof placedFor) == 0)
        return;
    bandPlacedFor = placedFor;
    if (arc) {
        GameFunction::getPointList(GameFunction::toPoint(s), GameFunction::toPoint(e),
                                   GameFunction::toPoint(m), arcSegments, bandArc);
    }
    auto from = [&](std::size_t i) { return arc ? GameFunction::toVec(bandArc[i]) : m; };
    auto to = [&](std::size_t i) {
        return arc ? GameFunction::toVec(bandArc[i + 1]) : (i == 0 ? s : e);
    };
    // The arc's pieces are stretched a little, so that they overlap, and tagged: their shadows
    // are drawn a little shorter.
    const double stretch = arc ? 1.05 : 1.0;
    const int tag = arc ? kBandPieceTag : engine::kInvalidTag;
    for (std::size_t i = 0; i < bandLines.size() && (!arc || i + 1 < bandArc.size()); ++i) {
        GameFunction::placeLine(*bandLines[i], from(i), to(i), stretch);
        bandLines[i]->setTag(tag);
    }
    for (std::size_t i = 0; i < bandLines2.size() && (!arc || i + 1 < bandArc.size()); ++i) {
        GameFunction::placeLine(*bandLines2[i], mirror(from(i)), mirror(to(i)), stretch);
        bandLines2[i]->setTag(tag);
    }
}

engine::Vec2 MyGame::besideBead(engine::Vec2 from, const MyLine& line, int end,
                                bool shadowed) const {
    const int n = end == 1 ? line.getNum1() : line.getNum2();
    const engine::Vec2 centre = end == 1 ? line.getV1() : line.getV2();
    if (n < 0 || n >= static_cast<int>(pointSprites.size())) return centre;
    const engine::Sprite* bead = pointSprites[n];
    const float radius = (bead->getLocalZOrder() == 9 ? AssetCatalog::kBeadRadius
                                                      : AssetCatalog::kHollowBeadRadius) *
                         bead->getScale();
    // makeLineShadow lays a line's shadow this far below it.
    constexpr float kShadowDrop = 10.0f;
    return stopAtBead(from, centre, radius, shadowed ? kShadowDrop : 0.0f);
}

void MyGame::updateDrag(bool rearrange) {
    if (!touchBody || !touchMarker || touchLineIndex < 0) return;
    const engine::Vec2 at = toUnits(touchBody->GetPosition());
    touchMarker->setPosition(at);
    const MyLine* line = lineSprites[touchLineIndex];
    // The previews follow the marker; they stay the last of their z-orders, in this order.
    auto preview = [&](MyLine*& shown, std::shared_ptr<MyLine>& piece, int z,
                       const std::shared_ptr<engine::SpriteFrame>& picture, engine::Vec2 from,
                       engine::Vec2 to) {
        if (!picture) {
            if (shown) shown->removeFromParent();
            shown = nullptr;
            return;
        }
        showPiece(shown, piece, z, picture, rearrange);
        if (shown) GameFunction::placeLine(*shown, from, to);
    };
    const auto& picture = linePicture.get(lineFrame);
    preview(dragLine1, dragPieces[0], 11, picture, at, besideBead(at, *line, 1, true));
    preview(dragLine2, dragPieces[1], 11, picture, at, besideBead(at, *line, 2, true));
    if (mode == 2 && touchMarker2) {
        const engine::Vec2 mirrored{at.x, 2.0f * middleRowY() - at.y};
        touchMarker2->setPosition(mirrored);
        const MyLine* mirror = lineSprites2[touchLineIndex];
        const auto& mirrorPicture = linePicture2.get(lineFrame2);
        preview(dragLine1b, dragPieces[2], 5, mirrorPicture, mirrored,
                besideBead(mirrored, *mirror, 1, false));
        preview(dragLine2b, dragPieces[3], 5, mirrorPicture, mirrored,
                besideBead(mirrored, *mirror, 2, false));
    }

    bool near = false;
    for (int i = 0; i < kPointCount; ++i) {
        const engine::Vec2 point = pointPosition(i);
        if (at.distance(point) > C::getCheckRightMaxDis()) continue;
        near = true;
        // Staying on the same point keeps its flags; arriving on another recomputes them.
        if (flagPointIndex == i) continue;
        flagPointIndex = i;
        removeWrongFlags();
        const LinePoint l1{GameFunction::toPoint(point), GameFunction::toPoint(line->getV1())};
        const LinePoint l2{GameFunction::toPoint(point), GameFunction::toPoint(line->getV2())};
        for (engine::Vec2 problem :
             GameFunction::checkLineRight(l1, l2, lineSprites, touchLineIndex)) {
            auto flag = engine::Sprite::createWithSpriteFrameName("wrong_flag.png");
            if (!flag) continue;
            flag->setPosition(problem);
            flag->setScale(0.1f);
            flag->runAction(engine::EaseSineOut::create(engine::ScaleTo::create(0.2f, 1.0f)));
            wrongFlags.push_back(gameBox->addChild(std::move(flag), 13));
        }
    }
    if (!near) {
        flagPointIndex = -1;
        removeWrongFlags();
    }
}
