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
#include "ingame/GamingLayer.h"
#include "ingame/HudButton.h"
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
    const engine::Size b = box->getContentSize();
    if (auto picture = engine::Sprite::createWithSpriteFrameName("video.png")) {
        picture->setPosition(0.5f * b.width, 0.68f * b.height);
        box->addChild(std::move(picture));
    }
    const MyGame* game = MyGame::sharedGame();
    const bool first = game && game->getIsFirstFinish();
    if (auto text = engine::Label::createWithTTF(
            C::getStringFromDictionary(first ? "video_ready" : "video_ready_2"),
            AssetCatalog::kFont, 38)) {
        text->setTextColor({140, 140, 140, 255});
        text->setPosition(0.5f * b.width, 0.4f * b.height);
        box->addChild(std::move(text));
    }
    struct Choice {
        const char* normal;
        const char* pressed;
        const char* key;
        float x;
        bool watch;
    };
    for (const Choice& c :
         {Choice{"blue_small_button_a.png", "blue_small_button_b.png", "watch", 0.28f, true},
          Choice{"green_small_button_a.png", "green_small_button_b.png", "not_watch", 0.72f,
                 false}}) {
        MyButton* button = box->addChild(MyButton::create(c.normal, c.pressed, ""), 1);
        if (!button) continue;
        button->setName(c.watch ? "watch" : "not_watch");
        button->setPosition(c.x * b.width, 0.19f * b.height);
        const bool watch = c.watch;
        onRelease(button, [this, watch] { watch ? onWatchTouch() : onNotWatchTouch(); });
        if (auto label = engine::Label::createWithTTF(C::getStringFromDictionary(c.key),
                                                      AssetCatalog::kFont, 40)) {
            label->setTextColor({255, 255, 255, 255});
            label->enableOutline({255, 255, 255, 255}, 1);
            const engine::Size s = button->getContentSize();
            label->setPosition(0.5f * s.width, 0.5f * s.height);
            button->addChild(std::move(label));
        }
    }
    HostHooks::set(HostHook::CoinVideoReward, this, [this] { videoFinished(); });

    MySound::playEffect(AssetCatalog::kSoundSmallBox);
    const engine::Size size = C::getSize();
    box->setPosition(1.5f * size.width, 0.5f * size.height);
    box->runAction(engine::EaseExponentialOut::create(
        engine::MoveTo::create(0.3f, {0.5f * size.width, 0.5f * size.height})));
    return true;
}

void WatchVideoBox::onWatchTouch() {
    VideoAds::showUnityAds(1);
}

void WatchVideoBox::onNotWatchTouch() {
    addChild(LayerShield::create());
    closeBox();
}

void WatchVideoBox::videoFinished() {
    if (closing) return;
    if (MyGame* game = MyGame::sharedGame()) game->setHaveVideoGold(true);
    addChild(LayerShield::create(), 2);
    runAction(engine::Sequence::create(engine::DelayTime::create(0.3f),
                                       engine::CallFunc::create([this] { closeBox(); })));
}

void WatchVideoBox::closeBox() {
    if (closing) return;
    closing = true;
    HostHooks::clear(HostHook::CoinVideoReward, this);
    if (GamingLayer* hud = GamingLayer::sharedLayer()) {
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
