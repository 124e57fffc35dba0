/*
 * Builds the puzzle board and rebuilds it for a new level or a restart. Creation runs init once,
 * which makes the HUD, the pull rules and the physics world and then calls GameInit. GameInit
 * empties the state of the previous level, reads the mode, picks the art and hands over to
 * initLevel, which fills the line lists, sprites, hints and undo histories in that order. The
 * small helpers below keep line lists and sprite lists in step and draw their nodes and step lists
 * from reserves, so that moves need few allocations.
 */
#include "core/board/MyGame.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/AssetCatalog.h"
#include "app/C.h"
#include "audio/MySound.h"
#include "core/BoardPoints.h"
#include "core/LevelData.h"
#include "core/PullRulesCache.h"
#include "core/board/GameFunction.h"
#include "core/board/MyControl.h"
#include "core/board/MyLine.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "ingame/GamingLayer.h"
#include "state/GameData.h"
#include "widgets/LayerShield.h"

// Set at the start of init, so the newest board wins, and cleared by the destructor of the board
// it still names.
MyGame* MyGame::mg = nullptr;

namespace {

// A board of the shipped levels holds a few dozen lines at the most, and a level is solved in
// a few dozen moves: room for these is made once, so that moves do not grow the lists.
constexpr std::size_t kLineRoom = 64;
constexpr std::size_t kStepRoom = 32;
// Spare nodes kept ready: a pull makes a few lines, an undo a line and a fading point per set,
// a restart a fading point for every point of the board (while an undo's may still fade).
constexpr std::size_t kSpareLines = 24;
constexpr std::size_t kSpareFadingPoints = 4;
// Shadows kept ready beyond those cast: a released band's arc casts one for each of its pieces.
constexpr std::size_t kSpareShadows = 16;

// Makes `pool` hold at least `spare` free nodes besides those in use.
template <class T, class Make>
void warm(NodePool<T>& pool, std::size_t spare, const Make& make) {
    std::vector<std::shared_ptr<T>> held;  // taken at once, so that each take finds another
    held.reserve(spare);
    while (held.size() < spare) {
        std::shared_ptr<T> node = pool.take(make);
        // A maker that yields nothing would keep the list from ever reaching its size, so the
        // first failure ends the loop.
        if (!node) return;
        held.push_back(std::move(node));
    }
}

}  // namespace

std::shared_ptr<engine::Scene> MyGame::createScene() {
    auto scene = engine::Scene::create();
    scene->setName("MyGame");
    if (!scene->addChild(MyGame::create())) return nullptr;
    return scene;
}

// When init fails, the only owner goes out of scope here, and the destructor takes back the
// pointer that init had already set.
std::shared_ptr<MyGame> MyGame::create() {
    auto game = std::make_shared<MyGame>();
    if (!game->init()) return nullptr;
    return game;
}

MyGame::MyGame() {
    for (int i = 0; i < 5; ++i) {
        pointFrames[i] = AssetCatalog::kPointFrames[i];
        pointLightFrames[i] = AssetCatalog::kPointLightFrames[i];
        lineFrames[i] = AssetCatalog::kLineFrames[i];
        lineLightFrames[i] = AssetCatalog::kLineLightFrames[i];
        ringFrames[i] = AssetCatalog::kRingFrames[i];
        ringLightFrames[i] = AssetCatalog::kRingLightFrames[i];
    }
    for (auto* lines : {&nowLines, &nowLines2, &pullResult.lines, &pullResult.mirrorLines}) {
        lines->reserve(kLineRoom);
    }
    // Twice the room of one set, because the check may merge the lines of both sets into this one
    // list.
    figure.reserve(2 * kLineRoom);
    lineSprites.reserve(kLineRoom);
    lineSprites2.reserve(kLineRoom);
    history.reserve(kStepRoom);
    history2.reserve(kStepRoom);
    spareSteps.reserve(4 * kStepRoom);
}

MyGame::~MyGame() {
    // The bodies and joints die with the world; the sprites with the scene tree.
    if (mg == this) {
        // A board that dies after a newer one was made must leave the newer one's pointer and
        // reader alone, hence the comparison.
        mg = nullptr;
        GameData::setHaveWatchTipsReader(nullptr);
    }
}

