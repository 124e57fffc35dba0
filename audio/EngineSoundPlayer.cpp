/*
 * Forwards MySound's calls to the engine's static AudioEngine. Only preload and play take a file
 * name, and both translate it through stored(), so a sound is preloaded and played under the same
 * name. The later calls work on the id that play returned.
 */
#include "audio/EngineSoundPlayer.h"

#include "audio/SoundFiles.h"
#include "engine/AudioEngine.h"

// Ids pass through unconverted, so a failed play is recognised only while both invalid values are
// equal.
static_assert(SoundPlayer::kInvalidAudioId == engine::AudioEngine::kInvalidId,
              "MySound keeps the engine's ids as they are");

const std::string& EngineSoundPlayer::stored(std::string_view file) {
    auto found = storedNames_.find(file);
    if (found == storedNames_.end()) {
        // Reached once per name; later calls find the entry by string_view without allocating.
        found = storedNames_.emplace(std::string(file), storedSoundFile(file)).first;
    }
    // The reference stays valid as more names are added, because a std::map does not move its
    // elements.
    return found->second;
}

void EngineSoundPlayer::init() {
    engine::AudioEngine::lazyInit();
}

void EngineSoundPlayer::preload(std::string_view file) {
    engine::AudioEngine::preload(stored(file));
}

int EngineSoundPlayer::play(std::string_view file, bool loop, float volume) {
    return engine::AudioEngine::play(stored(file), loop, volume);
}

void EngineSoundPlayer::stop(int audioId) {
    engine::AudioEngine::stop(audioId);
}

void EngineSoundPlayer::pause(int audioId) {
    engine::AudioEngine::pause(audioId);
}

void EngineSoundPlayer::resume(int audioId) {
    engine::AudioEngine::resume(audioId);
}

void EngineSoundPlayer::setLoop(int audioId, bool loop) {
    engine::AudioEngine::setLoop(audioId, loop);
}

void EngineSoundPlayer::setVolume(int audioId, float volume) {
    engine::AudioEngine::setVolume(audioId, volume);
}

void EngineSoundPlayer::setFinishCallback(int audioId,
                                          std::function<void(int, const std::string&)> onFinish) {
    engine::AudioEngine::setFinishCallback(audioId, std::move(onFinish));
}
