// The finish box: the solved level's panel with its award, share and continue.
#include <cstdio>
#include <string>

#include "app/AssetCatalog.h"
#include "app/C.h"
#include "app/ScreenLayout.h"
#include "audio/MySound.h"
#include "core/board/MyGame.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "host/AdmobAds.h"
#include "host/HostHooks.h"
#include "host/ShareAndAppraise.h"
#include "ingame/GamingLayer.h"
#include "ingame/HudButton.h"
#include "ingame/LevelExits.h"
#include "state/GameData.h"
#include "widgets/LayerShield.h"

namespace {

// Shows the panel for a solved level and leads from it to the next level or to level selection.
// showFinishBox adds up the award, builds the panel and ends its opening animation in
// printFinishBox, which adds the sparkles and the level number. Continue reaches hideFinishBox
// directly, or through the HideFinishBox hook when an interstitial comes first. hideFinishBox
// starts coinFly, lets the panel remove itself and drops the pointers to it, so a null finishBox
// means that no box is open.
constexpr int kFinishCoinIconTag = 15;
constexpr int kFinishAmountTag = 16;
constexpr int kShareBadgeTag = 0;
// Has to equal the tag that MyGame::lightLineAndPoint gives its dimming layer; hideFinishBox finds
// the layer by it.
constexpr int kDimTag = 17;
const engine::Color4B kCoinColor{230, 182, 76, 255};
const engine::Color4B kGrey{140, 140, 140, 255};
const engine::Color4B kWhite{255, 255, 255, 255};

void addShield(engine::Node* parent, float life) {
    if (!parent) return;
    if (auto shield = LayerShield::create()) {
        shield->setLifeTime(life);
        parent->addChild(std::move(shield), 9);
    }
}

// Returns a pointer that the parent owns, or null when the font gives no label, so check it before
// use. An outline of 0 means none.
engine::Label* addText(engine::Node* parent, const std::string& text, float size,
                       engine::Color4B color, int outline, engine::Vec2 at) {
    auto label = engine::Label::createWithTTF(text, AssetCatalog::kFont, size);
    if (!label) return nullptr;
    label->setTextColor(color);
    if (outline > 0) label->enableOutline(color, outline);
    label->setPosition(at);
    ScreenLayout::fitOn(label.get(), parent);
    return parent->addChild(std::move(label));
}

}  // namespace