// The HUD comes first because the goal points, the point positions and the boxes used by GameInit
// are all taken from it. Without it the board gives up before it has rules or a world. Hint mode
// is switched off here and not directly in GameInit, so initLevel can find it still on at a
// rebuild.
bool MyGame::init() {
    mg = this;
    isRestart = false;
    isShowTips = false;
    addShield(this, 2.0f, 9);
    auto hud = GamingLayer::create();
    if (!hud) {
        engine::logError("level scene: the HUD could not be built (textures missing?)");
        return false;
    }
    gamingLayer = addChild(std::move(hud), 2);
    goalPoints = gamingLayer->getGoalPointVector();

    // Every point sprite sits at the same place on both cards, so one rules object serves both.
    std::array<Point2f, kPointCount> positions;
    const std::vector<engine::Sprite*> points = gamingLayer->getPointVector();
    for (int i = 0; i < kPointCount; ++i) {
        positions[i] = GameFunction::toPoint(points[i]->getPosition());
    }
    rules = PullRulesCache::get(positions);

    world = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
    MySound::playBgm(engine::Random::shared().nextDouble() < 0.5 ? 1 : 2);
    // The reader captures no board but looks up the current one at each call, and answers false
    // when there is none.
    GameData::setHaveWatchTipsReader([] { return mg != nullptr && mg->getHaveWatchTips(); });
    GameInit();
    isTouching = false;
    scheduleUpdate();
    // Raised only once the level is fully built; onExit lowers it again when the board leaves the
    // stage, which can be before it is destroyed.
    GameData::setHaveMyGame(true);
    return true;
}

void MyGame::onExit() {
    GameData::setHaveMyGame(false);
    engine::Layer::onExit();
}

// Needs the mode, and must run before initLevel, which uses the chosen frames. Level 1 always gets
// themes 0 and 1. Copy mode shows the mirrors in the light frames of the first theme, double mode
// the second set in the light frames of another theme, and normal mode leaves the second-set
// frames untouched.
void MyGame::chooseArt() {
    int first = 0;
    int second = 1;
    if (GameData::getLevel() != 1) {
        auto draw = [] {
            // A draw of 0.73 gives 3.65 and so theme 3; the remainder keeps the index within 0 to
            // 4 even if the product came to 5.
            return static_cast<int>(engine::Random::shared().nextDouble() * 5.0) % 5;
        };
        first = draw();
        // Drawn again until it differs, so that the two sets of double mode never share a theme.
        do {
            second = draw();
        } while (second == first);
    }
    pointFrame = pointFrames[first];
    lineFrame = lineFrames[first];
    ringFrame = ringFrames[first];
    artIndex = first;
    artIndex2 = first;
    if (mode == 2) {
        pointFrame2 = pointLightFrames[first];
        lineFrame2 = lineLightFrames[first];
        ringFrame2 = ringLightFrames[first];
    } else if (mode == 3) {
        pointFrame2 = pointLightFrames[second];
        lineFrame2 = lineLightFrames[second];
        ringFrame2 = ringLightFrames[second];
        artIndex2 = second;
    }
}

void MyGame::GameInit() {
    isFirstFinish = isTipWaiting = isLocked = haveVideoGold = false;
    touchLineIndex = touchPointIndex = flagPointIndex = lastTouchLineIndex = -1;
    activeSet = 1;
    helpStep = 0;
    tipIndex = tipIndex2 = stepCount = offTipCount = offTipCount2 = 0;
    dragLine1 = dragLine2 = dragLine1b = dragLine2b = nullptr;
    lightClip = nullptr;
    // An arrow or cue still on screen goes with the level it belonged to.
    removeTip();
    textTip = nullptr;
    hand = nullptr;

    // These lists hold plain pointers to nodes owned by the scene tree, so clearing them forgets
    // the sprites without taking them off their parents.
    pointSprites.clear();
    lineSprites.clear();
    lineSprites2.clear();
    wrongFlags.clear();
    goalLines.clear();
    altGoalLines.clear();
    nowLines.clear();
    nowLines2.clear();
    while (!history.empty()) dropStep(history);
    while (!history2.empty()) dropStep(history2);
    goalLineSprites.clear();
    tips.clear();
    tips2.clear();

    if (control) removeChild(control);
    control = addChild(MyControl::create(0.1f, 0.2f), 1);

    gameBox = gamingLayer->getGameBox();
    goalBox = gamingLayer->getGoalBox();
    pointSprites = gamingLayer->getPointVector();
    // Read before chooseArt and initLevel, which both branch on it.
    mode = GameData::getMode();
    chooseArt();
    // Must stay ahead of initLevel, which disables the buttons when a tutorial is due; in the
    // other order the tutorial would start with them enabled.
    gamingLayer->setButtonEnabled(true);
    initLevel(GameData::getLevel());
    // A restart keeps the running clocks and the record of watched hints. The flag serves one
    // rebuild only and is lowered here.
    if (!isRestart) {
        NewGameInit();
    } else {
        isRestart = false;
    }
}

