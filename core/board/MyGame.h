#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/BoardRecords.h"
#include "core/PullRules.h"
#include "core/SolutionCheck.h"
#include "core/board/BoardShadows.h"
#include "core/board/FrameByName.h"
#include "core/board/NodePool.h"
#include "engine/Clock.h"
#include "engine/Layer.h"
#include "engine/Math.h"

namespace engine {
class ClippingNode;
class Node;
class Scene;
class Sprite;
}  // namespace engine
class b2Body;
class b2DistanceJoint;
class b2MouseJoint;
class b2World;
class GamingLayer;
class MyControl;
class MyLine;

// What the board has seen of the player's touches since it was made: the runner and the tests
// read it to tell a refused touch from an accepted one.
struct BoardTouchStats {
    int grabs = 0;          // touches that grabbed a line
    int refusedGrabs = 0;   // touches handed to the board that grabbed nothing
    int acceptedMoves = 0;  // releases that made a move
    int rejectedMoves = 0;  // releases that sprang back
    int switches = 0;       // line-set switches
    int finishes = 0;       // levels solved
};

// The puzzle board: a full-screen layer of the level scene holding the level being played,
// its lines and their sprites, the goal, the undo histories, the hints, and the physics of the
// rubber band. It creates the HUD (GamingLayer) and its own touch layer (MyControl). One board
// exists at a time; sharedGame() names it.
class MyGame : public engine::Layer {
public:
    // A scene whose only child is a new board on the mode and level stored in GameData.
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<MyGame> create();
    static MyGame* sharedGame() { return mg; }

    MyGame();
    ~MyGame() override;

    // ---- set-up (board layer) --------------------------------------------------------------
    // Resets the board and builds the level stored in GameData.
    void GameInit();
    // Starts the level's clocks (not for a restart).
    void NewGameInit();
    // Builds level n of the current mode from the level file.
    void initLevel(int n);

    // ---- touches ------------------------------------------------------------------------------
    // Locations are screen positions in design units.
    bool onGameTouchBegan(engine::Vec2 location);
    void onGameTouchMoved(engine::Vec2 location);
    void onGameTouchEnded(engine::Vec2 location);
    // The finger was taken away: the band springs back as from a refused pull.
    void onGameTouchCancelled();
    // Finishes a half-done gesture (the application came back to the foreground).
    void checkOnTouchEnded();

    // ---- line sets, undo, restart, finish ----------------------------------------------------
    void SwitchLine();
    bool checkRight();
    void GameBack();
    void makeGameBack(std::vector<OneStep>& history);
    void GameBackAction(int c1, int c2, int p, int index);
    void GameRestart();
    void GameFinish();
    void makefinishLayer();
    void GameFinishNext();

    // ---- rubber band ------------------------------------------------------------------------
    void createPhysicalLine(engine::Vec2 p1, engine::Vec2 p2);
    void createBodyAndJoint(engine::Vec2 location);
    // The per-frame step.
    void update(float dt) override;

    // ---- feedback -------------------------------------------------------------------------
    void touchLineAction(MyLine* line);
    void leaveLineAction(MyLine* line, bool placed);
    void touchPointAction(engine::Sprite* marker);
    void leavePointAction(engine::Sprite* marker);
    void switchAction();
    void lightLineAndPoint();
    void removeLightClipe();
    void restartPointAction_1(engine::Vec2 pos, const std::string& frame, int z);
    void restartPointAction_2(engine::Vec2 pos, const std::string& frame, int z);
    void restartLineAction_1(MyLine* line);
    void restartLineAction_2(MyLine* line, bool fromEnd2);
    void makeNowLineShadow();
    void makeNowPointShadow();

    // ---- hints and tutorials ---------------------------------------------------------------
    void makeLevelTips();
    void showTips();
    void removeTip();
    void makeTip(engine::Node* parent, engine::Vec2 a, engine::Vec2 b, float t);
    void makeChangeTip();
    void makeTutorials(int mode, int step);
    void makeBlackBox(int mode, int step);
    void makeHand(engine::Vec2 from, engine::Vec2 to);
    void makeTextTip(const std::string& text);
    void removeTutorials();
    bool checkLineInHelp(int step, int lineIndex) const;
    bool checkPointInHelp(int step, int point) const;
    // The move the running step of a first level's tutorial accepts (its line and target
    // point), as its hand shows it; none at a step that takes no move.
    std::optional<Tip> tutorialMove() const;