void GamingLayer::showFinishBox() {
    engine::Node* parent = board();
    MyGame* game = MyGame::sharedGame();
    if (!parent || !game) return;
    addShield(parent, 0.5f);
    MySound::playEffect(AssetCatalog::kSoundFinish);
    // Only adds up the amount to show; no gold is paid in this method. A repeated finish without
    // video gold gives 0, a first finish with it gives kLevelGold + kVideoGold.
    finishGold = 0;
    if (game->getIsFirstFinish()) finishGold += C::kLevelGold;
    if (game->getHaveVideoGold()) finishGold += C::kVideoGold;

    const engine::Size screen = C::getSize();
    auto box = engine::Sprite::create(AssetCatalog::kBigBox);
    if (!box) return;
    box->setPosition(0.5f * screen.width, 0.5f * screen.height);
    box->setScale(0.0f);
    box->setOpacity(0);
    box->setCascadeOpacityEnabled(true);
    finishBox = parent->addChild(std::move(box), 7);
    // The content size ignores the zero scale, so everything can be laid out while the panel is
    // still invisible.
    const engine::Size b = finishBox->getContentSize();

    engine::Label* title = addText(finishBox, C::getStringFromDictionary("succeed"), 62, kGrey, 1,
                                   {0.5f * b.width, 0.41f * b.height});
    if (game->getIsFirstFinish()) {
        if (title) title->setPosition(0.5f * b.width, 0.47f * b.height);
        addText(finishBox, C::getStringFromDictionary("earn_money"), 38, kGrey, 0,
                {0.5f * b.width, 0.38f * b.height});
    }

    shareButton = finishBox->addChild(
        MyButton::create("blue_small_button_a.png", "blue_small_button_b.png", ""), 1);
    if (shareButton) {
        onRelease(shareButton, [this] { onShareTouch(); });
        shareButton->setPosition(0.28f * b.width, 0.12f * b.height);
        shareButton->setCascadeOpacityEnabled(true);
        const engine::Size s = shareButton->getContentSize();
        engine::Label* text = addText(shareButton, C::getStringFromDictionary("share"), 40, kWhite,
                                      1, {0.5f * s.width, 0.5f * s.height});
        if (ShareAndAppraise::checkHaveWeixin()) {
            if (auto icon = engine::Sprite::createWithSpriteFrameName("weixin.png")) {
                const float i = icon->getContentSize().width;
                const float t = text ? text->getContentSize().width : 0.0f;
                // Centres icon, gap and text as one group, the gap being a quarter of the icon's
                // width. For a button 200 wide, an icon of 40 and a text of 70 the group is 120
                // wide: iconX is 40 + 20 = 60, so the icon covers 40 to 80, and the text's centre
                // is 60 + 30 + 35 = 125, so it covers 90 to 160.
                const float iconX = (s.width - (1.25f * i + t)) / 2 + i / 2;
                icon->setPosition(iconX, 0.5f * s.height);
                if (text) text->setPosition(iconX + 0.75f * i + t / 2, 0.5f * s.height);
                shareButton->addChild(std::move(icon));
            }
        }
        // Shown only while the share reward is still open; firstShareSuccess finds the badge by
        // its tag and fades it out.
        if (!GameData::getIsShare()) {
            if (auto badge = engine::Sprite::createWithSpriteFrameName("extra_coin.png")) {
                badge->setPosition(0.86f * s.width, s.height);
                shareButton->addChild(std::move(badge), 0, kShareBadgeTag);
            }
        }
    }
    continueButton = finishBox->addChild(
        MyButton::create("green_small_button_a.png", "green_small_button_b.png", ""), 1);
    if (continueButton) {
        onRelease(continueButton, [this] { onContinueTouch(); });
        continueButton->setPosition(0.72f * b.width, 0.12f * b.height);
        const engine::Size s = continueButton->getContentSize();
        addText(continueButton, C::getStringFromDictionary("continue"), 40, kWhite, 1,
                {0.5f * s.width, 0.5f * s.height});
    }
    if (auto icon = engine::Sprite::createWithSpriteFrameName("coin.png")) {
        icon->setPosition(0.455f * b.width, 0.3f * b.height);
        // Hidden rather than left out: a share can still raise the award, and firstShareSuccess
        // then shows the icon. coinFly also takes its starting point from it.
        if (finishGold == 0) icon->setOpacity(0);
        finishBox->addChild(std::move(icon), 0, kFinishCoinIconTag);
    }
    finishCoinLabel = addText(finishBox, std::to_string(finishGold), 40, kCoinColor, 2,
                              {0.54f * b.width, 0.3f * b.height});
    if (finishCoinLabel) {
        finishCoinLabel->setTag(kFinishAmountTag);
        if (finishGold == 0) finishCoinLabel->setOpacity(0);
    }
    // Made while the box opens and kept in members until coinFly moves them out, so that the
    // flight need not build them in its first frame.
    flyingCoin = engine::Sprite::createWithSpriteFrameName("coin.png");
    flyingAmount = makeFlyingAmount(finishGold);
    HostHooks::set(HostHook::FirstShareSuccess, finishBox, [this] { firstShareSuccess(); });

    // Grows to 1.2 in 0.25 s and settles at 1.0 in 0.1 s, so printFinishBox runs about 0.35 s
    // after the start.
    finishBox->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::EaseIn::create(engine::ScaleTo::create(0.25f, 1.2f), 1.5f),
                              engine::FadeIn::create(0.2f)),
        engine::ScaleTo::create(0.1f, 1.0f),
        engine::CallFunc::create([this] { printFinishBox(); })));
}

