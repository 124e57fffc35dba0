// Between levels: the two cards slide, the goal figure swaps, and the one-time mode help box.
#include <string>

#include "app/AssetCatalog.h"
#include "app/C.h"
#include "audio/MySound.h"
#include "engine/ClippingNode.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "ingame/ChoiceBox.h"
#include "ingame/GamingLayer.h"
#include "ingame/HudButton.h"
#include "ingame/LevelExits.h"
#include "state/GameData.h"
#include "widgets/LayerShield.h"

namespace {

// The point sprites in both cards carry this tag from buildGrids in GamingLayer.cpp. The two
// values must stay equal, or changeBox would remove the points as leftovers.
constexpr int kGridPointTag = 9;
constexpr int kDimTag = 17;

// Copies of the goal box's children (the goal figure) into `snapshot`.
void copyFigure(const engine::Sprite* goalBox, engine::Node* snapshot) {
    for (const auto& child : goalBox->getChildren()) {
        // Only direct children that are sprites are copied. Opacity is left out on purpose of use:
        // changeBox copies the new figure while the goal box is at opacity 0, and the copy must
        // still show.
        const auto* sprite = dynamic_cast<const engine::Sprite*>(child.get());
        if (!sprite) continue;
        auto copy = engine::Sprite::createWithSpriteFrame(sprite->getSpriteFrame());
        if (!copy) continue;
        copy->setScale(sprite->getScaleX(), sprite->getScaleY());
        copy->setRotation(sprite->getRotation());
        copy->setPosition(sprite->getPosition());
        snapshot->addChild(std::move(copy), child->getLocalZOrder());
    }
}

// A `life` of 0 sets no lifetime, so the shield stays until its parent goes. The default z of 9
// puts it over the help box (7) and the dim (3) on the board.
void addShield(engine::Node* parent, float life, int z = 9) {
    if (!parent) return;
    if (auto shield = LayerShield::create()) {
        if (life > 0) shield->setLifeTime(life);
        parent->addChild(std::move(shield), z);
    }
}

}  // namespace

// Expects changeNumber() to have run already, so getGameBox() names the card that is coming in.
// The goal box must still hold the old figure at the call and the new one by 0.75 s, when the
// snapshot is refilled from it.
void GamingLayer::changeBox() {
    const engine::Size size = C::getSize();
    engine::Sprite* incoming = getGameBox();
    engine::Sprite* outgoing = incoming == gameBox1 ? gameBox2 : gameBox1;
    for (engine::Sprite* box : {gameBox1, gameBox2}) {
        // Both cards move by the same 1.5 W: the incoming one from its waiting place at 2 W to 0.5
        // W, the middle, and the outgoing one from 0.5 W to -1 W, off the left edge.
        box->runAction(engine::EaseInOut::create(
            engine::MoveBy::create(1.5f, {-1.5f * size.width, 0.0f}), 3.5f));
    }

    auto snapshot = engine::Sprite::createWithSpriteFrame(goalBox->getSpriteFrame());
    if (snapshot) {
        snapshot->setPosition(goalBox->getPosition());
        snapshot->setScale(goalBox->getScaleX(), goalBox->getScaleY());
        copyFigure(goalBox, snapshot.get());
        engine::Sprite* shot = snapshot.get();
        engine::Sprite* goal = goalBox;
        // The goal box is the stencil, so the sliding snapshot shows only within its outline. The
        // clip stays at this layer's origin, which lets the snapshot use the goal box's own
        // position.
        auto clip = engine::ClippingNode::create(goalBox->getShared());
        clip->addChild(std::move(snapshot));
        addChild(std::move(clip), 2);
        shot->runAction(engine::Sequence::create(
            engine::EaseInOut::create(
                engine::Sequence::create(engine::MoveBy::create(0.75f, {0.0f, size.height / 3}),
                                         engine::CallFunc::create([shot, goal] {
                                             shot->removeAllChildren();
                                             // Runs at the top of the slide. The ease wraps the
                                             // whole 1.5 s sequence and is symmetric, so its
                                             // halfway point still falls at 0.75 s and the old
                                             // figure leaves as the new one returns.
                                             copyFigure(goal, shot);
                                         }),
                                         engine::MoveBy::create(0.75f, {0.0f, -size.height / 3})),
                3.5f),
            engine::DelayTime::create(0.5f), engine::CallFunc::create([shot] {
                // The clip holds the snapshot: take both away.
                if (engine::Node* holder = shot->getParent()) holder->removeFromParent();
            })));
    }
    // Hides the real box, and its figure through cascading opacity, while the snapshot stands in.
    // It comes back at 1.5 s and the snapshot goes at 2 s, so the overlap leaves no empty frame.
    goalBox->setOpacity(0);
    goalBox->runAction(
        engine::Sequence::create(engine::DelayTime::create(1.5f),
                                 engine::CallFunc::create([this] { goalBox->setOpacity(255); })));

    // Waits as long as the slide takes, so the used card is cleared and sent back to 2 W only once
    // it is off screen, ready to be the next incoming card.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(1.5f), engine::CallFunc::create([this, outgoing] {
            // Kept with its room: every level change clears a card of the same few hundred.
            std::vector<engine::Node*>& doomed = doomedScratch;
            doomed.clear();
            for (const auto& child : outgoing->getChildren()) {
                // Grid points are reset and kept, because pointVector1 and pointVector2 hold raw
                // pointers to them for the life of the layer.
                if (child->getTag() == kGridPointTag) {
                    child->setLocalZOrder(1);
                    if (auto* point = dynamic_cast<engine::Sprite*>(child.get()))
                        point->setSpriteFrame(AssetCatalog::kPointInit);
                } else {
                    // Collected first and removed after the loop, since removing a child here
                    // would change the list being walked.
                    doomed.push_back(child.get());
                }
            }
            for (engine::Node* node : doomed) node->removeFromParent();
            doomed.clear();
            outgoing->setPosition(spareBoxPosition);
        })));

    // On level 1 initAction leaves these buttons half a screen below their place. They rise now by
    // that same half; the move is relative, so it counts on them still being lowered.
    if (GameData::getLastLevel() == 1) {
        for (MyButton* button : {backButton, retryButton, hintButton}) {
            if (!button) continue;
            button->runAction(
                engine::Sequence::create(engine::DelayTime::create(1.1f),
                                         engine::EaseExponentialOut::create(engine::MoveBy::create(
                                             0.8f, {0.0f, 0.5f * size.height}))));
        }
    }
}

