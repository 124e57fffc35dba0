/*
 * Fills the creation hooks of LevelExits with functions that build the dialogs and hand them back
 * as plain nodes, so the level can open them without knowing their classes.
 */
#include "dialogs/DialogExits.h"

#include "dialogs/GameHintLayer.h"
#include "dialogs/GameSetLayer.h"
#include "dialogs/WatchVideoBox.h"
#include "ingame/LevelExits.h"

// Each hook is assigned, not added to, so running this again leaves the same hooks in place.
void installDialogExits() {
    LevelExits::settingsOverlay = [](engine::Vec2 closePos,
                                     GamingLayer* hud) -> std::shared_ptr<engine::Node> {
        return GameSetLayer::create(closePos, hud);
    };
    LevelExits::hintOverlay = [](engine::Vec2 coinPos, engine::Vec2 coinLabelPos,
                                 engine::Vec2 setButtonPos,
                                 GamingLayer* hud) -> std::shared_ptr<engine::Node> {
        return GameHintLayer::create(coinPos, coinLabelPos, setButtonPos, hud);
    };
    LevelExits::watchVideoBox = []() -> std::shared_ptr<engine::Node> {
        return WatchVideoBox::create();
    };
}

void removeDialogExits() {
    LevelExits::settingsOverlay = nullptr;
    LevelExits::hintOverlay = nullptr;
    LevelExits::watchVideoBox = nullptr;
}
