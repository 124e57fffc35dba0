#pragma once

#include <memory>
#include <string>

#include "engine/Layer.h"
#include "engine/Math.h"
#include "engine/ui/PageView.h"

namespace engine {
class Label;
class LabelSheet;
class Node;
class Scene;
class Sprite;
}  // namespace engine
class CoinCounter;
class MyButton;
class ScaleButton;

// The level-selection screen of the mode chosen on the start scene: pages of twelve level
// buttons (four rows of three) with page dots and side arrows, the coin counter, and the mode
// button back to the start scene. A playable level opens the board; the level waiting behind
// the mode's unlock opens the unlock dialog, which calls back to take the coins and relabel it.
class GameLevelLayer : public engine::Layer {
public:
    // A new scene holding one new level-selection layer for GameData's mode.
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<GameLevelLayer> create();
    // The most recently built layer; for use while its scene shows.
    static GameLevelLayer* sharedLayer() { return level_layer; }

    // The page (from 0) that holds level `level` (from 1).
    static int pageOfLevel(int level);

    ~GameLevelLayer() override;

    // Takes `amount` coins with a coin rising from the counter.
    void costCoin(int amount);
    // Turns the locked button into the playing look, after the mode was unlocked.
    void unlockSucceed();
    void updateCoinLabel();

    // ---- handlers (act when the touch ends on the widget) ---------------------------------
    // `index` is the button's place on its page, 1 to 12; `page` the page holding it, from 0.
    void onLevelTouch(int index, int page);
    void onModeTouch();
    void onSideLeftTouch();
    void onSideRightTouch();
    void pageviewEvent(engine::PageView* sender, engine::PageView::EventType type);

    void onEnterTransitionDidFinish() override;

    // ---- for tests and screenshots ----------------------------------------------------------
    engine::PageView* getPageView() const { return pageView; }
    // Level `level`'s button, or null when the mode has no such level.
    ScaleButton* getLevelButton(int level) const;
    ScaleButton* getLockedButton() const { return lockedButton; }
    MyButton* getModeButton() const { return modeButton; }
    MyButton* getLeftArrow() const { return sideLeft; }
    MyButton* getRightArrow() const { return sideRight; }
    engine::Node* getDotRow() const { return dotRow; }
    engine::Label* getCoinLabel() const { return coinLabel; }
    // The mode's name beside the mode button.
    engine::Label* getModeLabel() const { return modeLabel; }
    int getCurrentDot() const { return currentDot; }
    int getPageCount() const { return pageCount; }
    float getGridStep() const { return gridStep; }
    float getDotStep() const { return dotStep; }

private:
    bool init();
    void buildPage(int levelTotal, int levelsPerPage, int lastLevel, int progress);
    void changePageNumDots(int page);
    // The page of the last level, within the mode's pages.
    int firstPage() const;
    void layerInAction();
    void layerOutAction();

    static GameLevelLayer* level_layer;  // the most recently built level-selection layer

    float gridLeftX = 0;                   // x of the first column
    float gridTopY = 0;                    // y of the first row
    float gridStep = 0;                    // distance between neighbouring buttons, both ways
    float dotStep = 0;                     // distance between page dots
    engine::Vec2 sideLeftHome;             // the left arrow's resting position
    engine::Vec2 sideRightHome;            // the right arrow's resting position
    engine::Sprite* coinBoard = nullptr;   // the coin counter's plate (top right)
    engine::Sprite* coinIcon = nullptr;    // the coin on the plate
    MyButton* modeButton = nullptr;        // back to the start scene (top left)
    MyButton* sideLeft = nullptr;          // previous page
    MyButton* sideRight = nullptr;         // next page
    ScaleButton* lockedButton = nullptr;   // the level waiting behind the unlock, or null
    engine::Label* coinLabel = nullptr;    // the balance
    engine::Label* modeLabel = nullptr;    // the mode's name, riding on the mode button
    CoinCounter* coinCounter = nullptr;    // keeps coinLabel on the stored balance
    engine::PageView* pageView = nullptr;  // the level pages
    engine::Node* dotRow = nullptr;        // holds the page dots, tagged by page
    std::shared_ptr<engine::LabelSheet> numberSheet;  // the level numbers' one texture
    std::string clearedNormal;                        // cleared look
    std::string clearedPressed;                       // cleared look, pressed
    std::string lockedNormal;                         // locked look
    std::string lockedPressed;                        // locked look, pressed
    std::string playingNormal;                        // the level to play now
    std::string playingPressed;                       // the level to play now, pressed
    std::string unable;          // not yet reachable (also every disabled image)
    int pageCount = 0;           // pages of the mode
    int levelsPerPage = 12;      // buttons per page
    int currentDot = 0;          // the highlighted page dot
    float animationTime = 1.0f;  // base of the fly-in and fly-out timings
    int levelTotal = 0;          // levels of the mode
    int lastLevel = 1;           // the level most recently opened
    int progress = 1;            // next level to clear; 0 when all are cleared
    int mode = 1;                // the mode shown
};
