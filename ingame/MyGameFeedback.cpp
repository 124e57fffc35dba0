// What the board shows of its lines and points: rings, snap cue, switch sweep, finish shine,
// restart pieces and the drop shadows put up anew every frame.
#include <algorithm>
#include <typeinfo>

#include "app/AssetCatalog.h"
#include "app/C.h"
#include "audio/MySound.h"
#include "core/board/GameFunction.h"
#include "core/board/MyGame.h"
#include "core/board/MyLine.h"
#include "engine/ClippingNode.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "ingame/GamingLayer.h"

namespace {

constexpr int kLineShadowTag = 10;
constexpr int kPointShadowTag = 11;
constexpr int kMarkerHaloTag = 13;
constexpr int kDimTag = 17;

// The sprite a node of the board box is, or null. The shadows' walk asks this of some hundred
// nodes a frame, nearly all of them exactly lines or plain sprites, which comparing the type
// tells without the general cast's search of the class tree.
engine::Sprite* asSprite(engine::Node* node) {
    const std::type_info& type = typeid(*node);
    if (type == typeid(MyLine) || type == typeid(engine::Sprite))
        return static_cast<engine::Sprite*>(node);
    return dynamic_cast<engine::Sprite*>(node);
}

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
    if (pointSprites[line->getNum1()]->getLocalZOrder() == 4)
        ringA2 = ring(line->getNum1(), ringFrame2, 2);
    if (pointSprites[line->getNum2()]->getLocalZOrder() == 4)
        ringB2 = ring(line->getNum2(), ringFrame2, 2);
}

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
        line->runAction(engine::Sequence::create(
            engine::ScaleBy::create(0.2f, 1.0f, 1.2f),
            engine::ScaleTo::create(0.2f, line->getScaleX(), line->getScaleY())));
    }
    const engine::Size box = gameBox->getContentSize();
    auto light = engine::Sprite::createWithSpriteFrameName("light.png");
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
    if (light) light->setPosition(r.origin.x - box.width / 2 - 125.0f, 0.0f);
    const float travel = r.size.width + 250.0f;
    lightTime = travel / 1500.0f;
    lightWait = static_cast<float>(static_cast<double>(lightTime) + 0.3 + 0.1);
    engine::Sprite* lightRaw = light.get();
    lightClip =
        addSweep(this, std::move(holder), std::move(light), box, gamingLayer->getGameBoxHome());

    const engine::Size screen = C::getSize();
    auto dim = engine::LayerColor::create({0, 0, 0, 0}, screen.width, screen.height);
    dim->runAction(engine::FadeTo::create(0.5f, 153));
    addChild(std::move(dim), 3, kDimTag);

    if (lightRaw) {
        lightRaw->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.3f), engine::MoveBy::create(lightTime, {travel, 0.0f})));
    }
    after(lightWait, [this] { makefinishLayer(); });
}

void MyGame::removeLightClipe() {
    if (lightClip) lightClip->removeFromParent();
    lightClip = nullptr;
}

void MyGame::restartPointAction_1(engine::Vec2 pos, const std::string& frame, int z) {
    auto sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return;
    sprite->setPosition(pos);
    sprite->setScale(1.0f);
    sprite->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleBy::create(0.35f, 2.0f), engine::FadeOut::create(0.35f)),
        engine::RemoveSelf::create()));
    gameBox->addChild(std::move(sprite), z);
}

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

void MyGame::restartLineAction_1(MyLine* line) {
    line->runAction(engine::Sequence::create(
        engine::EaseExponentialOut::create(engine::FadeOut::create(restartLineTime)),
        engine::RemoveSelf::create()));
}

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
            line->setAnchorPoint({0.5f, 0.5f});
            line->setPosition(pos);
        })));
}

