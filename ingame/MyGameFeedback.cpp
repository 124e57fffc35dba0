// What the board shows of its lines and points: rings, snap cue, switch sweep, finish shine,
// restart pieces and the drop shadows that follow the lines and points.
#include "app/AssetCatalog.h"
#include "app/C.h"
#include "audio/MySound.h"
#include "core/board/GameFunction.h"
#include "core/board/MyGame.h"
#include "core/board/MyLine.h"
#include "engine/ClippingNode.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "ingame/GamingLayer.h"

namespace {

// Runs the board's short animations: rings round a touched line, a marker's halo, a light sweeping
// over the lines, and the pieces that come and go on a restart. Z-orders double as a mark of kind:
// lines at 8 or 3 and points at 9 or 4 are treated differently, so a change of those values
// elsewhere changes what is drawn here. Both sweeps use copies of lines and points as a clipping
// shape. lightLineAndPoint also leads on to makefinishLayer, and its sweep and dimming stay until
// the finish box is hidden.
constexpr int kMarkerHaloTag = 13;
constexpr int kDimTag = 17;

// Copies frame, scale and position, but neither opacity nor anchor. The position fits only under a
// parent laid out like the game box, which is why the holders get the box's size.
std::shared_ptr<engine::Sprite> copyOf(const engine::Sprite* sprite, bool turned) {
    auto copy = engine::Sprite::createWithSpriteFrame(sprite->getSpriteFrame());
    if (!copy) return nullptr;
    copy->setScale(sprite->getScaleX(), sprite->getScaleY());
    if (turned) copy->setRotation(sprite->getRotation());
    copy->setPosition(sprite->getPosition());
    return copy;
}

// A clipping node at the game box's resting centre whose shape is `holder`, with the light on
// top; the light runs `travel`.
engine::ClippingNode* addSweep(engine::Node* board, std::shared_ptr<engine::Node> holder,
                               std::shared_ptr<engine::Sprite> light, engine::Size box,
                               engine::Vec2 centre) {
    // The holder serves twice: as the stencil, which limits the light to the copies' opaque parts,
    // and as a child drawn under the light. So it is passed by copy here and moved only
    // afterwards.
    auto clip = engine::ClippingNode::create(holder);
    clip->setPosition(centre);
    clip->setContentSize(box);
    clip->setAlphaThreshold(0.5f);
    clip->addChild(std::move(holder), 1);
    if (light) clip->addChild(std::move(light), 2);
    return board->addChild(std::move(clip), 6);
}

}  // namespace

void MyGame::touchLineAction(MyLine* line) {
    line->setOpacity(0);
    auto appear =
        engine::Spawn::create(engine::EaseSineOut::create(engine::ScaleTo::create(0.3f, 1.0f)),
                              engine::FadeIn::create(0.3f));
    // Each ring runs its own clone of appear, since one action object serves one target at a time.
    // It starts transparent at 1.5 and shrinks to 1.0.
    auto ring = [&](int point, const std::string& frame, int z) -> engine::Sprite* {
        auto sprite = engine::Sprite::createWithSpriteFrameName(frame);
        if (!sprite) return nullptr;
        sprite->setScale(1.5f);
        sprite->setOpacity(0);
        sprite->setPosition(pointPosition(point));
        sprite->runAction(appear->clone());
        return gameBox->addChild(std::move(sprite), z);
    };
    if (line->getLocalZOrder() == 8) {
        ringA = ring(line->getNum1(), ringFrame, 7);
        ringB = ring(line->getNum2(), ringFrame, 7);
        return;
    }
    // Only a point at z-order 4 gets a ring here, so a line may have one, two or none;
    // leaveLineAction skips a null one.
    if (pointSprites[line->getNum1()]->getLocalZOrder() == 4)
        ringA2 = ring(line->getNum1(), ringFrame2, 2);
    if (pointSprites[line->getNum2()]->getLocalZOrder() == 4)
        ringB2 = ring(line->getNum2(), ringFrame2, 2);
}

// A placed line's rings grow to 1.5 and fade; otherwise they shrink to nothing. The line's z-order
// picks the pair, so it must still be the one it had in touchLineAction, or its rings are not
// found.
void MyGame::leaveLineAction(MyLine* line, bool placed) {
    std::shared_ptr<engine::FiniteTimeAction> leave;
    if (placed) {
        leave =
            engine::Spawn::create(engine::EaseSineOut::create(engine::ScaleTo::create(0.3f, 1.5f)),
                                  engine::EaseSineOut::create(engine::FadeOut::create(0.3f)));
    } else {
        leave = engine::ScaleTo::create(0.3f, 0.0f);
    }
    auto send = [&](engine::Sprite*& ring) {
        if (!ring) return;
        ring->runAction(engine::Sequence::create(leave->clone(), engine::RemoveSelf::create()));
        ring = nullptr;
    };
    if (line->getLocalZOrder() == 8) {
        send(ringA);
        send(ringB);
    } else if (line->getLocalZOrder() == 3) {
        send(ringA2);
        send(ringB2);
    }
}

