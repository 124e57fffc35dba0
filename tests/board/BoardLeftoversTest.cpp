// Nothing of an earlier level, an earlier board or a cut-short drag stays on screen: once the
// board is at rest, every node it shows on its cards belongs to a current point, line or band
// piece, or is the shadow under one; the spare card holds only its bare grid, and the board
// itself only its HUD and its touch layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "BoardSession.h"
#include "app/AssetCatalog.h"
#include "core/board/MyControl.h"
#include "core/board/MyGame.h"
#include "core/board/MyLine.h"
#include "dialogs/GameSetLayer.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "ingame/GamingLayer.h"
#include "menus/GameLevelLayer.h"
#include "menus/MenuExits.h"
#include "widgets/MyButton.h"
#include "widgets/ScaleButton.h"

namespace {

constexpr int kGridPointTag = 9;

// The board's frame names, for saying what a stray node shows.
std::string frameName(const engine::Node& node) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(&node);
    if (!sprite || !sprite->getSpriteFrame()) return "";
    std::vector<std::string_view> names = {AssetCatalog::kPointInit, AssetCatalog::kLineBlack,
                                           "wrong_flag.png", "light.png"};
    for (const auto* list : {&AssetCatalog::kPointFrames, &AssetCatalog::kPointLightFrames,
                             &AssetCatalog::kLineFrames, &AssetCatalog::kLineLightFrames,
                             &AssetCatalog::kRingFrames, &AssetCatalog::kRingLightFrames}) {
        names.insert(names.end(), list->begin(), list->end());
    }
    for (std::string_view name : names) {
        if (engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name) ==
            sprite->getSpriteFrame())
            return std::string(name);
    }
    return "another frame";
}

std::string describe(const char* where, const engine::Node& node) {
    std::ostringstream out;
    out << where << ": ";
    if (dynamic_cast<const MyLine*>(&node)) {
        out << "line";
    } else if (dynamic_cast<const engine::Sprite*>(&node)) {
        out << "sprite";
    } else if (dynamic_cast<const engine::LayerColor*>(&node)) {
        out << "dimming";
    } else if (dynamic_cast<const engine::ClippingNode*>(&node)) {
        out << "clip";
    } else {
        out << "node";
    }
    const std::string frame = frameName(node);
    if (!frame.empty()) out << " " << frame;
    out << " at (" << node.getPositionX() << ", " << node.getPositionY() << ") z "
        << node.getLocalZOrder() << " tag " << node.getTag();
    return out.str();
}

// Whether `node` is the drop shadow of one of `casters`: the same frame, turned the same way,
// just below it.
bool isShadowOf(const engine::Node& node, const std::vector<const engine::Node*>& casters) {
    const auto* shadow = dynamic_cast<const engine::Sprite*>(&node);
    if (!shadow) return false;
    return std::any_of(casters.begin(), casters.end(), [shadow](const engine::Node* c) {
        const auto* caster = dynamic_cast<const engine::Sprite*>(c);
        if (!caster || caster->getSpriteFrame() != shadow->getSpriteFrame()) return false;
        const engine::Vec2 d = caster->getPosition() - shadow->getPosition();
        return std::abs(d.x) < 0.5f && d.y > 0.0f && d.y < 16.0f &&
               std::abs(caster->getRotation() - shadow->getRotation()) < 0.5f;
    });
}

// What the card in play shows that belongs to none of the board's points, lines, band pieces,
// touch markers, wrong flags or hints, nor lies under one as its shadow.
std::vector<std::string> cardLeftovers(const MyGame& game) {
    std::vector<const engine::Node*> own;
    for (const engine::Sprite* point : game.getPointSprites()) own.push_back(point);
    for (const auto* list : {&game.getLineSprites(), &game.getLineSprites2(), &game.getBandLines(),
                             &game.getBandLines2()}) {
        own.insert(own.end(), list->begin(), list->end());
    }
    for (const engine::Sprite* flag : game.getWrongFlags()) own.push_back(flag);
    const engine::Node* extras[] = {game.getTouchMarker(), game.getTouchMarker2(),
                                    game.getTipArrow(), game.getTipHand()};
    for (const engine::Node* n : extras) {
        if (n) own.push_back(n);
    }
    std::vector<std::string> found;
    for (const auto& child : game.getGameBox()->getChildren()) {
        // What draws nothing (a sprite kept hidden for later use) is no leftover a player sees.
        if (!child->isVisible() || child->getDisplayedOpacity() == 0) continue;
        if (std::find(own.begin(), own.end(), child.get()) != own.end()) continue;
        if (isShadowOf(*child, own)) continue;
        found.push_back(describe("card", *child));
    }
    return found;
}

