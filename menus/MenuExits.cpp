/*
 * Fills three static LevelExits hooks with lambdas over the menu factories, so code that calls the
 * hooks needs no menu headers.
 */
#include "menus/MenuExits.h"

#include "dialogs/UnlockBox.h"
#include "engine/Scene.h"
#include "ingame/LevelExits.h"
#include "menus/GameLevelLayer.h"
#include "menus/GameStartLayer.h"

// Nothing is built here; a factory runs only when its hook is called.
void installMenuExits() {
    LevelExits::levelSelectionScene = [] { return GameLevelLayer::createScene(); };
    LevelExits::startScene = [] { return GameStartLayer::createScene(); };
    LevelExits::unlockBox = [](engine::Vec2 coinPos,
                               engine::Vec2 coinLabelPos) -> std::shared_ptr<engine::Node> {
        return UnlockBox::create(coinPos, coinLabelPos);
    };
}

void removeMenuExits() {
    LevelExits::levelSelectionScene = nullptr;
    LevelExits::startScene = nullptr;
    LevelExits::unlockBox = nullptr;
}
