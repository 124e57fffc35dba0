/*
 * Fills the function slots through which a level and the unlock dialog reach the menus. Installing
 * only stores lambdas: a scene or dialog is built when a slot is called, not at start-up. Removing
 * empties the four slots set here and leaves alone what installDialogExits set.
 */
#include "menus/MenuExits.h"

#include "app/C.h"
#include "dialogs/DialogExits.h"
#include "dialogs/UnlockBox.h"
#include "engine/Scene.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "ingame/LevelExits.h"
#include "menus/GameLevelLayer.h"
#include "menus/GameStartLayer.h"
#include "state/GameData.h"

void installMenuExits() {
    installDialogExits();
    LevelExits::levelSelectionScene = [] { return GameLevelLayer::createScene(); };
    LevelExits::startScene = [] { return GameStartLayer::createScene(); };
    LevelExits::unlockBox = [](engine::Vec2 coinPos,
                               engine::Vec2 coinLabelPos) -> std::shared_ptr<engine::Node> {
        return UnlockBox::create(coinPos, coinLabelPos);
    };
    // The unlock takes effect on level selection itself, so it does not depend on the dialog
    // still being there when the lock has opened.
    UnlockBox::levelSelectionUnlock = [](int mode, float delay) {
        GameLevelLayer* levels = GameLevelLayer::sharedLayer();
        if (!levels) return;
        // The sequence runs on level selection, the same layer the callback captures. After the
        // delay the coins go first, then the unlock is saved, and only then does the layer show
        // it.
        levels->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                                   engine::CallFunc::create([levels, mode] {
                                                       levels->costCoin(C::kUnlockGold);
                                                       GameData::setIsUnlock(mode, true);
                                                       levels->unlockSucceed();
                                                   })));
    };
}

// A null slot is how an unconnected exit looks, so installMenuExits can fill them again later.
void removeMenuExits() {
    LevelExits::levelSelectionScene = nullptr;
    LevelExits::startScene = nullptr;
    LevelExits::unlockBox = nullptr;
    UnlockBox::levelSelectionUnlock = nullptr;
}