    // ---- accessors --------------------------------------------------------------------------
    engine::Node* getGameBox() const { return gameBox; }
    int getHelpStep() const { return helpStep; }
    bool getIsFirstFinish() const { return isFirstFinish; }
    bool getHaveWatchTips() const { return haveWatchTips; }
    void setHaveWatchTips(bool watched) { haveWatchTips = watched; }
    bool getHaveVideoGold() const { return haveVideoGold; }
    void setHaveVideoGold(bool earned) { haveVideoGold = earned; }
    void setIsPlayTime(bool counting) { isPlayTime = counting; }
    void setCanRemindHint(bool can) { canRemindHint = can; }

    // Read-only views for the runner, the HUD and the tests.
    int getMode() const { return mode; }
    int getLevel() const { return level; }
    int getActiveSet() const { return activeSet; }
    bool getIsLocked() const { return isLocked; }
    bool getIsTouching() const { return isTouching; }
    bool getIsReleased() const { return isReleased; }
    bool getIsBackToMiddle() const { return isBackToMiddle; }
    bool getIsShowTips() const { return isShowTips; }
    int getStepCount() const { return stepCount; }
    int getTouchPointIndex() const { return touchPointIndex; }
    int getTouchLineIndex() const { return touchLineIndex; }
    const std::vector<LineNumber>& getNowLines() const { return nowLines; }
    const std::vector<LineNumber>& getNowLines2() const { return nowLines2; }
    const std::vector<LineNumber>& getGoalLines() const { return goalLines; }
    const std::vector<MyLine*>& getLineSprites() const { return lineSprites; }
    const std::vector<MyLine*>& getLineSprites2() const { return lineSprites2; }
    const std::vector<MyLine*>& getBandLines() const { return bandLines; }
    const std::vector<MyLine*>& getBandLines2() const { return bandLines2; }
    const std::vector<engine::Sprite*>& getPointSprites() const { return pointSprites; }
    const std::vector<engine::Sprite*>& getWrongFlags() const { return wrongFlags; }
    const std::vector<OneStep>& getHistory() const { return history; }
    const std::vector<OneStep>& getHistory2() const { return history2; }
    const std::vector<Tip>& getTips(int set) const { return set == 2 ? tips2 : tips; }
    int getTipIndex(int set) const { return set == 2 ? tipIndex2 : tipIndex; }
    engine::Sprite* getTouchMarker() const { return touchMarker; }
    engine::Sprite* getTouchMarker2() const { return touchMarker2; }
    const std::string& getPointFrame() const { return pointFrame; }
    const std::string& getPointFrame2() const { return pointFrame2; }
    const std::string& getLineFrame() const { return lineFrame; }
    const std::string& getLineFrame2() const { return lineFrame2; }
    int getArtIndex(int set) const { return set == 2 ? artIndex2 : artIndex; }
    MyControl* getControl() const { return control; }
    GamingLayer* getGamingLayer() const { return gamingLayer; }
    engine::ClippingNode* getLightClip() const { return lightClip; }
    engine::Node* getBlackBox() const { return blackBox; }
    engine::Node* getTipArrow() const { return tipArrow; }
    engine::Node* getTipHand() const { return tipHand; }
    int getPlayTime() const { return playTime; }
    // The band's middle in board-box units (the origin when there is no band).
    engine::Vec2 bandMiddle() const;
    const BoardTouchStats& getTouchStats() const { return touchStats; }
    // The touch marker's resting distance to the point it is snapped to (infinite when none).
    float markerDistanceToSnappedPoint() const;
    // The touch body's speed in design units per second (0 when no finger is down).
    float markerSpeed() const;

protected:
    bool init();
    void onExit() override;

private:
    static MyGame* mg;  // the most recently created board

    // What a move, its undo and a restart make and drop, kept from move to move so that they
    // allocate nothing once the board has made its first few.
    PullResult pullResult;                            // the rules' answer to the last release
    mutable std::vector<LineNumber> figure;           // the solution check's merged figure
    std::vector<std::vector<LineNumber>> spareSteps;  // line lists of undone or dropped steps
    NodePool<MyLine> boardLinePool;                   // the sprites of the lines of both sets
    NodePool<engine::Sprite> fadingPointPool;         // the points fading at an undo or a restart
    // Appends the step (lines, a, b, p) to `history`, its list taken from the spare ones.
    void recordStep(std::vector<OneStep>& history, std::span<const LineNumber> lines, int a, int b,
                    int p);
    // Removes the last step of `history`, keeping its list for a later step.
    void dropStep(std::vector<OneStep>& history);
    // Gives the pools above spare nodes for the moves to come, while a level is being built.
    void warmPools();