// The dim (z 3) and the box (z 7) go on the board, not on this layer, so that they cover the HUD,
// which sits there at z 2.
void GamingLayer::showModeHelpBox() {
    engine::Node* parent = board();
    if (!parent) return;
    GameData::setHaveModeHelpBox(true);
    MySound::playEffect(AssetCatalog::kSoundSmallBox);
    const engine::Size size = C::getSize();
    auto dim = engine::LayerColor::create({0, 0, 0, 0}, size.width, size.height);
    // 153 of 255 is 60 % black.
    dim->runAction(engine::FadeTo::create(0.25f, 153));
    parent->addChild(std::move(dim), 3, kDimTag);

    auto box = engine::Sprite::create(AssetCatalog::kSmallBox);
    if (!box) return;
    box->setPosition(0.5f * size.width, 0.5f * size.height);
    box->setScale(0.0f);
    modeHelpBox = parent->addChild(std::move(box), 7);
    // Beneath the box's buttons: everything else is swallowed while the box is open.
    addShield(modeHelpBox, 0.0f, 0);
    modeHelpNoButton = fillChoiceBox(
                           modeHelpBox, "three_mode.png", "other_mode", "ok", "no",
                           [this] { onOkTouch(); }, [this] { onNoTouch(); })
                           .right;
    modeHelpBox->runAction(engine::EaseExponentialOut::create(engine::ScaleTo::create(0.4f, 1.0f)));
}

// Both buttons of the box end here. A second call finds modeHelpBox null and does nothing.
void GamingLayer::hideModeHelpBox(bool ok) {
    engine::Node* parent = board();
    if (!parent || !modeHelpBox) return;
    // Blocks touches while things close: 0.8 outlasts the 0.6 s wait before the scene change, and
    // 0.3 covers the box's 0.25 s shrink and the dim's fade.
    addShield(parent, ok ? 0.8f : 0.3f);
    modeHelpBox->runAction(engine::Sequence::create(
        engine::EaseExponentialOut::create(engine::ScaleTo::create(0.25f, 0.0f)),
        engine::RemoveSelf::create()));
    // Cleared at once although the node lives until its shrink ends, so getModeHelpNoButton()
    // stops handing out a button that is about to go.
    modeHelpBox = nullptr;
    if (engine::Node* dim = parent->getChildByTag(kDimTag)) {
        dim->runAction(
            engine::Sequence::create(engine::FadeOut::create(0.3f), engine::RemoveSelf::create()));
    }
    if (!ok) return;
    // Run on this layer, not on the box: the box removes itself after 0.25 s, and its pending
    // actions would go with it.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(0.6f), engine::CallFunc::create([] {
            MySound::playBgm(0);
            LevelExits::replaceScene(LevelExits::startScene, "GameStartLayer", 0.5f);
        })));
}

void GamingLayer::openHintButtonRemind() {
    if (!hintButton) return;
    // The turns add up to zero (16 - 32 + 16), so each wiggle ends at the angle it began with.
    auto wiggle = engine::Sequence::create(engine::RotateBy::create(0.05f, 16.0f),
                                           engine::RotateBy::create(0.1f, -32.0f),
                                           engine::RotateBy::create(0.05f, 16.0f));
    auto pulse = engine::Sequence::create(engine::ScaleTo::create(0.4f, 1.2f),
                                          engine::ScaleTo::create(0.4f, 1.0f));
    // Four wiggles of 0.2 s last exactly as long as the 0.8 s pulse. With the 2.4 s rest a cycle
    // takes 3.2 s, and three of them 9.6 s.
    auto cycle =
        engine::Sequence::create(engine::Spawn::create(engine::Repeat::create(wiggle, 4), pulse),
                                 engine::DelayTime::create(2.4f));
    hintButton->runAction(engine::Repeat::create(cycle, 3));
}

void GamingLayer::closeHintButtonRemind() {
    if (!hintButton) return;
    hintButton->stopAllActions();
    // An action stopped midway leaves the button tilted or enlarged, so angle and scale are put
    // back by hand.
    hintButton->setRotation(0.0f);
    hintButton->setScale(1.0f);
}

// Puts a second hint button on `parent`, which needs the same origin as this layer for it to lie
// exactly over the HUD's own. Its handler captures this layer, so the button must not outlive it.
void GamingLayer::addHintButton(engine::Node* parent) {
    if (!parent) return;
    MyButton* button =
        parent->addChild(MyButton::create("hint_button_a.png", "hint_button_b.png", ""), 2);
    if (!button) return;
    button->setPosition(getHintButtonPosition());
    onRelease(button, [this] { onHintTouch(); });
}
