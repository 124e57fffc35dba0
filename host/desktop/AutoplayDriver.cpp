#include "host/desktop/AutoplayDriver.h"

#include <cstdio>
#include <filesystem>

#include "core/board/MyGame.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "host/desktop/AutoPlayer.h"
#include "host/desktop/DesktopHost.h"
#include "ingame/GamingLayer.h"
#include "state/GameData.h"

namespace {
// The finish box reaches its size a little before the level shield on it has grown in.
constexpr int kSettleFrames = 20;
// A minute of game time with no accepted move means the autoplay is stuck.
constexpr long kStuckFrames = 60 * 60;
// The board gone for two seconds means the game left the level for good.
constexpr long kGoneFrames = 120;
}  // namespace

AutoplayDriver::AutoplayDriver(DesktopHost& host, std::string shotsDir)
    : host_(host), shots_dir_(std::move(shotsDir)), player_(std::make_unique<AutoPlayer>()) {
    if (!shots_dir_.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(shots_dir_, ec);
        if (ec) {
            engine::logError("cannot make the screenshot folder " + shots_dir_ + ": " +
                             ec.message());
            shots_dir_.clear();
        }
    }
}

AutoplayDriver::~AutoplayDriver() = default;

void AutoplayDriver::onEvent(std::string_view line) {
    if (line.starts_with("move ")) idle_frames_ = 0;
    if (line.starts_with("solved ")) {
        idle_frames_ = 0;
        ++solved_;
    }
}

bool AutoplayDriver::maybeShoot() {
    if (shots_dir_.empty() || !host_.hasView()) return false;
    const MyGame* game = MyGame::sharedGame();
    const GamingLayer* hud = game ? game->getGamingLayer() : nullptr;
    const engine::Sprite* box = hud ? hud->getFinishBox() : nullptr;
    if (!box || box->getScale() != 1.0f || box->getNumberOfRunningActions() != 0) {
        box_rest_frames_ = 0;
        return false;
    }
    char name[64];
    std::snprintf(name, sizeof name, "mode%d_level%02d.png", game->getMode(), game->getLevel());
    const std::string file = (std::filesystem::path(shots_dir_) / name).string();
    if (file == last_shot_) return false;
    // Keep the hand off the continue button until the box has settled, then take the shot.
    if (++box_rest_frames_ < kSettleFrames) return true;
    last_shot_ = file;
    if (host_.requestScreenshot(file)) hold_frames_ = 2;
    return true;
}

bool AutoplayDriver::beforeFrame() {
    if (finished_) return false;
    // The board's static pointer outlives its scene; whether a board is entered is the
    // saved state's to say.
    if (!GameData::getHaveMyGame()) {
        finished_ = ++frames_without_board_ >= kGoneFrames;
        return !finished_;
    }
    frames_without_board_ = 0;
    if (maybeShoot()) return true;
    if (hold_frames_ > 0) {
        --hold_frames_;
        return true;
    }
    player_->step();
    if (!player_->blockedBy().empty()) {
        failure_ = player_->blockedBy();
        engine::logError("autoplay: cannot play on: " + failure_);
        finished_ = true;
        return false;
    }
    if (++idle_frames_ >= kStuckFrames) {
        // A hand that is stuck has not played the run through: the run failed.
        failure_ = "nothing happened for a minute of game time" +
                   (player_->lastProblem().empty() ? std::string() : ": " + player_->lastProblem());
        engine::logError("autoplay: " + failure_);
        finished_ = true;
    }
    return !finished_;
}
