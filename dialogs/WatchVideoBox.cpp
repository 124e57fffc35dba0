/*
 * Offers a video for coins and then hands over to the finish box. Pressing watch just starts the
 * video; the reward arrives later through the CoinVideoReward hook that init() registers, and
 * videoFinished() pays it. Refusal and reward both lead to closeBox(), which clears the hook, has
 * the HUD open the finish box and slides the dialog out.
 */
#include "dialogs/WatchVideoBox.h"

#include "app/AssetCatalog.h"
#include "app/C.h"
#include "audio/MySound.h"
#include "core/board/MyGame.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Sequence.h"
#include "host/HostHooks.h"
#include "host/VideoAds.h"
#include "ingame/ChoiceBox.h"
#include "ingame/GamingLayer.h"
#include "ingame/HudButton.h"
#include "state/GameData.h"
#include "widgets/LayerShield.h"

WatchVideoBox* WatchVideoBox::watch_box = nullptr;

std::shared_ptr<WatchVideoBox> WatchVideoBox::create() {
    auto dialog = std::make_shared<WatchVideoBox>();
    if (!dialog->init()) return nullptr;
    return dialog;
}

WatchVideoBox::~WatchVideoBox() {
    if (watch_box == this) watch_box = nullptr;
}

bool WatchVideoBox::init() {
    watch_box = this;
    shield = addChild(LayerShield::create());
    box = addChild(engine::Sprite::create(AssetCatalog::kSmallBox));
    if (!box) return false;
    const MyGame* game = MyGame::sharedGame();
    // Without a board the second wording is used.
    const bool first = game && game->getIsFirstFinish();
    const ChoiceButtons buttons = fillChoiceBox(
        box, "video.png", first ? "video_ready" : "video_ready_2", "watch", "not_watch",
        [this] { onWatchTouch(); }, [this] { onNotWatchTouch(); });
    if (buttons.left) buttons.left->setName("watch");
    if (buttons.right) buttons.right->setName("not_watch");
    // Passing this names the owner; closeBox() clears the hook with the same pair.
    HostHooks::set(HostHook::CoinVideoReward, this, [this] { videoFinished(); });

    MySound::playEffect(AssetCatalog::kSoundSmallBox);
    const engine::Size size = C::getSize();
    // On a screen 600 wide the box's centre starts at 900, beyond the right edge, and slides to
    // 300.
    box->setPosition(1.5f * size.width, 0.5f * size.height);
    box->runAction(engine::EaseExponentialOut::create(
        engine::MoveTo::create(0.3f, {0.5f * size.width, 0.5f * size.height})));
    return true;
}

// The dialog stays open and usable here; it closes once the reward is reported or the player
// refuses.
void WatchVideoBox::onWatchTouch() {
    VideoAds::showUnityAds(1);
}

void WatchVideoBox::onNotWatchTouch() {
    addChild(LayerShield::create());
    closeBox();
}

void WatchVideoBox::videoFinished() {
    // A report that comes in after closing has begun pays nothing.
    if (closing) return;
    MyGame* game = MyGame::sharedGame();
    // The coins are stored now, with the board's flag that keeps them from being paid again;
    // the finish box shows them and flies them to the title bar.
    if (!game || !game->getHaveVideoGold()) {
        if (game) game->setHaveVideoGold(true);
        if (GamingLayer* hud = GamingLayer::sharedLayer()) {
            hud->earnAward(C::kVideoGold);
        } else {
            // Without a HUD the coins go straight into the stored balance.
            GameData::earnGold(C::kVideoGold);
        }
    }
    // Blocks both buttons during the 0.3 s before the box closes.
    addChild(LayerShield::create(), 2);
    runAction(engine::Sequence::create(engine::DelayTime::create(0.3f),
                                       engine::CallFunc::create([this] { closeBox(); })));
}

void WatchVideoBox::closeBox() {
    if (closing) return;
    closing = true;
    HostHooks::clear(HostHook::CoinVideoReward, this);
    if (GamingLayer* hud = GamingLayer::sharedLayer()) {
        // The HUD runs this delay because the dialog removes itself after 0.3 s, before the finish
        // box is due at 0.5 s.
        hud->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.5f),
                                     engine::CallFunc::create([hud] { hud->showFinishBox(); })));
    }
    const engine::Size size = C::getSize();
    box->runAction(engine::EaseExponentialIn::create(
        engine::MoveTo::create(0.3f, {-size.width, 0.5f * size.height})));
    runAction(
        engine::Sequence::create(engine::DelayTime::create(0.3f), engine::RemoveSelf::create()));
}