void GamingLayer::printFinishBox() {
    // Null if the box was hidden while still opening: the panel keeps running its actions for the
    // 0.25 s it takes to shrink.
    if (!finishBox) return;
    const engine::Size b = finishBox->getContentSize();
    // The sparkles are clipped to the panel's shape.
    if (auto stencil = engine::Sprite::create(AssetCatalog::kBigBox)) {
        stencil->setPosition(0.5f * b.width, 0.5f * b.height);
        auto clip = engine::ClippingNode::create(std::move(stencil));
        clip->setAlphaThreshold(0.5f);
        const engine::Color4F gold{0.9f, 0.81f, 0.16f, 1.0f};
        for (const std::string_view file :
             {AssetCatalog::kParticleQuick, AssetCatalog::kParticleYellow}) {
            auto sparkles = engine::ParticleSystem::create(file);
            if (!sparkles) continue;
            sparkles->setStartColor(gold);
            sparkles->setEndColor(gold);
            sparkles->setPosition(0.5f * b.width, 0.7f * b.height);
            clip->addChild(std::move(sparkles));
        }
        finishBox->addChild(std::move(clip));
    }
    auto shield = engine::Sprite::create(AssetCatalog::kShield);
    if (!shield) return;
    shield->setPosition(0.5f * b.width, 0.7f * b.height);
    shield->setScale(0.0f);
    shield->setCascadeOpacityEnabled(true);
    shield->runAction(engine::EaseExponentialOut::create(engine::ScaleTo::create(0.2f, 1.0f)));
    const int levelNumber = GameData::getLevel();
    // Longer numbers get smaller digits: level 7 is set at 140, level 42 at 120 and level 123 at
    // 100.
    const float size = levelNumber <= 9 ? 140.0f : levelNumber <= 99 ? 120.0f : 100.0f;
    const engine::Size s = shield->getContentSize();
    addText(shield.get(), std::to_string(levelNumber), size, {247, 227, 182, 255}, 1,
            {0.5f * s.width, 0.52f * s.height});
    finishBox->addChild(std::move(shield));
}

// Pays nothing itself; the reward waits for the FirstShareSuccess hook. The check is the one that
// decides about the icon on the button, so the two agree.
void GamingLayer::onShareTouch() {
    if (ShareAndAppraise::checkHaveWeixin()) {
        ShareAndAppraise::shareWeixin();
    } else {
        ShareAndAppraise::shareNormal();
    }
}

void GamingLayer::onContinueTouch() {
    const int total = GameData::getLevelTot(GameData::getMode());
    const int last = GameData::getLastLevel();
    if (last != total) {
        if (GameData::getIsInterstitial()) {
            addShield(board(), 0.5f);
            // The box stays open until this hook is called, which is why the method returns
            // without hiding it.
            HostHooks::set(HostHook::HideFinishBox, finishBox, [this] { hideFinishBox(); });
            AdmobAds::showInterstitial();
            return;
        }
        if (GameData::getLevel() == C::kReviewLevel && !GameData::getIsReview()) {
            GameData::setIsReview(true);
        }
    }
    hideFinishBox();
}

void GamingLayer::hideFinishBox() {
    engine::Node* parent = board();
    MyGame* game = MyGame::sharedGame();
    if (!finishBox || !parent) return;
    if (game) game->removeLightClipe();
    const int total = GameData::getLevelTot(GameData::getMode());
    const int last = GameData::getLastLevel();
    addShield(parent, last == 1 ? 2.7f : 1.9f);
    setHintButtonEnabled(true);
    // Must come before the shrinking starts and before the pointers are cleared, since it reads
    // positions from the open box.
    coinFly();
    HostHooks::clear(HostHook::HideFinishBox, finishBox);
    HostHooks::clear(HostHook::FirstShareSuccess, finishBox);
    finishBox->runAction(engine::Sequence::create(
        engine::EaseExponentialOut::create(engine::ScaleTo::create(0.25f, 0.0f)),
        engine::RemoveSelf::create()));
    // The panel removes itself 0.25 s later and takes its buttons and label with it, so the
    // pointers go now. From here on coinFly, firstShareSuccess and a second hideFinishBox return
    // early.
    finishBox = nullptr;
    shareButton = nullptr;
    continueButton = nullptr;
    finishCoinLabel = nullptr;
    if (engine::Node* dim = parent->getChildByTag(kDimTag)) {
        dim->runAction(
            engine::Sequence::create(engine::FadeOut::create(0.3f), engine::RemoveSelf::create()));
    }
    const bool lastOfMode = last == total;
    // The 0.7 s wait matches the coin's flight; after a mode's last level it is 1.5 s. The game is
    // looked up again when the wait ends, in case it has gone by then.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(lastOfMode ? 1.5f : 0.7f), engine::CallFunc::create([lastOfMode] {
            if (lastOfMode) {
                MySound::playBgm(0);
                LevelExits::replaceScene(LevelExits::levelSelectionScene, "GameLevelLayer", 0.5f);
            } else if (MyGame* next = MyGame::sharedGame()) {
                next->GameFinishNext();
            }
        })));
}
