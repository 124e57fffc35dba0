#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "host/desktop/AutoPlayer.h"
#include "support/DrivenDirector.h"

class MyGame;
namespace engine {
class Node;
}
class RecordingSoundPlayer;

// One level scene on the driven clock with the game's services ready: the asset tree's sheets
// and texts, a fresh save in a temporary folder, a recording sound player, and the host's
// answers given at once (a shown interstitial ends, a shown video finishes) as the desktop's
// stand-in would. The level file is the small one beside these tests unless one is named.
class BoardSession {
public:
    // The board's level file for behaviour tests.
    static std::string fixtureLevels();
    // The game's own level file in the asset tree (empty when the tree has none).
    static std::string gameLevels();
    // A copy of the fixture file in this process's scratch folder, named `name`, with the first
    // occurrence of `find` replaced: a level that shows one fault. Empty when `find` is absent.
    static std::string editedFixtureLevels(const std::string& name, const std::string& find,
                                           const std::string& replace);

    explicit BoardSession(const std::string& levelFile = fixtureLevels());
    ~BoardSession();
    BoardSession(const BoardSession&) = delete;
    BoardSession& operator=(const BoardSession&) = delete;

    // The host stand-in the session starts with (ads and shares do nothing), answering whether
    // the messenger is installed as asked.
    static void answerMessenger(bool installed);

    // Whether the services could be prepared; why not.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // Opens a board on `level` of `mode` with that mode's progress at `progress`, in place of
    // the board opened before (whose pointers then dangle), as the game replaces one level
    // scene with the next.
    MyGame* open(int mode, int level, int progress);
    MyGame* game() const;

    // Frames of the driven clock; the host answers between frames.
    void step(int frames = 1);
    // Steps until the board takes touches (no shield, the card at rest) or `limit` frames pass.
    bool settle(int limit = 600);

    // Touches in screen space (design units); points and lines by board number.
    engine::Vec2 screenOfPoint(int n) const;
    engine::Vec2 screenOfLineMiddle(int index) const;
    void down(engine::Vec2 at);
    void move(engine::Vec2 at);
    void up(engine::Vec2 at);
    // Down on line `index`'s middle, to point `target` in a few steps, wait for the marker to
    // rest there (at most `settleFrames`; none when the board grabbed nothing), up. In double
    // mode the finger is held first.
    void drag(int index, int target, int settleFrames = 120);
    // As drag, but the finger stays down on `target` for a second instead of lifting.
    void hold(int index, int target);
    // Index in the active sprites of the line a-b, or -1.
    int lineIndex(int a, int b) const;
    void doubleTap(engine::Vec2 at, int gapFrames = 3);
    // A tap in the middle of `node` (a button): down and up in one frame, then one frame.
    void press(const engine::Node* node);
    // A tap as a finger makes it, at `at` or in the middle of `node`: down, a frame, up, a
    // frame.
    void tap(engine::Vec2 at);
    void tap(const engine::Node* node);
    // The same tap by another finger than the session's own, which may be down meanwhile.
    void tapWithSecondFinger(const engine::Node* node);
    // Opens normal level 3 of the fixture file (one pull solves it) with `progress`, solves it
    // and steps until its finish box is open and its shield gone, declining a video offer on
    // the way as a player would after reading it.
    MyGame* solveFixtureLevelThree(int progress);
    // Steps until the solved board's finish box is open and its shield gone (at most `limit`
    // frames of waiting for it), declining a video offer on the way; whether it opened.
    bool awaitFinishBox(int limit = 300);

    // The player stand-in, stepped before every frame while `autoplay` is set.
    AutoPlayer& autoplayer() { return auto_; }
    bool autoplay = false;
    RecordingSoundPlayer& sound() { return *sound_; }
    // Event lines seen ("move 1 3 0 2 12", "solved 1 3").
    std::vector<std::string> events;
    // Whether the host stand-in answers a shown video as finished (else it never answers).
    bool videoFinishes = true;
    // Whether the host stand-in answers a shown interstitial as finished (else it never
    // answers).
    bool interstitialFinishes = true;

private:
    static void record(std::string_view line, void* self);
    // Down on line `index`'s middle (held first in double mode) and on to point `target` in
    // a few steps; where the drag and the hold part.
    void pullTowards(int index, int target);

    testsupport::DrivenDirector director_;         // driven clock, running scene
    std::filesystem::path folder_;                 // the save's folder
    std::shared_ptr<RecordingSoundPlayer> sound_;  // what was played
    std::string error_;                            // why the services are missing
    AutoPlayer auto_;                              // the player stand-in
};
