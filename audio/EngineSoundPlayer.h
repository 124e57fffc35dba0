#pragma once

#include <map>
#include <string>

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

private:
    // The stored name of each sound asked for so far: the few names are turned into stored
    // names once, so playing an effect again builds no string.
    const std::string& stored(std::string_view file);

    std::map<std::string, std::string, std::less<>> storedNames_;  // game's name -> stored name
};
