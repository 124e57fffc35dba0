#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/Math.h"
#include "engine/render/TextRaster.h"

namespace engine {
class ClippingNode;
class EventListenerCustom;
class EventListenerTouchOneByOne;
class Label;
class Node;
class ProgressTimer;
class Scene;
class Sprite;
class SpriteFrame;
}  // namespace engine
class MyButton;
class MyPage;

// The main menu: the mode carousel with its side arrows, the chosen mode's name and progress,
// the start button to level selection and the about button. The mode's blurred background
// lies behind and cross-fades when the mode changes. Everything flies in from below once the
// scene has entered and flies out upward on the way to level selection, which takes over the
// moment the carousel has left the top of the screen. Players who cleared normal level 25
// without trying the other modes see, once, a hint that darkens all but the carousel and a
// hand that shows the swipe.
class GameStartLayer : public engine::Layer {
public:
    // A new scene named "GameStartLayer" holding one new start layer.
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<GameStartLayer> create();
    ~GameStartLayer() override;

    // ---- handlers (act when the touch ends on the widget) ---------------------------------
    void onStartTouch();
    void onAboutTouch();
    void onSideLeftTouch();
    void onSideRightTouch();
    // The carousel has flown off the top: on to level selection, once.
    void getCustom();

    // ---- steps ----------------------------------------------------------------------------
    void initializeByCurrentMode();
    void progressAction();
    void layerInAction();
    void layerOutAction();
    void changeModeHelper(int mode);
    void replaceToLevel();
    void makeTutorials();
    void removeTutorials();

    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // The texts the start scene will show for the saved state, to be rasterised ahead.
    static std::vector<engine::TextLook> labelsAhead();

    // Whether the swipe hint is due for the saved state.
    static bool isModeHintDue();

    // ---- for tests and screenshots ----------------------------------------------------------
    MyPage* getCarousel() const { return carousel; }
    MyButton* getStartButton() const { return startButton; }
    MyButton* getAboutButton() const { return aboutButton; }
    MyButton* getLeftArrow() const { return leftArrow; }
    MyButton* getRightArrow() const { return rightArrow; }
    engine::Label* getModeLabel() const { return modeLabel; }
    engine::Label* getProgressText() const { return progressText; }
    engine::ProgressTimer* getProgressBar() const { return progressBar; }
    engine::Sprite* getBlurA() const { return blurA; }
    engine::Sprite* getBlurB() const { return blurB; }
    engine::Sprite* getBackground() const { return background; }
    // The blur sprite now on top (the one shown).
    engine::Sprite* getShownBlur() const;
    bool isBlurIdle() const { return blurIdle; }
    bool isHintShowing() const { return hintShowing; }
    engine::ClippingNode* getHintOverlay() const { return hintOverlay; }
    engine::Sprite* getHintHand() const { return hintHand; }
    engine::Label* getHintText() const { return hintText; }
    int getProgress() const { return progress; }
    int getLevelTotal() const { return levelTotal; }
    float getDragBandBottom() const { return dragBandBottom; }
    float getDragBandTop() const { return dragBandTop; }
    engine::Vec2 getCarouselCentre() const { return carouselCentre; }

private:
    bool init();
    bool onTouchBegan(engine::Vec2 at);
    void onTouchMoved(float dx);
    void onTouchEnded();
    void removeCustomListener();

    engine::Sprite* blurA = nullptr;       // blurred background, z -1 at first
    engine::Sprite* blurB = nullptr;       // blurred background, z -2 at first
    engine::Sprite* background = nullptr;  // the sharp background over the blurs, z 0
    // Each mode's blurred background as a frame, made with the scene so that a swipe shows one
    // without making anything.
    std::array<std::shared_ptr<engine::SpriteFrame>, 3> blurFrames{};
    std::string modeName;                          // the middle mode's display name
    engine::Size illustrationSize;                 // the size of the first illustration frame
    engine::Sprite* progressBarBack = nullptr;     // the bar's empty track
    engine::ProgressTimer* progressBar = nullptr;  // the filled part, from the left
    engine::Label* modeLabel = nullptr;            // the mode name above the carousel
    engine::Label* progressText = nullptr;         // "Solved n / total" under the bar
    MyButton* aboutButton = nullptr;               // top left, opens the about panel
    MyButton* startButton = nullptr;               // to level selection
    MyButton* leftArrow = nullptr;                 // the previous mode
    MyButton* rightArrow = nullptr;                // the next mode
    engine::Node* progressGroup = nullptr;         // holds the bar back, the bar and the text
    MyPage* carousel = nullptr;                    // the mode carousel
    engine::EventListenerCustom* customListener = nullptr;  // "GameStartLayer", until used
    std::shared_ptr<engine::EventListenerTouchOneByOne> touchListener;  // carousel drags
    engine::Vec2 screenCentre;                                          // (W/2, H/2)
    engine::Vec2 carouselCentre;      // where the middle page rests
    engine::Vec2 startButtonPoint;    // the start button's resting place
    engine::Vec2 modeLabelPoint;      // the mode label's resting place
    engine::Vec2 progressGroupPoint;  // the progress group's resting place
    engine::Vec2 leftArrowHome;       // the left arrow's resting place
    engine::Vec2 rightArrowHome;      // the right arrow's resting place
    int startMode = 1;                // the saved mode when the layer was made
    float animationTime = 1.0f;       // base of the enter and leave timings
    int blurToggle = 0;               // 0: blur A on top, 1: blur B
    bool blurIdle = true;             // no cross-fade runs
    int requestedMode = 1;            // the last mode asked for while a cross-fade ran
    float switchThreshold = 0;        // handed to the carousel
    float tapTolerance = 15;          // handed to the carousel
    float dragBandBottom = 0;         // touches below this do not drag the carousel
    float dragBandTop = 0;            // nor above this
    float accumulatedDrag = 0;        // horizontal motion of the current touch
    int progress = 1;                 // the middle mode's next level; 0 when all are cleared
    int levelTotal = 0;               // the middle mode's number of levels
    engine::ClippingNode* hintOverlay = nullptr;  // the darkening around the carousel
    engine::Label* hintText = nullptr;            // the swipe hint's text
    engine::Sprite* hintHand = nullptr;           // the swiping hand
    bool hintShowing = false;                     // the swipe hint is up
    bool leaving = false;                         // level selection was asked for
};
