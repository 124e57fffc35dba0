/*
 * Builds the nodes of a tutorial step and the actions that animate them. Each make function places
 * its node from world-space positions, starts its animation, hands ownership to the board and
 * returns a plain pointer for the caller to keep. The two "away" functions end such a node's life:
 * they stop its actions, fade it out and let it remove itself, so the caller should drop its
 * pointer right after the call. No state is kept here between calls.
 */
#include "ingame/TutorialArt.h"

#include <algorithm>
#include <memory>

#include "app/AssetCatalog.h"
#include "app/C.h"
#include "app/ScreenLayout.h"
#include "engine/ClippingNode.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"

namespace {

constexpr float kTextSlide = 75.0f;   // how far a text slides in and out
constexpr float kHandScale = 1.2f;    // the hand's resting scale
constexpr float kTapScale = 1.3f;     // the hand lifted over the spot it taps
constexpr uint8_t kDimOpacity = 153;  // the dimming, of 255
constexpr float kEdgeMargin = 16.0f;  // kept between the hand and the screen's bottom edge

engine::Rect helpBoxInsets() {
    const auto& i = AssetCatalog::kHelpBoxInsets;
    return {i[0], i[1], i[2], i[3]};
}

}  // namespace

// The margin is shared by both sides, 64 each: a lit area of 200 by 100 gives a window of 328 by
// 228. Points in a straight row, with a box of zero height, still get a window 128 high.
TutorialArt::Window TutorialArt::windowAround(const engine::Rect& lit) {
    return {{lit.getMidX(), lit.getMidY()},
            {lit.size.width + kWindowMargin, lit.size.height + kWindowMargin}};
}

// The windows form a stencil that is never drawn itself; the inverted clip shows the black layer
// where the stencil is empty. With no windows the whole screen is dimmed.
engine::ClippingNode* TutorialArt::makeBlackBox(engine::Node* board,
                                                std::span<const Window> windows, float delay) {
    if (!board) return nullptr;
    auto holder = engine::Node::create();
    for (const Window& w : windows) {
        auto window = engine::Scale9Sprite::create(AssetCatalog::kHelpBox, helpBoxInsets());
        // One missing window picture gives up the whole dimming, since a full one would hide the
        // move the player has to make.
        if (!window) return nullptr;
        window->setContentSize(w.size);
        window->setPosition(board->convertToNodeSpace(w.centre));
        holder->addChild(std::move(window));
    }
    auto clip = engine::ClippingNode::create(holder);
    auto dim = engine::LayerColor::create({0, 0, 0, kDimOpacity});
    if (!clip || !dim) return nullptr;
    clip->setInverted(true);
    // Only the help box's solid pixels light the screen; its soft rim stays dimmed.
    clip->setAlphaThreshold(0.5f);
    // The fade runs on the clipping node, and the black layer inside must follow it. The layer
    // keeps its own 153, so a clip faded in to 255 shows the dimming at 153.
    clip->setCascadeOpacityEnabled(true);
    clip->setOpacity(0);
    clip->addChild(std::move(dim), 1);
    clip->runAction(
        engine::Sequence::create(engine::DelayTime::create(delay), engine::FadeIn::create(0.3f)));
    return board->addChild(std::move(clip), kBlackBoxZ);
}

