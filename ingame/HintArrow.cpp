/*
 * Builds two endlessly looping cues: an arrow that draws itself and rubs itself out, and a pulsing
 * text. The arrow's own sprites stand still; only the stencil of an inverted clipping node is
 * scaled and re-anchored, which uncovers and covers them. Each cue is added to its parent as the
 * last step, so a null result means the parent was left untouched. The parent owns the cue, and
 * the returned pointer is only a view of it.
 */
#include "ingame/HintArrow.h"

#include <cmath>
#include <numbers>

#include "app/AssetCatalog.h"
#include "app/C.h"
#include "engine/ClippingNode.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"

namespace {

constexpr float kMaskWidthScale = 20.0f;  // the mask is a shaft twenty times as wide

// The anchor is the spot of the art that sits on `at`. The part turns about it and stretches away
// from it, so a later change of scale leaves that end in place.
std::shared_ptr<engine::Sprite> arrowPart(std::string_view frame, engine::Vec2 at,
                                          engine::Vec2 anchor, float rotation) {
    auto part = engine::Sprite::createWithSpriteFrameName(frame);
    if (!part) return nullptr;
    part->setAnchorPoint(anchor);
    part->setPosition(at);
    part->setRotation(rotation);
    return part;
}

}  // namespace

float HintArrow::rotationFor(engine::Vec2 d) {
    // The signed angle from d to the up direction, counter-clockwise positive; turning the art
    // clockwise by it turns up into d.
    const engine::Vec2 up{0.0f, 100.0f};
    // For d = (100, 0) the cross product is 10000 and the dot product 0, which gives 90: a quarter
    // turn clockwise takes up to the right. Pointing left gives -90.
    const float radians = std::atan2(d.cross(up), d.dot(up));
    return radians * 180.0f / std::numbers::pi_v<float>;
}

engine::ClippingNode* HintArrow::make(engine::Node* parent, engine::Vec2 a, engine::Vec2 b,
                                      float t) {
    if (!parent) return nullptr;
    const engine::Vec2 d = b - a;
    const float length = d.length();
    const float tail = AssetCatalog::kArrowTailLength;
    const float head = AssetCatalog::kArrowHeadLength;
    // Shorter than its head the arrow would point backwards; hints never join a point to
    // itself, so this only guards against a broken level file.
    if (!(length > head)) return nullptr;
    // c is where the shaft ends and the head begins. With a length of 200 and a head of 50, s is
    // 0.75: the shaft covers 150 and the head keeps its natural 50.
    const float s = 1.0f - head / length;
    const engine::Vec2 c = a + d * s;
    const float theta = rotationFor(d);

    auto shaft = arrowPart("arrows_tail.png", a, {0.5f, 0.0f}, theta);
    auto tip = arrowPart("arrows_head.png", b, {0.5f, 1.0f}, theta);
    auto mask = arrowPart("arrows_tail.png", b, {0.5f, 1.0f}, theta);
    if (!shaft || !tip || !mask) return nullptr;
    shaft->setScaleY(a.distance(c) / tail);
    tip->setScaleY(c.distance(b) / head);
    // The scale at which the mask reaches from a to b and hides the whole arrow, which is how each
    // cycle starts.
    const float fullMask = a.distance(b) / tail;
    mask->setScale(kMaskWidthScale, fullMask);

    engine::Sprite* maskNode = mask.get();
    // The mask is anchored at b here, so losing its height pulls it back towards b and uncovers
    // the arrow from a onwards.
    auto reveal =
        engine::EaseExponentialInOut::create(engine::ScaleTo::create(t, kMaskWidthScale, 0.0f));
    // The anchor changes while the mask has no height, so the jump cannot be seen. The raw pointer
    // is enough because the action runs on the mask itself.
    auto growFromStart = engine::CallFunc::create([maskNode, a] {
        maskNode->setAnchorPoint({0.5f, 0.0f});
        maskNode->setPosition(a);
    });
    auto hide =
        engine::EaseExponentialInOut::create(engine::ScaleTo::create(t, kMaskWidthScale, fullMask));
    // At full height the mask covers the same strip from either end, so this switch back to b does
    // not show.
    auto shrinkToEnd = engine::CallFunc::create([maskNode, b] {
        maskNode->setAnchorPoint({0.5f, 1.0f});
        maskNode->setPosition(b);
    });
    mask->runAction(engine::RepeatForever::create(
        engine::Sequence::create(reveal, growFromStart, hide, shrinkToEnd)));

    auto clip = engine::ClippingNode::create(mask);
    if (!clip) return nullptr;
    clip->setInverted(true);
    clip->addChild(std::move(shaft));
    clip->addChild(std::move(tip));
    return parent->addChild(std::move(clip), kZOrder);
}

engine::Label* DoubleTapCue::make(engine::Node* parent, engine::Vec2 at, bool overDimming) {
    if (!parent) return nullptr;
    auto label = engine::Label::createWithTTF(C::getStringFromDictionary("double_tap"),
                                              AssetCatalog::kFont, 80);
    if (!label) return nullptr;
    const engine::Color4B ink =
        overDimming ? engine::Color4B{255, 255, 255, 255} : engine::Color4B{0, 0, 0, 255};
    label->setTextColor(ink);
    label->enableOutline(ink, 1);
    // `at` is a world position, while a child is placed in its parent's space.
    label->setPosition(parent->convertToNodeSpace(at));
    label->setScale(0.0f);
    label->setOpacity(0);
    // Builds a fresh sequence on each call, so the two pulses of a cycle do not share one action.
    // A cycle lasts 0.6 + 0.6 + 0.9 = 2.1 s. Only the very first pulse grows from 0; later ones
    // start at the 0.5 where the last one ended.
    auto pulse = [] {
        return engine::Sequence::create(engine::Spawn::create(engine::ScaleTo::create(0.3f, 1.0f),
                                                              engine::FadeIn::create(0.3f)),
                                        engine::Spawn::create(engine::ScaleTo::create(0.3f, 0.5f),
                                                              engine::FadeOut::create(0.3f)));
    };
    label->runAction(engine::RepeatForever::create(
        engine::Sequence::create(pulse(), pulse(), engine::DelayTime::create(0.9f))));
    return parent->addChild(std::move(label), overDimming ? kZOrder : kCardZOrder);
}