void MyGame::makeNowLineShadow() {
    // Told by this frame's band drawing only, never by an earlier frame's.
    const bool bandAlone = bandAloneMoved;
    bandAloneMoved = false;
    // The shadows follow nothing but nodes (and which points cast): when no node anywhere has
    // changed since they were last found following their casters, they still do.
    shadowsStillFollow =
        shadowsFollowedAt == engine::Node::getEditCount() && pointSprites == stayPoints;
    if (shadowsStillFollow) return;
    // When only the band's own restyling has changed nodes since, only the band's shadows
    // have anything to follow: the other casters and the points stand where they stood.
    if (bandAlone && shadowPairsValid && pointSprites == stayPoints && shadowWalk.holds(*gameBox) &&
        bandShadowSlots.size() == bandLines.size() &&
        std::all_of(bandLines.begin(), bandLines.end(),
                    [](const MyLine* piece) { return piece->getOpacity() == 255; })) {
        for (const std::size_t slot : bandShadowSlots)
            followCaster(slot, *shadowPairs[slot].first, *shadowPairs[slot].second);
        shadowsStillFollow = true;
        return;
    }
    const bool walk = !shadowWalk.holds(*gameBox);
    if (walk) {
        // Removing while walking the child list would skip entries: collect first.
        oldShadows.clear();
        oldPointShadows.clear();
        casterCandidates.clear();
        for (const auto& child : gameBox->getChildren()) {
            if (child->getTag() == kLineShadowTag) {
                oldShadows.push_back(child.get());
                continue;
            }
            if (child->getTag() == kPointShadowTag) oldPointShadows.push_back(child.get());
            const int z = child->getLocalZOrder();
            if (z == 8 || z == 11) {
                if (auto* sprite = asSprite(child.get())) casterCandidates.push_back(sprite);
            }
        }
        shadowWalk.keep(*gameBox);
    }
    // A fade changes who casts without touching the child list.
    shadowCasters.clear();
    for (engine::Sprite* sprite : casterCandidates)
        if (sprite->getOpacity() == 255) shadowCasters.push_back(sprite);
    if (walk || shadowCasters != stayCasters || pointSprites != stayPoints) {
        shadowsStay = shadowsCanStay();
        stayCasters = shadowCasters;
        stayPoints = pointSprites;
    } else {
        shadowsStay = true;
    }
    if (shadowsStay) {
        // The k-th shadow of a z-order follows the k-th caster one z-order up, as it would
        // have been made in that order.
        shadowPairs.clear();
        bandShadowSlots.clear();
        for (const int z : {7, 10}) {
            std::size_t caster = 0;
            for (engine::Node* node : oldShadows) {
                if (node->getLocalZOrder() != z) continue;
                while (shadowCasters[caster]->getLocalZOrder() != z + 1) ++caster;
                engine::Sprite* line = shadowCasters[caster++];
                if (std::find(bandLines.begin(), bandLines.end(), line) != bandLines.end())
                    bandShadowSlots.push_back(shadowPairs.size());
                shadowPairs.emplace_back(node, line);
                followCaster(shadowPairs.size() - 1, *node, *line);
            }
        }
        shadowPairsValid = true;
        return;
    }
    shadowPairsValid = false;
    lineShadowLooks.forget();
    shadowWalk.forget();
    for (engine::Node* node : oldShadows) node->removeFromParent();
    for (engine::Sprite* sprite : shadowCasters)
        GameFunction::makeLineShadow(sprite, lineShadowPool);
}

void MyGame::followCaster(std::size_t slot, engine::Node& node, const engine::Sprite& line) {
    const engine::Vec2 anchor = line.getAnchorPoint();
    const engine::Vec2 at = line.getPosition();
    const LookMemo::Inputs inputs{
        &node,
        &line,
        line.getSpriteFrame().get(),
        {anchor.x, anchor.y, at.x, at.y, line.getScaleX(), line.getScaleY(), line.getRotation(),
         static_cast<float>(line.getTag())}};
    if (lineShadowLooks.unchanged(slot, inputs)) return;
    auto& shadow = static_cast<engine::Sprite&>(node);
    NodePool<engine::Sprite>::restoreNewLook(shadow, kLineShadowTag);
    GameFunction::lookLikeLineShadow(shadow, line);
}