engine::Sprite* TutorialArt::makeHand(engine::Node* board, engine::Vec2 start, engine::Vec2 end,
                                      HandLoop loop, float firstDelay, float pause, float speed) {
    if (!board) return nullptr;
    auto picture = engine::Sprite::createWithSpriteFrameName("hand.png");
    if (!picture) return nullptr;
    // The hand hangs below and right of its fingertip. Pointing at something near the bottom
    // edge (the hint button) it would run off the screen, so there it reaches down from above
    // instead: mirrored top to bottom, with the fingertip kept on the same spot.
    const float reach = 0.5f * picture->getContentSize().height * kTapScale;
    // For a picture 200 high, reach is 0.5 * 200 * 1.3 = 130, so a centre below y 146 turns the
    // hand over. The lower of start and end decides for the whole path, so the hand doesn't flip
    // on the way.
    const bool fromAbove = std::min(start.y, end.y) - reach < kEdgeMargin;
    // The centre normally lies 90 below the fingertip. Mirrored, it must lie 90 above, hence a
    // lift of twice the offset: a fingertip at y 100 has its centre moved from 10 to 190.
    const engine::Vec2 lift{0.0f, fromAbove ? -2.0f * kFingertipOffset.y : 0.0f};
    const engine::Vec2 s = board->convertToNodeSpace(start + lift);
    const engine::Vec2 e = board->convertToNodeSpace(end + lift);
    picture->setFlippedY(fromAbove);
    picture->setScale(kHandScale);
    picture->setPosition(s);
    picture->setOpacity(0);
    // Taken before the picture is moved into the board below; it stays valid because the move
    // passes on ownership, not the node itself.
    engine::Sprite* hand = picture.get();

    std::shared_ptr<engine::FiniteTimeAction> once;
    if (loop == HandLoop::DoubleTap) {
        // Shrinking to 1.0 is a press and growing to 1.3 a lift. The last lift fades the hand out,
        // and the scale is reset after the pause, while it can't be seen.
        once = engine::Sequence::create(
            engine::CallFunc::create([hand] {
                hand->setOpacity(255);
                hand->setScale(kTapScale);
            }),
            engine::ScaleTo::create(0.3f, 1.0f), engine::ScaleTo::create(0.3f, kTapScale),
            engine::ScaleTo::create(0.3f, 1.0f),
            engine::Spawn::create(engine::ScaleTo::create(0.3f, kTapScale),
                                  engine::Sequence::create(engine::DelayTime::create(0.1f),
                                                           engine::FadeOut::create(0.2f))),
            engine::DelayTime::create(pause),
            engine::CallFunc::create([hand] { hand->setScale(kHandScale); }));
    } else {
        // The time follows from the distance, so long and short drags look equally fast: 300 units
        // at 200 per second take 1.5 s. Equal start and end give 0, and the hand just presses in
        // place.
        const float travel = speed > 0.0f ? s.distance(e) / speed : 0.0f;
        once = engine::Sequence::create(
            engine::CallFunc::create([hand] { hand->setOpacity(255); }),
            engine::ScaleTo::create(0.25f, 1.0f), engine::DelayTime::create(0.3f),
            engine::MoveTo::create(travel, e), engine::FadeOut::create(0.3f),
            engine::DelayTime::create(pause), engine::CallFunc::create([hand, s] {
                // The move goes to a fixed end point, so the hand must be put back at the start
                // while it is invisible, or the next loop would have no way to travel.
                hand->setScale(kHandScale);
                hand->setPosition(s);
            }));
    }
    // The first delay is kept out of the loop so that it is waited for once. The endless repeat is
    // started from a callback because it has no finite length and can't be a step of a sequence.
    hand->runAction(engine::Sequence::create(
        engine::DelayTime::create(firstDelay), engine::CallFunc::create([hand, once] {
            hand->runAction(engine::RepeatForever::create(once->clone()));
        })));
    return board->addChild(std::move(picture), kHandZ);
}

// The label is created kTextSlide, 75 units, left of centre and moves by that same amount while
// fading in. The two must stay equal for it to come to rest in the middle.
engine::Label* TutorialArt::makeText(engine::Node* board, std::string_view text, float delay) {
    if (!board) return nullptr;
    auto label = engine::Label::createWithTTF(text, AssetCatalog::kFont, 60, engine::Size{},
                                              engine::TextHAlignment::Center);
    if (!label) return nullptr;
    const engine::Size size = C::getSize();
    label->setTextColor({255, 255, 255, 255});
    label->setLineHeight(100);
    // It slides in from the left by kTextSlide and then rests centred.
    ScreenLayout::fitWidth(label.get(), size.width - 2.0f * ScreenLayout::kTextPadding);
    label->setPosition(
        board->convertToNodeSpace({0.5f * size.width - kTextSlide, size.height / 9.0f}));
    label->setOpacity(0);
    label->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay),
        engine::Spawn::create(engine::MoveBy::create(0.4f, {kTextSlide, 0.0f}),
                              engine::FadeIn::create(0.4f))));
    return board->addChild(std::move(label), kTextZ);
}

void TutorialArt::slideTextAway(engine::Node* text) {
    if (!text) return;
    // A slide-in still running would add its movement to the slide-out and fade the text back in,
    // so it is stopped first. The text then leaves from wherever it stands.
    text->stopAllActions();
    text->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveBy::create(0.4f, {kTextSlide, 0.0f}),
                              engine::FadeOut::create(0.4f)),
        engine::RemoveSelf::create()));
}

void TutorialArt::fadeBlackBoxAway(engine::Node* blackBox) {
    if (!blackBox) return;
    // Also cancels a fade-in still waiting for its delay, which would otherwise bring the dimming
    // back during the fade-out.
    blackBox->stopAllActions();
    blackBox->runAction(
        engine::Sequence::create(engine::FadeOut::create(0.3f), engine::RemoveSelf::create()));
}
