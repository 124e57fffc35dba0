#pragma once

#include <functional>
#include <string>
#include <string_view>

// The audio engine as MySound uses it: preload, play a file with a loop flag and a volume,
// stop, pause, resume, loop, volume, and one finish callback per playing sound. The engine's
// audio engine stands behind it in the game; tests put a recording player in its place.
class SoundPlayer {
public:
    static constexpr int kInvalidAudioId = -1;

    virtual ~SoundPlayer() = default;

    // Makes the engine ready; called once before the first preload.
    virtual void init() = 0;
    virtual void preload(std::string_view file) = 0;
    // An id for the playing sound, or kInvalidAudioId when it could not start.
    virtual int play(std::string_view file, bool loop, float volume) = 0;
    virtual void stop(int audioId) = 0;
    virtual void pause(int audioId) = 0;
    virtual void resume(int audioId) = 0;
    virtual void setLoop(int audioId, bool loop) = 0;
    virtual void setVolume(int audioId, float volume) = 0;
    // Runs `onFinish` on the engine's thread when the sound reaches its end (not when stopped).
    virtual void setFinishCallback(int audioId,
                                   std::function<void(int, const std::string&)> onFinish) = 0;
};