bool MyGame::shadowsCanStay() const {
    // Taken down and put up again, the shadows arrive last among their z-orders, line shadows
    // (in their casters' order) before point shadows. Left where they are, they draw the same
    // only when they are last already in that order and as many as their casters.
    std::size_t lineShadowsAt[2] = {0, 0};  // line shadows at z 7 and z 10
    std::size_t castersAt[2] = {0, 0};      // casters at z 8 and z 11
    std::uint64_t firstArrival[2] = {UINT64_MAX, UINT64_MAX};
    std::uint64_t lastArrival[2] = {0, 0};
    for (engine::Node* node : oldShadows) {
        const int z = node->getLocalZOrder();
        if ((z != 7 && z != 10) || !asSprite(node)) return false;
        const int at = z == 7 ? 0 : 1;
        const std::uint64_t arrival = node->getOrderOfArrival();
        if (lineShadowsAt[at] > 0 && arrival < lastArrival[at]) return false;
        firstArrival[at] = std::min(firstArrival[at], arrival);
        lastArrival[at] = arrival;
        ++lineShadowsAt[at];
    }
    for (const engine::Sprite* caster : shadowCasters)
        ++castersAt[caster->getLocalZOrder() == 8 ? 0 : 1];
    if (lineShadowsAt[0] != castersAt[0] || lineShadowsAt[1] != castersAt[1]) return false;

    std::size_t lightPoints = 0;
    for (const engine::Sprite* point : pointSprites) {
        if (point->getLocalZOrder() != 9) continue;
        if (point->getParent() != gameBox) return false;
        ++lightPoints;
    }
    if (oldPointShadows.size() != lightPoints) return false;
    std::uint64_t previous = lineShadowsAt[0] > 0 ? lastArrival[0] : 0;
    for (engine::Node* node : oldPointShadows) {
        if (node->getLocalZOrder() != 7 || !asSprite(node)) return false;
        const std::uint64_t arrival = node->getOrderOfArrival();
        if (arrival < previous) return false;
        firstArrival[0] = std::min(firstArrival[0], arrival);
        previous = arrival;
    }
    for (const auto& child : gameBox->getChildren()) {
        const int tag = child->getTag();
        if (tag == kLineShadowTag || tag == kPointShadowTag) continue;
        const int z = child->getLocalZOrder();
        if (z != 7 && z != 10) continue;
        if (child->getOrderOfArrival() > firstArrival[z == 7 ? 0 : 1]) return false;
    }
    return true;
}

void MyGame::makeNowPointShadow() {
    if (shadowsStillFollow) {
        shadowsStillFollow = false;
        shadowsFollowedAt = engine::Node::getEditCount();
        return;
    }
    shadowsFollowedAt = UINT64_MAX;
    if (shadowsStay) {
        shadowsStay = false;
        std::size_t next = 0;
        for (engine::Sprite* point : pointSprites) {
            if (point->getLocalZOrder() != 9) continue;
            engine::Node* node = oldPointShadows[next];
            const engine::Vec2 at = point->getPosition();
            const LookMemo::Inputs inputs{
                node, point, point->getSpriteFrame().get(), {at.x, at.y, point->getScale()}};
            if (pointShadowLooks.unchanged(next++, inputs)) continue;
            auto& shadow = static_cast<engine::Sprite&>(*node);
            NodePool<engine::Sprite>::restoreNewLook(shadow, kPointShadowTag);
            GameFunction::lookLikePointShadow(shadow, *point);
        }
        shadowsFollowedAt = engine::Node::getEditCount();
        return;
    }
    pointShadowLooks.forget();
    shadowWalk.forget();
    oldShadows.clear();
    for (const auto& child : gameBox->getChildren()) {
        if (child->getTag() == kPointShadowTag) oldShadows.push_back(child.get());
    }
    for (engine::Node* node : oldShadows) node->removeFromParent();
    for (engine::Sprite* point : pointSprites) {
        if (point->getLocalZOrder() == 9) GameFunction::makePointShadow(point, pointShadowPool);
    }
}
