#pragma once

#include <string>
#include <string_view>

// Where a sound the game asks for lies in the asset tree. The game names its effects as WAV files
// ("sound/effect/button.wav"); the tree stores them as Ogg Vorbis, a seventh of the size and the
// same samples to the ear, under the Ogg audio extension ".oga" (the audio engine streams ".ogg"
// and ".mp3" files as music, and an effect must be decoded ahead and mixed on a channel). Music
// keeps its names. This is the one place that knows; everything else uses the game's names.
inline std::string storedSoundFile(std::string_view file) {
    constexpr std::string_view kEffects = "sound/effect/";
    constexpr std::string_view kNamed = ".wav";
    constexpr std::string_view kStored = ".oga";
    if (file.size() > kEffects.size() + kNamed.size() && file.starts_with(kEffects) &&
        file.ends_with(kNamed)) {
        std::string stored(file.substr(0, file.size() - kNamed.size()));
        stored += kStored;
        return stored;
    }
    return std::string(file);
}
