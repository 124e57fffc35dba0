/*
 * Builds the unlock dialog and plays out the one answer it accepts. Setting up reads whether a
 * level is behind it, adds shield, dimming, box, lock and buttons, then starts the opening
 * animation. Either button first claims the shared answered flag, so the two can't both act.
 * Closing shuts the box at once; paying animates the lock first. Work on the screen beneath is
 * timed there or handed to the level-selection hook, because the dialog removes itself at about
 * the same moment.
 */
#include "dialogs/UnlockBox.h"

#include <cstdio>
#include <string>

#include "app/AssetCatalog.h"
#include "app/C.h"
#include "app/ScreenLayout.h"
#include "audio/MySound.h"
#include "core/board/MyGame.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/actions/Actions.h"
#include "ingame/CoinCounter.h"
#include "ingame/GamingLayer.h"
#include "ingame/LevelExits.h"
#include "state/GameData.h"
#include "widgets/LayerShield.h"
#include "widgets/MyButton.h"

namespace {

// Sixteen bytes hold the longest 32-bit value, -2147483648, with its sign and terminator (12
// bytes).
std::string formatInt(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

}  // namespace

UnlockBox* UnlockBox::unlock_layer = nullptr;

std::shared_ptr<UnlockBox> UnlockBox::create(engine::Vec2 coinPos, engine::Vec2 coinLabelPos) {
    auto dialog = std::make_shared<UnlockBox>();
    if (!dialog->init(coinPos, coinLabelPos)) return nullptr;
    return dialog;
}

// A newer dialog may have taken over the shared pointer already, so an older one clears it only
// while it still names itself.
UnlockBox::~UnlockBox() {
    if (unlock_layer == this) unlock_layer = nullptr;
}

bool UnlockBox::init(engine::Vec2 coinPos, engine::Vec2 coinLabelPos) {
    // Set before anything can fail; if set-up does fail, create() drops the dialog and the
    // destructor clears this again.
    unlock_layer = this;
    // Kept as a copy for the dialog's lifetime, since both answers reset the flag in GameData.
    inGame = GameData::getInGameUnlock();
    const engine::Size size = C::getSize();
    shield = addChild(LayerShield::create());
    dim = addChild(engine::LayerColor::create({0, 0, 0, 0}, size.width, size.height));
    box = addChild(engine::Sprite::create(AssetCatalog::kSmallBox));
    // Only the box picture is indispensable, because the rest is laid out from its size; the other
    // pictures and labels are checked where they are used.
    if (!box) return false;

    if (inGame) {
        if (auto* coin = addChild(engine::Sprite::createWithSpriteFrameName("coin.png")))
            coin->setPosition(coinPos);
        if (auto* label = addChild(engine::Label::createWithTTF(formatInt(GameData::getGold()),
                                                                AssetCatalog::kFont, 40))) {
            label->setTextColor({230, 182, 76, 255});
            label->enableOutline({230, 182, 76, 255}, 2);
            label->setPosition(coinLabelPos);
            // The HUD's counter below plays the coins' sound.
            CoinCounter::attach(label, {}, false);
            balance = label;
        }
    }

    const engine::Size b = box->getContentSize();
    lock = box->addChild(engine::Node::create());
    lock->setPosition(b.width * 0.5f, b.height * 0.68f);
    // Added before the body so that it is drawn behind it.
    lockShackle = lock->addChild(engine::Sprite::createWithSpriteFrameName("lock_2.png"));
    lockBody = lock->addChild(engine::Sprite::createWithSpriteFrameName("lock_1.png"));

    if (auto* text = box->addChild(engine::Label::createWithTTF(
            C::getStringFromDictionary("unlock"), AssetCatalog::kFont, 38))) {
        text->setTextColor({140, 140, 140, 255});
        text->setPosition(b.width * 0.5f, b.height * 0.4f);
        ScreenLayout::fitOn(text, box);
    }

    closeButton =
        box->addChild(MyButton::create("close_button_a.png", "close_button_b.png", ""), 1);
    if (closeButton) {
        closeButton->setName("close");
        closeButton->setPosition(68, b.height - 68);
        onEnded(closeButton, [this] { onCloseTouch(); });
    }

    unlockButton =
        box->addChild(MyButton::create("green_small_button_a.png", "green_small_button_b.png",
                                       "green_small_button_unable.png"),
                      1);
    if (unlockButton) {
        unlockButton->setName("unlock");
        unlockButton->setPosition(b.width * 0.5f, b.height * 0.19f);
        onEnded(unlockButton, [this] { onCoinUnlockTouch(); });
        const engine::Size bs = unlockButton->getContentSize();
        auto* icon = unlockButton->addChild(engine::Sprite::createWithSpriteFrameName("coin.png"));
        auto* price = unlockButton->addChild(
            engine::Label::createWithTTF(formatInt(C::kUnlockGold), AssetCatalog::kFont, 40));
        if (price) {
            price->setTextColor({255, 255, 255, 255});
            price->enableOutline({255, 255, 255, 255}, 1);
        }
        if (icon && price) {
            // Icon and price centred together, a quarter icon apart.
            const float iw = icon->getContentSize().width;
            const float pw = price->getContentSize().width;
            // With a button 200 wide, an icon of 40 and a price of 60, the pair takes 110 and
            // leaves 45 on either side: the icon's centre is at 65, the price's at 125, with a gap
            // of 10 between them.
            const float iconX = (bs.width - (1.25f * iw + pw)) * 0.5f + 0.5f * iw;
            icon->setPosition(iconX, bs.height * 0.5f);
            price->setPosition(iconX + 0.75f * iw + 0.5f * pw, bs.height * 0.5f);
        }
        if (GameData::getGold() < C::kUnlockGold) {
            unlockButton->setEnabled(false);
            // A reward can still arrive while the box is open (a late share or video answer);
            // once the coins suffice, the way opens without reopening the box.
            schedule(
                [this](float) {
                    if (GameData::getGold() < C::kUnlockGold) return;
                    unlockButton->setEnabled(true);
                    unschedule("await_coins");
                },
                0.0f, "await_coins");
        }
    }

    inAction();
    return true;
}

// The box grows from nothing in 0.4 s while the dimming, created fully transparent, fades to 153
// of 255, which is 60% black.
void UnlockBox::inAction() {
    MySound::playEffect(AssetCatalog::kSoundSmallBox);
    const engine::Size size = C::getSize();
    box->setPosition(size.width * 0.5f, size.height * 0.5f);
    box->setScale(0);
    box->runAction(engine::EaseExponentialOut::create(engine::ScaleTo::create(0.4f, 1.0f)));
    if (dim) dim->runAction(engine::FadeTo::create(0.25f, 153));
}

void UnlockBox::onCloseTouch() {
    if (answered) return;
    answered = true;
    // This second shield is added after the box and so lies over its buttons while the closing
    // animation runs.
    addChild(LayerShield::create());
    if (inGame) {
        GameData::setInGameUnlock(false);
        // A locked level cannot be played: the level is left for level selection.
        if (MyGame* game = MyGame::sharedGame()) {
            // Runs on the game, not on the dialog, which is removed after the same 0.3 s; the
            // callback captures nothing of the dialog.
            game->runAction(engine::Sequence::create(
                engine::DelayTime::create(0.3f), engine::CallFunc::create([] {
                    MySound::playBgm(0);
                    LevelExits::replaceScene(LevelExits::levelSelectionScene, "GameLevelLayer",
                                             0.5f);
                })));
        }
    }
    closeBox();
}

void UnlockBox::onCoinUnlockTouch() {
    if (answered) return;
    answered = true;
    addChild(LayerShield::create());
    unlockAction();
    // Read at the press and captured by value, so the delayed unlock applies to the mode that was
    // paid for.
    const int mode = GameData::getMode();
    // With the present timings the shake takes 0.64 s, and 0.4 + 0.2 + 0.5 brings closeTime() to
    // 1.74 s; the 0.3 s of closing makes this 2.04 s.
    const auto delay = engine::DelayTime::create(unlockDelay());
    if (inGame) {
        GameData::setInGameUnlock(false);
        if (MyGame* game = MyGame::sharedGame()) {
            game->runAction(engine::Sequence::create(delay, engine::CallFunc::create([mode] {
                                                         // Looked up when the delay is over, so no HUD
                                                         // pointer is held across the wait.
                                                         if (GamingLayer* hud =
                                                                 GamingLayer::sharedLayer())
                                                             hud->costCoin(C::kUnlockGold);
                                                         GameData::setIsUnlock(mode, true);
                                                     })));
        }
    } else if (levelSelectionUnlock) {
        levelSelectionUnlock(mode, unlockDelay());
    }
    // This one may capture the dialog because the dialog itself runs it.
    runAction(engine::Sequence::create(engine::DelayTime::create(closeTime()),
                                       engine::CallFunc::create([this] { closeBox(); })));
}

void UnlockBox::unlockAction() {
    MySound::playEffect(AssetCatalog::kSoundUnlock);
    const float shake = shakeTime();
    // Each shake turns the lock to 8, then -8, then back to 0 degrees. The turns are relative and
    // must add up to zero, or the lock would end up tilted after eight rounds.
    lock->runAction(engine::Repeat::create(
        engine::Sequence::create(engine::RotateBy::create(shakeStep, 8.0f),
                                 engine::RotateBy::create(shakeStep * 2.0f, -16.0f),
                                 engine::RotateBy::create(shakeStep, 8.0f)),
        static_cast<unsigned>(shakeCount)));
    // Runs alongside the shaking and lasts just as long: 0.32 s swelling, 0.32 s shrinking back.
    lock->runAction(engine::Sequence::create(engine::ScaleTo::create(shake * 0.5f, 1.05f),
                                             engine::ScaleTo::create(shake * 0.5f, 1.0f)));
    if (lockShackle) {
        const float rise = lockShackle->getContentSize().height * 0.25f;
        // Waits 1.04 s, then rises by a quarter of its height in 0.2 s, leaving closeDelay to show
        // the open lock.
        lockShackle->runAction(
            engine::Sequence::create(engine::DelayTime::create(shake + pauseTime),
                                     engine::EaseExponentialOut::create(
                                         engine::MoveBy::create(shackleRiseTime, {0, rise}))));
    }
}

void UnlockBox::closeBox() {
    if (closing) return;
    closing = true;
    // A press during the first 0.4 s finds the opening animation still running, and the two
    // scalings would work against each other.
    box->stopAllActions();
    box->runAction(engine::EaseExponentialOut::create(engine::ScaleTo::create(0.25f, 0.0f)));
    if (dim) dim->runAction(engine::FadeOut::create(0.3f));
    // Removal waits for the longer of the two animations, the 0.3 s fade; the box is gone after
    // 0.25 s.
    runAction(
        engine::Sequence::create(engine::DelayTime::create(0.3f), engine::RemoveSelf::create()));
}