// Runs after initLevel because it reads helpStep: a level that opens with a tutorial gets no hint
// reminder.
void MyGame::NewGameInit() {
    haveWatchTips = false;
    isPlayTime = true;
    playTime = 0;
    canRemindHint = helpStep == 0;
    GameData::startLevelTime();
    lastTickTime = engine::Director::getInstance().getClock().timeOfDay();
}

// Appends to the sprite lists, so it relies on GameInit having emptied them. Sprites are pushed in
// the order of the line lists, which lets one index name both a line and its sprite.
void MyGame::initLevel(int n) {
    level = n;
    GameData::setLastLevel(n);
    goalLines = LevelData::getGoalLine(mode, n);
    // The leading colons pick the free function; the member of the same name would hide it.
    altGoalLines = ::altGoalLines(mode, n);
    solution = std::make_unique<SolutionCheck>(mode, n, goalLines);

    for (const LineNumber& goal : goalLines) {
        const engine::Vec2 a = goalPoints[goal.num1];
        const engine::Vec2 b = goalPoints[goal.num2];
        // A goal line that cannot be made is skipped, so this list may be shorter than goalLines
        // and its indexes need not match.
        if (MyLine* line = GameFunction::makeLine(goalBox, 1, AssetCatalog::kLineBlack, a, b)) {
            line->initLine(goal.num1, goal.num2, a, b);
            goalLineSprites.push_back(line);
        }
    }

    // Assigned into the lists kept, so that they keep their room.
    const std::vector<LineNumber> initLines = LevelData::getInitLine(mode, n);
    nowLines.assign(initLines.begin(), initLines.end());
    // The active set lies on top, with lines at 8 and points at 9, while mirrors and the second
    // set use 3 and 4.
    for (const LineNumber& l : nowLines) {
        lineSprites.push_back(addBoardLine(l.num1, l.num2, 8, lineFrame));
        markPoint(l.num1, pointFrame, 9);
        markPoint(l.num2, pointFrame, 9);
        // In copy mode the second set is only drawn: each mirror sprite shares the index of its
        // original, and nowLines2 stays empty.
        if (mode == 2) {
            const int ma = mirrorPoint(l.num1);
            const int mb = mirrorPoint(l.num2);
            lineSprites2.push_back(addBoardLine(ma, mb, 3, lineFrame2));
            markPointUnlessActive(ma, pointFrame2);
            markPointUnlessActive(mb, pointFrame2);
        }
    }
    if (mode == 3) {
        const std::vector<LineNumber> initLines2 = LevelData::getInitLine2(n);
        nowLines2.assign(initLines2.begin(), initLines2.end());
        for (const LineNumber& l : nowLines2) {
            lineSprites2.push_back(addBoardLine(l.num1, l.num2, 3, lineFrame2));
            markPointUnlessActive(l.num1, pointFrame2);
            markPointUnlessActive(l.num2, pointFrame2);
        }
    }
    const int total = mode == 1   ? C::kNormalLevelTot
                      : mode == 2 ? C::kCopyLevelTot
                                  : C::kDoubleLevelTot;
    // Beyond the last level of the mode the hint lists stay empty, as GameInit left them.
    if (n <= total) {
        tips = LevelData::getTips(mode, n, 1);
        if (mode == 3) tips2 = LevelData::getTips(3, n, 2);
    }
    // Waits until the lines and hints are loaded, since a hint refers to both.
    if (isShowTips) showTips();
    // Filled before the first steps are recorded, so that those already take their lists from
    // here.
    while (spareSteps.size() < kStepRoom) {
        spareSteps.emplace_back().reserve(kLineRoom);
    }
    // The starting lines form the first step of the history; its three numbers are zero because no
    // move led to it.
    recordStep(history, nowLines, 0, 0, 0);
    if (mode == 3) recordStep(history2, nowLines2, 0, 0, 0);

    warmPools();

    // Level 1 has a tutorial in each mode. Level 2 has one in normal mode only, and just once, as
    // the stored flag is set when it starts.
    if (n == 1 || (mode == 1 && n == 2 && !GameData::getHaveTipsHelp())) {
        if (n == 2) GameData::setHaveTipsHelp(true);
        // Set at once and not after the delay, so that NewGameInit already sees a tutorial under
        // way.
        helpStep = 1;
        gamingLayer->setButtonEnabled(false);
        const int tutorialMode = mode;
        after(2.0f, [this, tutorialMode] { makeTutorials(tutorialMode, 1); });
    }
}

