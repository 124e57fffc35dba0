#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/C.h"
#include "engine/Layer.h"
#include "engine/Math.h"

namespace engine {
class Label;
class Node;
class Sprite;
}  // namespace engine
class CoinCounter;
class MyButton;

// The level scene's heads-up layer: background, title bar (level, coins, settings), goal box,
// the two game boxes with their 5 x 5 point grids, and the undo, retry and hint buttons. It
// also pays coins, shows the finish box, and turns the board to the next level. One at a time;
// sharedLayer() names it. The board creates it and adds it to itself at z-order 2.
class GamingLayer : public engine::Layer {
public:
    static std::shared_ptr<GamingLayer> create();
    static GamingLayer* sharedLayer() { return gaming_layer; }

    GamingLayer();
    ~GamingLayer() override;

    engine::Sprite* getGameBox() const { return boxNumber == 1 ? gameBox1 : gameBox2; }
    engine::Sprite* getGoalBox() const { return goalBox; }
    // Where the current card rests: the middle of the screen's width, and as high as keeps it
    // together with the goal box in the room between the title bar and the buttons.
    engine::Vec2 getGameBoxHome() const { return {0.5f * C::getSize().width, gameBoxY}; }
    std::vector<engine::Sprite*> getPointVector() const {
        return boxNumber == 1 ? pointVector1 : pointVector2;
    }
    std::vector<engine::Vec2> getGoalPointVector() const { return goalPointVector; }
    int getBoxNumber() const { return boxNumber; }
    void changeNumber() { boxNumber = boxNumber == 1 ? 2 : 1; }
    void updateInformation();
    void initAction();
    void setButtonEnabled(bool enabled);
    void setHintButtonEnabled(bool enabled);
    void inSetingStatus(bool open);
    engine::Vec2 getHintButtonPosition() const;
    // Height in this layer where the resting title bar's painted body ends: what lies above
    // is covered by the bar.
    float getTitleBarFoot() const;
    engine::Vec2 getCoinPos() const;
    engine::Vec2 getCoinLabelPos() const;

    // Coins.
    void costCoin(int amount);
    void addCoin(int amount);
    void coinFly();
    void firstShareSuccess();
    // Stores coins the finish box awards (a first clear, a coin video, the first share) the
    // moment they are earned, with `markPaid`'s mark that they are paid (GameData::earnGold).
    // The coin label shows them once they have flown to it as the box closes.
    void earnAward(int amount, const std::function<void()>& markPaid = {});

    // Finish box.
    void showFinishBox();
    void printFinishBox();
    void hideFinishBox();
    engine::Sprite* getFinishBox() const { return finishBox; }
    int getFinishGold() const { return finishGold; }

    // Hint button.
    void openHintButtonRemind();
    void closeHintButtonRemind();
    void addHintButton(engine::Node* parent);

    // Between levels.
    void changeBox();
    void showModeHelpBox();
    void hideModeHelpBox(bool ok);

    // The buttons, for the runner and the tests.
    MyButton* getBackButton() const { return backButton; }
    MyButton* getRetryButton() const { return retryButton; }
    MyButton* getHintButton() const { return hintButton; }
    MyButton* getSetButton() const { return setButton; }
    MyButton* getShareButton() const { return shareButton; }
    MyButton* getContinueButton() const { return continueButton; }
    MyButton* getModeHelpNoButton() const { return modeHelpBox ? modeHelpNoButton : nullptr; }
    engine::Label* getLevelLabel() const { return levelLabel; }
    engine::Label* getCoinLabel() const { return coinLabel; }

private:
    // The amount label that flies from the finish box, its picture made.
    static std::shared_ptr<engine::Label> makeFlyingAmount(int amount);
    bool init();
    void buildLayout();
    void buildGrids();
    void onBackTouch();
    void onRetryTouch();
    void onHintTouch();
    void onSetTouch();
    void onShareTouch();
    void onContinueTouch();
    void onOkTouch() { hideModeHelpBox(true); }
    void onNoTouch() { hideModeHelpBox(false); }
    engine::Node* board() const;
    // The settings button's position in world space.
    engine::Vec2 setButtonWorld() const;
    // The balance the coin label should show: the stored one less the coins still to fly in.
    int balanceToShow() const;

    static GamingLayer* gaming_layer;  // the most recently set-up HUD

    int boxNumber = 1;                   // current game box: 1 or 2
    engine::Vec2 spareBoxPosition;       // where the idle box waits: 2W, at the card's height
    MyButton* setButton = nullptr;       // settings, on the title bar
    MyButton* backButton = nullptr;      // undo
    MyButton* retryButton = nullptr;     // restart
    MyButton* hintButton = nullptr;      // hint
    MyButton* shareButton = nullptr;     // the finish box's share button
    MyButton* continueButton = nullptr;  // the finish box's continue button
    engine::Sprite* goalBox = nullptr;   // the goal box
    engine::Sprite* gameBox1 = nullptr;  // the two cards
    engine::Sprite* gameBox2 = nullptr;
    engine::Sprite* finishBox = nullptr;    // while it exists
    engine::Sprite* modeHelpBox = nullptr;  // while it exists
    MyButton* modeHelpNoButton = nullptr;   // its No button
    engine::Node* titleBar = nullptr;       // the title bar, across the whole screen
    engine::Sprite* setBar1 = nullptr;      // bars on the settings button
    engine::Sprite* setBar2 = nullptr;
    engine::Sprite* setBar3 = nullptr;
    engine::Sprite* coinIcon = nullptr;         // coin icon in the title bar
    engine::Label* levelLabel = nullptr;        // level name and number
    engine::Label* coinLabel = nullptr;         // coin count
    CoinCounter* coinCounter = nullptr;         // keeps coinLabel on balanceToShow()
    engine::Label* finishCoinLabel = nullptr;   // amount in the finish box
    std::vector<engine::Sprite*> pointVector1;  // points of game box 1, grid order
    std::vector<engine::Sprite*> pointVector2;  // points of game box 2
    std::vector<engine::Vec2> goalPointVector;  // goal-grid positions in the goal box
    float buttonY = 0;                          // 0.08 of 1920 above the bottom
    float firstButtonX = 0;                     // 0.3W
    float buttonGap = 0;                        // 0.2W
    float gameBoxY = 0;   // 0.43 of 1920 above the bottom, raised on a tall screen
    float goalBoxY = 0;   // 0.175 of 1920 below the top, lowered on a tall screen
    float titleY = 0;     // 0.06 of 1920 below the top
    float titleFoot = 0;  // clear rows at the foot of the bar's art
    int finishGold = 0;   // coins paid by the current finish box
    int flyingGold = 0;   // stored award coins still flying in
    // The coin and the amount that fly to the counter when the finish box closes, made with the
    // box so that closing it makes nothing.
    std::shared_ptr<engine::Sprite> flyingCoin;
    std::shared_ptr<engine::Label> flyingAmount;
    std::vector<engine::Node*> doomedScratch;  // a used card's children to take down
};