void MyGame::touchPointAction(engine::Sprite* marker) {
    if (!marker) return;
    if (engine::Node* halo = marker->getChildByTag(kMarkerHaloTag)) {
        halo->runAction(engine::Spawn::create(engine::ScaleTo::create(0.3f, 2.0f),
                                              engine::FadeTo::create(0.3f, 150)));
    }
}

// The targets are absolute, so the halo ends at its resting 1.0 and 255 whatever scale and opacity
// it has when this starts.
void MyGame::leavePointAction(engine::Sprite* marker) {
    if (!marker) return;
    if (engine::Node* halo = marker->getChildByTag(kMarkerHaloTag)) {
        halo->runAction(engine::Spawn::create(engine::ScaleTo::create(0.3f, 1.0f),
                                              engine::FadeTo::create(0.3f, 255)));
    }
}

void MyGame::switchAction() {
    MySound::playEffect(AssetCatalog::kSoundChangeLine);
    for (engine::Sprite* point : pointSprites) {
        if (point->getLocalZOrder() != 9) continue;
        const float s = point->getScale();
        point->runAction(engine::Sequence::create(engine::ScaleBy::create(0.2f, 1.2f),
                                                  engine::ScaleTo::create(0.2f, s)));
    }
    for (MyLine* line : lineSprites) {
        // Only the thickness pulses; the length stays, so the ends keep to their points.
        line->runAction(engine::Sequence::create(
            engine::ScaleBy::create(0.2f, 1.0f, 1.2f),
            engine::ScaleTo::create(0.2f, line->getScaleX(), line->getScaleY())));
    }
    const engine::Size box = gameBox->getContentSize();
    auto light = engine::Sprite::createWithSpriteFrameName("light.png");
    // The clip's origin is the box's centre: in a box 600 wide the light starts at -300 and moves
    // 600 in 0.4 s, to the right edge. The clip is removed after the same 0.4 s.
    if (light) light->setPosition(-box.width / 2, 0.0f);
    auto holder = engine::Node::create();
    holder->setContentSize(box);
    holder->setPosition(-box.width / 2, -box.height / 2);
    for (const MyLine* line : lineSprites) {
        if (auto copy = copyOf(line, true)) holder->addChild(std::move(copy), 1);
    }
    for (const engine::Sprite* point : pointSprites) {
        if (point->getLocalZOrder() != 9) continue;
        if (auto copy = copyOf(point, false)) holder->addChild(std::move(copy), 2);
    }
    engine::Sprite* lightRaw = light.get();
    engine::ClippingNode* clip =
        addSweep(this, std::move(holder), std::move(light), box, gamingLayer->getGameBoxHome());
    if (lightRaw) lightRaw->runAction(engine::MoveBy::create(0.4f, {box.width, 0.0f}));
    runAction(
        engine::Sequence::create(engine::DelayTime::create(0.4f),
                                 engine::CallFunc::create([clip] { clip->removeFromParent(); })));
}

void MyGame::lightLineAndPoint() {
    const engine::Size box = gameBox->getContentSize();
    auto holder = engine::Node::create();
    holder->setContentSize(box);
    holder->setPosition(-box.width / 2, -box.height / 2);
    for (const MyLine* line : lineSprites) {
        if (auto copy = copyOf(line, true)) holder->addChild(std::move(copy), 3);
    }
    for (const MyLine* line : lineSprites2) {
        if (auto copy = copyOf(line, true)) holder->addChild(std::move(copy), 1);
    }
    for (const engine::Sprite* point : pointSprites) {
        const int z = point->getLocalZOrder();
        if (z != 9 && z != 4) continue;
        if (auto copy = copyOf(point, false)) holder->addChild(std::move(copy), z == 9 ? 4 : 2);
    }
    const engine::Rect r = GameFunction::mergeRect(holder.get());
    auto light = engine::Sprite::createWithSpriteFrameName("light.png");
    // The light starts 125 left of r and ends 125 right of it. With r at x 50 and 500 wide in a
    // box 600 wide, it starts at 50 - 300 - 125 = -375 and travels 750 to 375, while r ends at
    // 250. At 1500 units a second that takes 0.5 s, and lightWait becomes 0.9 s: 0.3 before the
    // run and 0.1 after it.
    if (light) light->setPosition(r.origin.x - box.width / 2 - 125.0f, 0.0f);
    const float travel = r.size.width + 250.0f;
    lightTime = travel / 1500.0f;
    lightWait = static_cast<float>(static_cast<double>(lightTime) + 0.3 + 0.1);
    engine::Sprite* lightRaw = light.get();
    lightClip =
        addSweep(this, std::move(holder), std::move(light), box, gamingLayer->getGameBoxHome());

    const engine::Size screen = C::getSize();
    // At z-order 3 the dimming lies under the sweep's clip at 6, so the copied lines and points
    // stay bright. An opacity of 153 is 60 per cent of 255.
    auto dim = engine::LayerColor::create({0, 0, 0, 0}, screen.width, screen.height);
    dim->runAction(engine::FadeTo::create(0.5f, 153));
    addChild(std::move(dim), 3, kDimTag);

    if (lightRaw) {
        lightRaw->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.3f), engine::MoveBy::create(lightTime, {travel, 0.0f})));
    }
    after(lightWait, [this] { makefinishLayer(); });
}

