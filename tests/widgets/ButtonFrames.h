/*
 * Sets up process-wide state for a button test on construction and takes it back on destruction:
 * sprite frames, writable path, game data and sound player. Because that state is global and the
 * scratch folder is named after the process, two of these objects must not be alive at once.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "audio/MySound.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "state/GameData.h"
#include "support/HeadlessGL.h"
#include "support/RecordingSoundPlayer.h"

// What the button tests share: three 40 x 20 frames "n.png", "p.png", "d.png" in the sprite
// frame cache, the game state in a scratch folder, and a recording sound player.
class ButtonFrames {
public:
    ButtonFrames() {
        // One 120 x 20 strip split by x into three colours: 0-39, 40-79 and 80-119. The frame
        // rectangles below start at 0, 40 and 80, so each shows a single colour.
        auto texture = engine::Texture2D::create(
            testsupport::makeImage(120, 20,
                                   [](int x, int) {
                                       return testsupport::Rgba{x < 40 ? 255 : 0,
                                                                x >= 40 && x < 80 ? 255 : 0,
                                                                x >= 80 ? 255 : 0, 255};
                                   }),
            engine::PixelFormat::RGBA8888);
        auto& cache = engine::SpriteFrameCache::getInstance();
        cache.addSpriteFrame(engine::SpriteFrame::create(texture, {0, 0, 40, 20}), "n.png");
        cache.addSpriteFrame(engine::SpriteFrame::create(texture, {40, 0, 40, 20}), "p.png");
        cache.addSpriteFrame(engine::SpriteFrame::create(texture, {80, 0, 40, 20}), "d.png");
        // The process id keeps test programs running side by side out of each other's folder.
        folder_ =
            std::filesystem::temp_directory_path() / ("tl_buttons_" + std::to_string(::getpid()));
        // Comes before initData() so that the game state uses the scratch folder.
        engine::FileUtils::setWritablePath(folder_);
        GameData::initData();
        MySound::setPlayer(sound);
    }
    ~ButtonFrames() {
        MySound::setPlayer(nullptr);
        engine::FileUtils::clearWritablePath();
        std::filesystem::remove_all(folder_);
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    }
    // A copy's destructor would delete the folder and reset the player while the original still
    // needs them.
    ButtonFrames(const ButtonFrames&) = delete;
    ButtonFrames& operator=(const ButtonFrames&) = delete;

    // The click sounds played so far.
    std::size_t clicks() const {
        // The total runs from construction and is not reset between cases; callers take a
        // difference or expect the running sum. Other sounds are left out by file name.
        std::size_t count = 0;
        for (const auto& call : sound->only("play"))
            count += call.file == "sound/effect/button.wav" ? 1 : 0;
        return count;
    }

    std::shared_ptr<RecordingSoundPlayer> sound = std::make_shared<RecordingSoundPlayer>();

private:
    std::filesystem::path folder_;  // the game state's scratch folder
};
