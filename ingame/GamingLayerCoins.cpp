// Coins inside a level: spending, earning with a count, the finish box's flight, the share.
#include <string>

#include "app/AssetCatalog.h"
#include "app/C.h"
#include "audio/MySound.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Sequence.h"
#include "ingame/CoinCounter.h"
#include "ingame/GamingLayer.h"
#include "ingame/HudButton.h"
#include "state/GameData.h"

namespace {

// Changes the gold balance during a level and shows the change on the board and the coin counter.
// Spending and plain earning write to GameData and tell coinCounter at once. An award takes a
// longer way: earnAward stores it and adds it to flyingGold, balanceToShow leaves that sum out,
// and coinFly clears it when the coin lands. firstShareSuccess raises the same award while the
// finish box is open.
constexpr int kFinishCoinIconTag = 15;
constexpr int kFinishAmountTag = 16;
constexpr int kShareBadgeTag = 0;
const engine::Color4B kCoinColor{230, 182, 76, 255};

}  // namespace

// The caller must make sure that the balance covers the amount, which is subtracted as it is. The
// rising coin is decoration: the gold is taken even when the picture or the board is missing.
void GamingLayer::costCoin(int amount) {
    const engine::Size size = C::getSize();
    if (auto coin = engine::Sprite::createWithSpriteFrameName("coin.png")) {
        coin->setPosition(getCoinPos());
        coin->runAction(engine::EaseExponentialOut::create(engine::Spawn::create(
            engine::Sequence::create(engine::MoveBy::create(2.0f, {0.0f, 0.1f * size.height}),
                                     engine::RemoveSelf::create()),
            engine::FadeOut::create(1.0f))));
        if (board()) board()->addChild(std::move(coin), 4);
    }
    GameData::setGold(GameData::getGold() - amount);
    if (coinCounter) coinCounter->showNow();
}

void GamingLayer::addCoin(int amount) {
    if (amount != 0) MySound::playEffect(AssetCatalog::kSoundGetCoins);
    GameData::earnGold(amount);
    if (coinCounter) coinCounter->countToBalance();
}

// Pays now but shows later. With 100 in the store, nothing in flight and an award of 30, the store
// goes to 130 and flyingGold to 30, so balanceToShow still gives 100 until coinFly sets flyingGold
// back to 0.
void GamingLayer::earnAward(int amount, const std::function<void()>& markPaid) {
    GameData::earnGold(amount, markPaid);
    flyingGold += amount;
}

int GamingLayer::balanceToShow() const {
    return GameData::getGold() - flyingGold;
}

std::shared_ptr<engine::Label> GamingLayer::makeFlyingAmount(int amount) {
    auto label = engine::Label::createWithTTF(std::to_string(amount), AssetCatalog::kFont, 40);
    if (!label) return nullptr;
    label->setTextColor(kCoinColor);
    // The outline has the text's own colour, so it only thickens the digits.
    label->enableOutline(kCoinColor, 2);
    label->getTexture();  // its picture made now, not in the frame it starts flying
    return label;
}

void GamingLayer::coinFly() {
    engine::Node* parent = board();
    if (!finishBox || !parent) return;
    const bool none = finishGold == 0;
    if (engine::Node* icon = finishBox->getChildByTag(kFinishCoinIconTag)) {
        std::shared_ptr<engine::Sprite> coin = std::move(flyingCoin);
        if (!coin) coin = engine::Sprite::createWithSpriteFrameName("coin.png");
        if (coin) {
            // The icon's position is in the box's space, while the coin becomes a child of the
            // board, hence the conversion.
            coin->setPosition(finishBox->convertToWorldSpace(icon->getPosition()));
            // With no award the coin still makes its flight, but unseen.
            if (none) coin->setOpacity(0);
            coin->runAction(engine::Sequence::create(
                engine::EaseExponentialInOut::create(engine::MoveTo::create(0.7f, getCoinPos())),
                engine::RemoveSelf::create()));
            parent->addChild(std::move(coin), 7);
        }
    }
    if (engine::Node* amountLabel = finishBox->getChildByTag(kFinishAmountTag)) {
        std::shared_ptr<engine::Label> label = std::move(flyingAmount);
        // A share paid since the box opened raised the amount.
        if (label) label->setString(std::to_string(finishGold));
        if (!label) label = makeFlyingAmount(finishGold);
        if (label) {
            label->setPosition(finishBox->convertToWorldSpace(amountLabel->getPosition()));
            if (none) label->setOpacity(0);
            label->runAction(engine::Spawn::create(
                engine::Sequence::create(engine::EaseExponentialInOut::create(
                                             engine::MoveTo::create(0.7f, getCoinLabelPos())),
                                         engine::RemoveSelf::create()),
                engine::EaseExponentialInOut::create(engine::FadeOut::create(0.7f))));
            parent->addChild(std::move(label), 7);
        }
    }
    // The award is in the store already (earnAward); the label counts it up as it lands.
    const int paid = finishGold;
    // The delay equals the 0.7 s of both flights; change them together, or the sound and the count
    // no longer meet the landing.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.7f),
                                       engine::CallFunc::create([this, paid] {
                                           if (paid != 0)
                                               MySound::playEffect(AssetCatalog::kSoundGetCoins);
                                           // Cleared before the count starts, so that
                                           // balanceToShow already includes the award.
                                           flyingGold = 0;
                                           if (coinCounter) coinCounter->countToBalance();
                                       })));
}

void GamingLayer::firstShareSuccess() {
    // A share reported while no finish box is open changes nothing here.
    if (!finishBox || GameData::getIsShare()) return;
    // Once this flag is set, the check at the top turns away further reports, so the share reward
    // is not added again.
    earnAward(C::kShareGold, [] { GameData::setIsShare(true); });
    finishGold += C::kShareGold;
    if (shareButton) {
        if (engine::Node* badge = shareButton->getChildByTag(kShareBadgeTag)) {
            badge->runAction(engine::Sequence::create(engine::FadeOut::create(0.3f),
                                                      engine::RemoveSelf::create()));
        }
    }
    // Label and icon are fully transparent when the level itself earned nothing, so the share has
    // to make both visible.
    if (finishCoinLabel) {
        finishCoinLabel->setString(std::to_string(finishGold));
        finishCoinLabel->setOpacity(255);
    }
    if (engine::Node* icon = finishBox->getChildByTag(kFinishCoinIconTag)) icon->setOpacity(255);
}
