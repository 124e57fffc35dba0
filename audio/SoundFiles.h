#pragma once

#include <optional>
#include <string>
#include <string_view>

// Where a sound the game asks for lies in the asset tree. The game names its effects as WAV files
// ("sound/effect/button.wav"); the tree stores them as Ogg Vorbis, a seventh of the size and the
// same samples to the ear, under the Ogg audio extension ".oga" (the audio engine streams ".ogg"
// and ".mp3" files as music, and an effect must be decoded ahead and mixed on a channel). Music
// keeps its names, except in the browser's package, which stores it as Ogg Vorbis (".ogg", a
// third smaller for the download; host/web/web_assets.py): the mixer picks the decoder by the
// name. This is the one place that knows; everything else uses the game's names.
inline std::string storedSoundFile(std::string_view file) {
    const auto renamed = [file](std::string_view folder, std::string_view named,
                                std::string_view stored) -> std::optional<std::string> {
        if (file.size() <= folder.size() + named.size() || !file.starts_with(folder) ||
            !file.ends_with(named))
            return std::nullopt;
        std::string name(file.substr(0, file.size() - named.size()));
        name += stored;
        return name;
    };
    if (auto effect = renamed("sound/effect/", ".wav", ".oga")) return *effect;
#ifdef __EMSCRIPTEN__
    if (auto track = renamed("sound/bgm/", ".mp3", ".ogg")) return *track;
#endif
    return std::string(file);
}