// ---- helpers -----------------------------------------------------------------------------

engine::Vec2 MyGame::pointPosition(int n) const {
    return pointSprites[n]->getPosition();
}

// Always hands back a line, even without a picture, because a gap would shift the indexes shared
// by the line and sprite lists.
MyLine* MyGame::addBoardLine(int a, int b, int z, const std::string& frame) {
    const engine::Vec2 pa = pointPosition(a);
    const engine::Vec2 pb = pointPosition(b);
    MyLine* line = nullptr;
    // From the pool: every move, undo and restart drops lines and makes others.
    if (const std::shared_ptr<engine::SpriteFrame> picture =
            engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frame)) {
        if (auto made =
                boardLinePool.take([&picture] { return MyLine::createWithSpriteFrame(picture); })) {
            // Setting the frame a sprite already shows would only make it rebuild its quad.
            if (made->getSpriteFrame() != picture) made->setSpriteFrame(picture);
            // A line from the pool may still lie where its last use left it, so it is placed anew
            // before it joins the box.
            GameFunction::placeLine(*made, pa, pb);
            line = gameBox->addChild(std::move(made), z);
        }
    }
    if (!line) {
        // A missing frame still gives the board a line to reason about; it just draws nothing.
        auto blank = std::make_shared<MyLine>();
        line = gameBox->addChild(std::move(blank), z);
    }
    // Done for pictured and blank lines alike, since the point numbers and ends are needed even
    // where nothing is drawn.
    line->initLine(a, b, pa, pb);
    return line;
}

void MyGame::markPoint(int n, const std::string& frame, int z) {
    engine::Sprite* point = pointSprites[n];
    point->setSpriteFrame(frame);
    point->setLocalZOrder(z);
}

// Z-order 9 serves as the mark of an active point. A point shared by both sets ends up active in
// either order: if active first, it is left alone here; if marked 4 first, a later markPoint
// raises it to 9.
void MyGame::markPointUnlessActive(int n, const std::string& frame) {
    if (pointSprites[n]->getLocalZOrder() != 9) markPoint(n, frame, 4);
}

// The entries must not be null. The list is cleared straight away because the pointers may dangle
// once the parent has let go.
void MyGame::removeSprites(std::vector<MyLine*>& sprites) {
    for (MyLine* sprite : sprites) sprite->removeFromParent();
    sprites.clear();
}

void MyGame::removeWrongFlags() {
    for (engine::Sprite* flag : wrongFlags) flag->removeFromParent();
    wrongFlags.clear();
}

void MyGame::removeDragLines() {
    // The loop goes over the addresses of the members, so that the members themselves become null
    // and not copies of them.
    for (MyLine** line : {&dragLine1, &dragLine2, &dragLine1b, &dragLine2b}) {
        if (*line) (*line)->removeFromParent();
        *line = nullptr;
    }
}

void MyGame::addShield(engine::Node* parent, float life, int z) {
    if (auto shield = LayerShield::create()) {
        // A life of zero or less sets no life time on the shield.
        if (life > 0) shield->setLifeTime(life);
        parent->addChild(std::move(shield), z);
    }
}