    // Line set-up helpers.
    MyLine* addBoardLine(int a, int b, int z, const std::string& frame);
    engine::Vec2 pointPosition(int n) const;
    void markPoint(int n, const std::string& frame, int z);
    void markPointUnlessActive(int n, const std::string& frame);
    void removeSprites(std::vector<MyLine*>& sprites);
    void destroyBand();
    void destroyTouchBody();
    void removeWrongFlags();
    void removeDragLines();
    // Ends a grab that an undo or a restart cuts short: the rings go as for a refused pull and
    // the touch layer forgets the finger, whose lift then pulls nothing.
    void endGrab();
    void addShield(engine::Node* parent, float life, int z);
    engine::Sprite* addTouchMarker(const std::string& frame, engine::Vec2 at, int z);
    // Draws the released band; `rearrange`: the box's children changed since the last step, so
    // its pieces arrive again to stay the last of their z-orders.
    void drawBand(bool rearrange);
    // Moves the marker and the drag previews after the touch body.
    void updateDrag(bool rearrange);
    // Shows `piece` (made of `picture` when there is none yet) in the box at `z` as `shown`:
    // one not there yet arrives looking as a new line does and the result is true; one there
    // arrives again when `rearrange`.
    bool showPiece(MyLine*& shown, std::shared_ptr<MyLine>& piece, int z,
                   const std::shared_ptr<engine::SpriteFrame>& picture, bool rearrange);
    // The end of a preview line from `from` to the given end (1 or 2) of a line: at the rim of
    // that end's bead, further out when the preview casts a shadow.
    engine::Vec2 besideBead(engine::Vec2 from, const MyLine& line, int end, bool shadowed) const;
    void tickHintTimer();
    float middleRowY() const;
    void runTagged(float delay, int tag, std::function<void()> fn);
    void after(float delay, std::function<void()> fn);
    bool isSolved() const;
    void pullAccepted(const PullResult& result);
    void pullRejected();
    void chooseArt();

    // Art and HUD.
    int artIndex = 0;                             // art theme 0..4 of the first set
    int artIndex2 = 0;                            // art theme of the second set (double mode)
    std::string pointFrame, pointFrame2;          // point frames of the active / other set
    std::string lineFrame, lineFrame2;            // line frames of the active / other set
    std::string ringFrame, ringFrame2;            // ring frames of the active / other set
    std::array<std::string, 5> pointFrames;       // "point_1.png" ...
    std::array<std::string, 5> pointLightFrames;  // "point_1_light.png" ...
    std::array<std::string, 5> lineFrames;        // "line_1.png" ...
    std::array<std::string, 5> lineLightFrames;   // "line_1_light.png" ...
    std::array<std::string, 5> ringFrames;        // "ring_1.png" ...
    std::array<std::string, 5> ringLightFrames;   // "ring_1_light.png" ...
    GamingLayer* gamingLayer = nullptr;           // the HUD layer
    engine::Node* gameBox = nullptr;              // parent of points, lines and markers
    engine::Node* goalBox = nullptr;              // parent of the goal lines
    MyControl* control = nullptr;                 // the touch layer

    // Physics and dragging.
    std::unique_ptr<b2World> world;              // gravity (0, -10)
    b2MouseJoint* mouseJoint = nullptr;          // pulls the touch body
    b2Body* touchBody = nullptr;                 // carries the touch marker
    b2Body* groundBody = nullptr;                // the mouse joint's fixed side
    std::vector<b2Body*> bandBodies;             // the band's three bodies
    std::vector<b2DistanceJoint*> bandJoints;    // joints between neighbouring band bodies
    float bandRestLength = 0;                    // metres
    float middleRatio = 0.45f;                   // back-to-middle ratio
    bool isReleased = false;                     // the finger left the band
    bool isBackToMiddle = false;                 // the released band reached its middle stretch
    engine::Vec2 bandStart, bandEnd;             // the band's fixed ends
    int bandBodyCount = 3;                       // bodies in the band
    int arcSegments = 10;                        // pieces of the vibrating arc
    int lastTouchLineIndex = -1;                 // line shown by the band, its sprite hidden
    std::vector<MyLine*> bandLines, bandLines2;  // band pieces and their mirrors
    engine::Sprite* touchMarker = nullptr;       // marker under the finger
    engine::Sprite* touchMarker2 = nullptr;      // its mirror
    MyLine* dragLine1 = nullptr;                 // preview line to pos1
    MyLine* dragLine2 = nullptr;                 // preview line to pos2
    MyLine* dragLine1b = nullptr;                // mirror previews
    MyLine* dragLine2b = nullptr;
    std::vector<engine::Sprite*> wrongFlags;  // crossings of the previewed move
    bool isTouching = false;                  // a band exists; physics runs