// Unlike the sweep in switchAction, this clip stays until hideFinishBox asks for its removal. The
// pointer is nulled so that a second call does nothing.
void MyGame::removeLightClipe() {
    if (lightClip) lightClip->removeFromParent();
    lightClip = nullptr;
}

void MyGame::restartPointAction_1(engine::Vec2 pos, const std::string& frame, int z) {
    // From a pool: a restart fades every used point, an undo one or two, each gone a third of a
    // second later.
    const std::shared_ptr<engine::SpriteFrame> picture =
        engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frame);
    if (!picture) return;
    auto sprite =
        fadingPointPool.take([&picture] { return engine::Sprite::createWithSpriteFrame(picture); });
    if (!sprite) return;
    // Setting the frame a sprite already shows would only make it rebuild its quad.
    if (sprite->getSpriteFrame() != picture) sprite->setSpriteFrame(picture);
    sprite->setPosition(pos);
    // ScaleBy multiplies, and a sprite that has faded before may still be at 2.0; without the
    // reset it would then grow to 4.0.
    sprite->setScale(1.0f);
    sprite->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleBy::create(0.35f, 2.0f), engine::FadeOut::create(0.35f)),
        engine::RemoveSelf::create()));
    gameBox->addChild(std::move(sprite), z);
}

// Shrinks from 2.5 to 1.0 while fading in. The sprite is gone after restartPointTime, so the
// lasting point has to be visible by then.
void MyGame::restartPointAction_2(engine::Vec2 pos, const std::string& frame, int z) {
    auto sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return;
    sprite->setPosition(pos);
    sprite->setScale(2.5f);
    sprite->setOpacity(0);
    sprite->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(restartPointTime, 1.0f),
                              engine::FadeIn::create(restartPointTime)),
        engine::RemoveSelf::create()));
    gameBox->addChild(std::move(sprite), z);
}

// The line leaves its parent after restartLineTime, so a pointer kept to it must be dropped by
// then.
void MyGame::restartLineAction_1(MyLine* line) {
    line->runAction(engine::Sequence::create(
        engine::EaseExponentialOut::create(engine::FadeOut::create(restartLineTime)),
        engine::RemoveSelf::create()));
}

// Draws the line out from one end. Scaling works about the anchor, so the anchor moves to the
// chosen end and the position to that end's point. The wait of restartPointTime lets a
// restartPointAction_2 started together with it finish first.
void MyGame::restartLineAction_2(MyLine* line, bool fromEnd2) {
    const float sx = line->getScaleX();
    const float sy = line->getScaleY();
    const engine::Vec2 pos = line->getPosition();
    line->setScaleX(0.0f);
    if (!fromEnd2) {
        line->setAnchorPoint({0.0f, 0.5f});
        line->setPosition(line->getV1());
    } else {
        line->setAnchorPoint({1.0f, 0.5f});
        line->setPosition(line->getV2());
    }
    line->runAction(engine::Sequence::create(
        engine::DelayTime::create(restartPointTime),
        engine::EaseSineInOut::create(engine::ScaleTo::create(restartWaitTime, sx, sy)),
        engine::CallFunc::create([line, pos] {
            // Anchor and position go back to the centre together; changing one alone would shift
            // the line by half its length.
            line->setAnchorPoint({0.5f, 0.5f});
            line->setPosition(pos);
        })));
}

void MyGame::makeNowLineShadow() {
    shadows.followLines(*gameBox);
}

// Needs pointSprites as well as the box, while followLines is given the box alone.
void MyGame::makeNowPointShadow() {
    shadows.followPoints(*gameBox, pointSprites);
}