// What the board at rest shows that belongs to nothing it has now: on the card in play, on the
// spare card (only its bare grid), in the goal box (only the goal figure), and beside the HUD
// and the touch layer.
std::vector<std::string> leftovers(const MyGame& game) {
    std::vector<std::string> found = cardLeftovers(game);
    const GamingLayer* hud = game.getGamingLayer();
    for (const auto& child : game.getChildren()) {
        if (child.get() != hud && child.get() != game.getControl())
            found.push_back(describe("board", *child));
    }
    const engine::Node* card = game.getGameBox();

    for (const auto& child : hud->getChildren()) {
        if (child.get() == card) continue;
        if (dynamic_cast<const engine::ClippingNode*>(child.get()) ||
            dynamic_cast<const engine::LayerColor*>(child.get())) {
            found.push_back(describe("HUD", *child));
            continue;
        }
        const auto& grid = child->getChildren();
        const bool spare = std::any_of(grid.begin(), grid.end(),
                                       [](const auto& n) { return n->getTag() == kGridPointTag; });
        if (!spare) continue;
        for (const auto& n : grid) {
            if (n->getTag() != kGridPointTag || n->getLocalZOrder() != 1 ||
                frameName(*n) != AssetCatalog::kPointInit)
                found.push_back(describe("spare card", *n));
        }
    }

    const engine::Sprite* goal = hud->getGoalBox();
    const auto& goals = game.getGoalLines();
    int goalSprites = 0;
    for (const auto& child : goal->getChildren()) {
        const auto* line = dynamic_cast<const MyLine*>(child.get());
        const bool current =
            line && std::any_of(goals.begin(), goals.end(), [line](const LineNumber& g) {
                return sameLine(g, line->getLineNumber());
            });
        if (current) {
            ++goalSprites;
        } else {
            found.push_back(describe("goal box", *child));
        }
    }
    if (goalSprites != static_cast<int>(goals.size()))
        found.push_back("goal box: " + std::to_string(goalSprites) + " lines for " +
                        std::to_string(goals.size()) + " goal lines");
    return found;
}

std::string listed(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += "\n  " + l;
    return out;
}

// Steps until the board takes touches and its one-shot pieces (rings, ghosts, the outgoing
// card's clean-up) have had time to go.
void rest(BoardSession& session) {
    ASSERT_TRUE(session.settle());
    session.step(90);
    ASSERT_TRUE(session.settle());
}

// A drag on the board's first line held on point 6 and lifted there: the board grabs once,
// and once at rest nothing of the drag shows.
void dragOnceAndLook(BoardSession& session) {
    MyGame* game = session.game();
    const int grabs = game->getTouchStats().grabs;
    session.hold(0, 6);
    EXPECT_EQ(game->getTouchStats().grabs, grabs + 1);
    session.up(session.screenOfPoint(6));
    session.step();
    rest(session);
    EXPECT_EQ(leftovers(*game), std::vector<std::string>{}) << listed(leftovers(*game));
}

