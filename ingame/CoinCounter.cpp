/*
 * Polls a balance once a frame and rewrites the label when the two differ. A drop goes through
 * showNow() and a rise through countToBalance(), and both stop the label's running actions first
 * so that an older count cannot overwrite the new number. Both also store their target in shown_,
 * which follow() compares against.
 */
#include "ingame/CoinCounter.h"

#include <memory>
#include <string>
#include <utility>

#include "app/AssetCatalog.h"
#include "audio/MySound.h"
#include "engine/Label.h"
#include "ingame/LabelChange.h"
#include "state/GameData.h"

namespace {

constexpr float kCountSeconds = 0.5f;

}  // namespace

CoinCounter* CoinCounter::attach(engine::Label* label, Balance balance, bool sounded) {
    if (!label) return nullptr;
    auto counter = std::make_shared<CoinCounter>();
    counter->label_ = label;
    counter->balance_ = std::move(balance);
    counter->sounded_ = sounded;
    CoinCounter* raw = label->addChild(std::move(counter));
    if (!raw) return nullptr;
    raw->showNow();
    raw->schedule([raw](float) { raw->follow(); }, 0.0f, "follow");
    return raw;
}

int CoinCounter::balance() const {
    return balance_ ? balance_() : GameData::getGold();
}

void CoinCounter::showNow() {
    shown_ = balance();
    label_->stopAllActions();
    label_->setString(std::to_string(shown_));
}

void CoinCounter::countToBalance() {
    const int to = balance();
    label_->stopAllActions();
    label_->runAction(LabelChange::create(shown_, to, kCountSeconds));
    // Stored before the count ends: going from 100 to 150, follow() finds 150 on the next frame
    // and does not start the count again.
    shown_ = to;
}

void CoinCounter::follow() {
    const int to = balance();
    if (to == shown_) return;
    if (to < shown_) {
        showNow();
        return;
    }
    if (sounded_) MySound::playEffect(AssetCatalog::kSoundGetCoins);
    countToBalance();
}