    // Level and rules.
    int mode = 1;                               // 1 normal, 2 copy, 3 double
    int level = 1;                              // level number
    int activeSet = 1;                          // 1 or 2
    std::vector<LineNumber> goalLines;          // the goal figure
    std::vector<LineNumber> altGoalLines;       // second accepted goal (normal 6, 30, 36)
    std::vector<LineNumber> nowLines;           // active set
    std::vector<LineNumber> nowLines2;          // inactive set (double mode)
    std::vector<MyLine*> lineSprites;           // active set's sprites, order of nowLines
    std::vector<MyLine*> lineSprites2;          // inactive set's sprites or the mirrors
    std::vector<engine::Sprite*> pointSprites;  // the 25 board points
    std::vector<engine::Vec2> goalPoints;       // the 25 goal-box positions
    std::vector<MyLine*> goalLineSprites;       // the goal figure's sprites
    std::vector<OneStep> history, history2;     // undo histories of set 1 and set 2
    int touchLineIndex = -1;                    // line being dragged
    int touchPointIndex = -1;                   // point the dragged end is snapped to
    int flagPointIndex = -1;                    // point the wrong flags were made for
    int stepCount = 0;                          // moves since the level was (re)built
    bool isLocked = false;                      // solved: touches refused
    bool isFirstFinish = false;                 // the last finish advanced the progress
    bool isRestart = false;                     // the coming rebuild is a restart
    std::shared_ptr<const PullRules> rules;     // the one-move function on this board's grid
    std::unique_ptr<SolutionCheck> solution;    // the goal check of the level

    // Hints, tutorial and timers.
    std::vector<Tip> tips, tips2;           // hint sequences of set 1 and set 2
    int tipIndex = 0, tipIndex2 = 0;        // next hint of each set
    int offTipCount = 0, offTipCount2 = 0;  // moves off the hint path, per set
    bool isShowTips = false;                // hint mode is on
    bool isTipWaiting = false;              // a delayed hint redisplay is pending (tag 14)
    bool haveWatchTips = false;             // hints were used on this level
    bool haveVideoGold = false;             // a coin video finished during this level
    int helpStep = 0;                       // tutorial step, 0 = none
    bool isPlayTime = false;                // the hint timer counts
    bool canRemindHint = false;             // the hint reminder may fire
    engine::TimeOfDay lastTickTime;         // the previous hint-timer tick
    int playTime = 0;                       // ms since the last reminder
    float restartLineTime = 0.4f;           // fade-out of the lines at a restart
    float restartPointTime = 0.35f;         // delay before points and lines come back
    float restartWaitTime = 0.6f;           // regrow time of the lines
    float tutorialTime = 5.3f;              // first normal tutorial step
    engine::Sprite* ringA = nullptr;        // rings at the grabbed line's ends
    engine::Sprite* ringB = nullptr;
    engine::Sprite* ringA2 = nullptr;  // rings of a grabbed second-set line
    engine::Sprite* ringB2 = nullptr;
    float lightTime = 0;                        // duration of the finish sweep
    float lightWait = 0;                        // delay until the finish layer
    engine::ClippingNode* lightClip = nullptr;  // the finish sweep
    engine::Node* tipArrow = nullptr;           // hint arrow
    engine::Node* tipHand = nullptr;            // double-tap cue
    engine::Node* blackBox = nullptr;           // tutorial dimming
    engine::Node* textTip = nullptr;            // tutorial text
    engine::Sprite* hand = nullptr;             // tutorial hand

    BoardTouchStats touchStats;  // what the touches did

    // What the frame step shows and keeps from frame to frame: a steady frame makes nothing.
    BoardShadows shadows;                               // the lines' and points' drop shadows
    std::vector<std::shared_ptr<MyLine>> bandPieces;    // shown as bandLines, made once
    std::vector<std::shared_ptr<MyLine>> bandMirrors;   // shown as bandLines2
    std::array<std::shared_ptr<MyLine>, 4> dragPieces;  // shown as dragLine1, 2, 1b, 2b
    FrameByName linePicture;                            // lineFrame's picture
    FrameByName linePicture2;                           // lineFrame2's picture
    std::vector<Point2f> bandArc;                       // the vibrating arc's points
    std::array<float, 8> bandPlacedFor{};  // ends, middle, mirror row and shape the shown pieces
                                           // were placed for
    std::uint64_t boxOrderSeen = 0;        // the box's child list version after the last step
};