TEST(BoardLeftoversTest, NothingOfTheSolvedLevelStaysAfterContinue) {
    struct Case {
        int mode, level;
    };
    for (const Case& c : {Case{1, 3}, Case{2, 2}, Case{3, 2}}) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " level " + std::to_string(c.level));
        BoardSession session;
        ASSERT_TRUE(session.ok()) << session.error();
        MyGame* game = session.open(c.mode, c.level, c.level);
        ASSERT_NE(game, nullptr);
        session.autoplay = true;
        // Under the finish box the solved card shows its lines and beads only: the rings of
        // the last pull have gone.
        const GamingLayer* hud = game->getGamingLayer();
        for (int i = 0; i < 60 * 30 && !hud->getFinishBox(); ++i) session.step();
        ASSERT_NE(hud->getFinishBox(), nullptr) << session.autoplayer().lastProblem();
        session.step(30);
        EXPECT_EQ(cardLeftovers(*game), std::vector<std::string>{}) << listed(cardLeftovers(*game));
        for (int i = 0; i < 60 * 30 && game->getLevel() == c.level; ++i) session.step();
        ASSERT_EQ(game->getLevel(), c.level + 1) << session.autoplayer().lastProblem();
        session.autoplay = false;
        rest(session);
        EXPECT_EQ(leftovers(*game), std::vector<std::string>{}) << listed(leftovers(*game));
    }
}

TEST(BoardLeftoversTest, NothingOfADragCutShortByUndoOrRestartStays) {
    struct Case {
        const char* what;
        int mode, level;
        MyButton* (GamingLayer::*button)() const;
    };
    for (const Case& c : {Case{"normal undo", 1, 8, &GamingLayer::getBackButton},
                          Case{"normal restart", 1, 8, &GamingLayer::getRetryButton},
                          Case{"copy undo", 2, 2, &GamingLayer::getBackButton},
                          Case{"copy restart", 2, 2, &GamingLayer::getRetryButton},
                          Case{"double undo", 3, 2, &GamingLayer::getBackButton},
                          Case{"double restart", 3, 2, &GamingLayer::getRetryButton}}) {
        SCOPED_TRACE(c.what);
        BoardSession session;
        ASSERT_TRUE(session.ok()) << session.error();
        MyGame* game = session.open(c.mode, c.level, c.level);
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(session.settle());
        // One move that does not solve the level, for the undo to take back; then a grab
        // held on a point while a second finger presses the button.
        session.drag(session.lineIndex(0, 2), 7);
        ASSERT_EQ(game->getTouchStats().acceptedMoves, 1);
        rest(session);
        ASSERT_FALSE(game->getIsLocked());
        session.hold(0, 6);
        ASSERT_TRUE(game->getIsTouching());
        session.tapWithSecondFinger((game->getGamingLayer()->*c.button)());
        session.up(session.screenOfPoint(6));
        session.step();
        rest(session);
        EXPECT_EQ(leftovers(*game), std::vector<std::string>{}) << listed(leftovers(*game));
    }
}

// Double mode's undo can leave the two sets forming the goal: the level is solved under the
// finger of a drag that the undo cut short.
TEST(BoardLeftoversTest, NothingOfADragStaysWhenAnUndoSolvesTheLevel) {
    // Level 2's goal made of the first set pulled onto the middle and the second set as it
    // starts.
    const auto line = [](int a, int b) {
        return "<array><integer>" + std::to_string(a) + "</integer><integer>" + std::to_string(b) +
               "</integer></array>";
    };
    const std::string levelTwo = "<key>level_02</key><dict><key>init_line</key><array>" +
                                 line(0, 2) + "</array><key>goal_line</key><array>" + line(0, 12) +
                                 line(2, 12);
    const std::string tips =
        "</array><key>tips</key><array><array><integer>0</integer>"
        "<integer>2</integer><integer>12</integer></array></array>"
        "<key>init_line_2</key>";
    const std::string file = BoardSession::editedFixtureLevels(
        "undo_solves.plist", levelTwo + line(20, 12) + line(22, 12) + tips,
        levelTwo + line(20, 22) + tips);
    ASSERT_FALSE(file.empty());
    BoardSession session(file);
    ASSERT_TRUE(session.ok()) << session.error();
    MyGame* game = session.open(3, 2, 2);
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->getGoalLines().size(), 3u) << "the level was not edited";
    ASSERT_TRUE(session.settle());
    const auto switchSets = [&](int expected) {
        session.doubleTap(session.screenOfPoint(24));
        ASSERT_EQ(game->getActiveSet(), expected);
        ASSERT_TRUE(session.settle());
    };
    switchSets(2);
    session.drag(session.lineIndex(20, 22), 17);
    switchSets(1);
    session.drag(session.lineIndex(0, 2), 12);
    ASSERT_EQ(game->getTouchStats().acceptedMoves, 2);
    switchSets(2);
    ASSERT_FALSE(game->getIsLocked());

    session.hold(0, 16);
    ASSERT_TRUE(game->getIsTouching());
    session.tapWithSecondFinger(game->getGamingLayer()->getBackButton());
    session.step(10);
    session.up(session.screenOfPoint(16));
    ASSERT_TRUE(session.awaitFinishBox());
    EXPECT_EQ(game->getTouchStats().finishes, 1);
    EXPECT_EQ(cardLeftovers(*game), std::vector<std::string>{}) << listed(cardLeftovers(*game));

    session.press(game->getGamingLayer()->getContinueButton());
    for (int i = 0; i < 300 && game->getLevel() == 2; ++i) session.step();
    ASSERT_EQ(game->getLevel(), 3);
    rest(session);
    EXPECT_EQ(leftovers(*game), std::vector<std::string>{}) << listed(leftovers(*game));
}

