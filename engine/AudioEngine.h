#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Sound effects and music on SDL_mixer. WAV effects are decoded once and played on mixer
// channels, so they overlap; MP3 (and OGG) files stream as the one music track, a new track
// replacing the old. Every play gets an id; an id that is unknown (never given, finished,
// stopped) is ignored by every call. Finish callbacks run on the main thread, in the frame
// after the sound ended, never on the audio thread. All calls are harmless when no audio
// device can be opened (a machine without sound): play() then returns kInvalidId.
// The first use opens the device; that may happen on a loading thread, as long as the main
// thread does not use the engine until that thread is joined.
class AudioEngine {
public:
    static constexpr int kInvalidId = -1;
    // (id, file) of the sound that ended by itself.
    using FinishCallback = std::function<void(int id, const std::string& file)>;
    enum class State { Unknown, Playing, Paused };

    // Opens the device if it is not open; false when there is none.
    static bool lazyInit();
    // Decodes an effect now (music files are only checked) so that its first play is instant.
    static bool preload(std::string_view file);
    static void uncache(std::string_view file);
    static void uncacheAll();
    // Frees what the audio libraries keep per thread (their last error text); a loading
    // thread that used the engine calls it before it ends.
    static void releaseThreadState();

    // Starts a sound; volume 0..1. kInvalidId when the file cannot be played.
    static int play(std::string_view file, bool loop = false, float volume = 1.0f);
    static void stop(int id);
    static void pause(int id);
    static void resume(int id);
    // A looping sound switched off ends at the end of its current pass (a music track that
    // cannot tell its position keeps looping, with a warning); switched on, a sound plays
    // again from the start whenever it reaches its end.
    static void setLoop(int id, bool loop);
    static bool isLoop(int id);
    static void setVolume(int id, float volume);
    static float getVolume(int id);
    static State getState(int id);
    static void setFinishCallback(int id, FinishCallback callback);
    static void stopAll();
    static void pauseAll();
    static void resumeAll();

    // Where the clock runs faster than sound plays (a run on driven time), effects pile up
    // beyond the mixer's channels and being dropped is expected: with quiet drops on, a drop
    // is only counted, not warned about. droppedEffects() counts drops either way.
    static void setQuietDrops(bool quiet);
    static int droppedEffects();

    // Stops everything, frees every sound and closes the device.
    static void end();

    // Blocks until nothing is playing (or paused) any more, at most timeoutMs milliseconds;
    // false on timeout. For tests, which cannot step the audio thread's clock.
    static bool waitUntilSilent(int timeoutMs);
};

}  // namespace engine
