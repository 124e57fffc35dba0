#include "host/desktop/AutoplayDriver.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "core/board/AutoPlayer.h"
#include "engine/Log.h"
#include "host/desktop/DesktopHost.h"
#include "state/GameData.h"

namespace {
// The finish box takes about a second to come in after the finish sweep.
constexpr int kShotDelayFrames = 150;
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
        if (ec) engine::logError("cannot make the screenshot folder " + shots_dir_);
    }
}

AutoplayDriver::~AutoplayDriver() = default;

void AutoplayDriver::onEvent(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::string verb;
    in >> verb;
    if (verb == "move") {
        idle_frames_ = 0;
    } else if (verb == "solved") {
        idle_frames_ = 0;
        ++solved_;
        int mode = 0, level = 0;
        in >> mode >> level;
        if (!shots_dir_.empty()) {
            char name[64];
            std::snprintf(name, sizeof name, "mode%d_level%02d.png", mode, level);
            shots_.push_back(
                {kShotDelayFrames, (std::filesystem::path(shots_dir_) / name).string()});
        }
    }
}

void AutoplayDriver::beforeFrame() {
    if (finished_) return;
    for (auto it = shots_.begin(); it != shots_.end();) {
        if (--it->framesLeft <= 0) {
            host_.requestScreenshot(it->file);
            it = shots_.erase(it);
        } else {
            ++it;
        }
    }
    if (!GameData::getHaveMyGame()) {
        if (++frames_without_board_ >= kGoneFrames && shots_.empty()) finished_ = true;
        return;
    }
    frames_without_board_ = 0;
    player_->step();
    if (++idle_frames_ >= kStuckFrames) {
        engine::logWarning(
            "autoplay: nothing happened for a minute of game time" +
            (player_->lastProblem().empty() ? std::string() : ": " + player_->lastProblem()));
        finished_ = true;
    }
}
