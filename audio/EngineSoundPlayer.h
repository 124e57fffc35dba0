#pragma once

#include "audio/SoundPlayer.h"

// MySound's player in the game: the engine's audio engine, which finds each sound under its
// stored name (audio/SoundFiles.h).
class EngineSoundPlayer : public SoundPlayer {
public:
    void init() override;
    void preload(std::string_view file) override;
    int play(std::string_view file, bool loop, float volume) override;
    void stop(int audioId) override;
    void pause(int audioId) override;
    void resume(int audioId) override;
    void setLoop(int audioId, bool loop) override;
    void setVolume(int audioId, float volume) override;
    void setFinishCallback(int audioId,
                           std::function<void(int, const std::string&)> onFinish) override;
};
