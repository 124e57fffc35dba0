#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "audio/MySound.h"
#include "engine/FileUtils.h"
#include "host/AdmobAds.h"
#include "host/HostHooks.h"
#include "host/VideoAds.h"
#include "state/GameData.h"
#include "support/RecordingSoundPlayer.h"

// What the host's answers act on, fresh for one test: a new player's store in a temporary
// folder, a recording audio engine with a gaming track playing, no screen hooks and no answer
// awaited. Undone when the test ends.
class AnsweredGameState {
public:
    explicit AnsweredGameState(const std::string& tag)
        : player(std::make_shared<RecordingSoundPlayer>()),
          folder_(std::filesystem::temp_directory_path() /
                  ("tl_" + tag + "_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder_);
        engine::FileUtils::setWritablePath(folder_);
        GameData::initData();
        MySound::setPlayer(player);
        MySound::playBgm(2);
        player->calls.clear();
        HostHooks::clearAll();
        VideoAds::takeAnswer();
        AdmobAds::takeAnswer();
    }
    ~AnsweredGameState() {
        HostHooks::clearAll();
        MySound::setPlayer(nullptr);
        engine::FileUtils::clearWritablePath();
        std::filesystem::remove_all(folder_);
    }
    AnsweredGameState(const AnsweredGameState&) = delete;
    AnsweredGameState& operator=(const AnsweredGameState&) = delete;

    const std::shared_ptr<RecordingSoundPlayer> player;  // the audio engine

private:
    std::filesystem::path folder_;  // the player's store
};