void MyGame::after(float delay, std::function<void()> fn) {
    runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                       engine::CallFunc::create(std::move(fn))));
}

// Like after, but the tag lets the pending call be found, and so cancelled, before it fires.
void MyGame::runTagged(float delay, int tag, std::function<void()> fn) {
    engine::Action* action = runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::CallFunc::create(std::move(fn))));
    if (action) action->setTag(tag);
}

float MyGame::middleRowY() const {
    // Point 12 is the middle one of the indexes 0 to 24.
    return pointSprites[12]->getPositionY();
}

float MyGame::markerDistanceToSnappedPoint() const {
    // Infinity rather than zero, so that a test for being close to the point fails when there is
    // no marker or no snapped point.
    if (!touchMarker || touchPointIndex < 0) return std::numeric_limits<float>::infinity();
    return touchMarker->getPosition().distance(pointPosition(touchPointIndex));
}

float MyGame::markerSpeed() const {
    if (!touchBody) return 0.0f;
    // The factor 30 turns metres into design units, as in bandMiddle: 2 metres per second become
    // 60 units per second.
    return touchBody->GetLinearVelocity().Length() * 30.0f;
}

bool MyGame::isSolved() const {
    // False until initLevel has made the check for a level. The merged figure is scratch room,
    // which is why this const method may write to it.
    return solution && solution->isSolved(nowLines, nowLines2, figure);
}

// Needs the frames from chooseArt and the point sprites, so it belongs late in the building of a
// level.
void MyGame::warmPools() {
    warm(boardLinePool, kSpareLines,
         [this] { return MyLine::createWithSpriteFrameName(lineFrame); });
    // With 25 points this keeps 29 nodes: a whole board for a restart and four more for an undo
    // still fading.
    warm(fadingPointPool, pointSprites.size() + kSpareFadingPoints,
         [this] { return engine::Sprite::createWithSpriteFrameName(pointFrame); });
    // The band's pieces, and in copy mode their mirrors, made with the board rather than at the
    // first pull.
    const auto pieces = static_cast<std::size_t>(std::max(arcSegments, 2));
    auto makePieces = [pieces](std::vector<std::shared_ptr<MyLine>>& kept,
                               const std::shared_ptr<engine::SpriteFrame>& picture) {
        if (!picture) return;
        // Grows the list but never shrinks it, and only empty slots get a new piece, so a rebuild
        // reuses the pieces it already has.
        if (kept.size() < pieces) kept.resize(pieces);
        for (std::shared_ptr<MyLine>& piece : kept)
            if (!piece) piece = MyLine::createWithSpriteFrame(picture);
    };
    makePieces(bandPieces, linePicture.get(lineFrame));
    if (mode == 2) makePieces(bandMirrors, linePicture2.get(lineFrame2));
    bandLines.reserve(pieces);
    bandLines2.reserve(pieces);
    shadows.keepSpare(kSpareShadows);
}

void MyGame::recordStep(std::vector<OneStep>& h, std::span<const LineNumber> lines, int a, int b,
                        int p) {
    std::vector<LineNumber> kept;
    // With no spare list left, the step starts from an empty one and allocates; otherwise the copy
    // fits into the room the list already has.
    if (!spareSteps.empty()) {
        kept = std::move(spareSteps.back());
        spareSteps.pop_back();
    }
    kept.assign(lines.begin(), lines.end());
    h.push_back({std::move(kept), a, b, p});
}

// The history must not be empty. Clearing the moved list keeps its capacity, which is what
// recordStep reuses, so emptying a history this way costs no room.
void MyGame::dropStep(std::vector<OneStep>& h) {
    spareSteps.push_back(std::move(h.back().lines));
    spareSteps.back().clear();
    h.pop_back();
}

engine::Vec2 MyGame::bandMiddle() const {
    if (bandBodies.size() < 3) return {};
    // For three bodies the index is (3 + 1) / 2 - 1 = 1, the second one. A body at (4, 6) metres
    // gives (120, 180) in box units.
    const b2Vec2 m = bandBodies[(bandBodyCount + 1) / 2 - 1]->GetPosition();
    return {m.x * 30.0f, m.y * 30.0f};
}