TEST(BoardLeftoversTest, NothingStaysAfterTheModeHelpBoxIsDeclined) {
    BoardSession session;
    ASSERT_TRUE(session.ok()) << session.error();
    MyGame* game = session.solveFixtureLevelThree(27);
    ASSERT_NE(game, nullptr);
    session.press(game->getGamingLayer()->getContinueButton());
    MyButton* no = nullptr;
    for (int i = 0; i < 300 && !no; ++i) {
        session.step();
        no = game->getGamingLayer()->getModeHelpNoButton();
    }
    ASSERT_NE(no, nullptr) << "no mode help box";
    session.step(30);
    session.tap(no);
    rest(session);
    EXPECT_EQ(game->getLevel(), 4);
    EXPECT_EQ(leftovers(*game), std::vector<std::string>{}) << listed(leftovers(*game));
}

// Quitting a level in the middle of a drag and choosing it again in level selection opens a
// board of its own: nothing of the first one shows, and a touch grabs once.
TEST(BoardLeftoversTest, NothingOfTheLevelLeftForLevelSelectionStaysWhenItIsPlayedAgain) {
    BoardSession session;
    ASSERT_TRUE(session.ok()) << session.error();
    // The menus stand behind the level's exits for this test only, whatever it asserts.
    struct MenuExitsInstalled {
        MenuExitsInstalled() { installMenuExits(); }
        ~MenuExitsInstalled() { removeMenuExits(); }
    } menus;
    MyGame* first = session.open(1, 3, 3);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(session.settle());
    session.hold(0, 6);
    ASSERT_TRUE(first->getIsTouching());
    session.tapWithSecondFinger(first->getGamingLayer()->getSetButton());
    session.step(30);
    ASSERT_NE(GameSetLayer::sharedLayer(), nullptr);
    session.tapWithSecondFinger(GameSetLayer::sharedLayer()->getQuitButton());
    session.up(session.screenOfPoint(6));
    session.step(62);
    ASSERT_EQ(engine::Director::getInstance().getRunningScene()->getName(), "GameLevelLayer");
    session.tap(GameLevelLayer::sharedLayer()->getLevelButton(3));
    session.step(40);
    ASSERT_EQ(engine::Director::getInstance().getRunningScene()->getName(), "MyGame");
    MyGame* again = session.game();
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->getLevel(), 3);
    rest(session);
    EXPECT_EQ(leftovers(*again), std::vector<std::string>{}) << listed(leftovers(*again));
    dragOnceAndLook(session);
}

// The session's boards come one after the other, as a player's do: a board opened after
// another takes each touch once, and its drags leave nothing behind.
TEST(BoardLeftoversTest, ABoardOpenedAfterAnotherOnOneSessionStartsClean) {
    BoardSession session;
    ASSERT_TRUE(session.ok()) << session.error();
    for (int level : {3, 8, 3}) {
        SCOPED_TRACE("level " + std::to_string(level));
        MyGame* game = session.open(1, level, level);
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(session.settle());
        dragOnceAndLook(session);
    }
}

}  // namespace
