/*
 * Readies the program for a board and opens a level directly. The preparation runs step by step
 * and stops at the first failure, whose text it returns. The direct start then checks the request
 * against what those steps loaded and records it in GameData before the scene is built. Both work
 * on state shared by the whole program, so the preparation must have succeeded first.
 */
#include "core/board/GameServices.h"

#include "app/AssetCatalog.h"
#include "app/C.h"
#include "audio/MySound.h"
#include "core/LevelData.h"
#include "core/board/MyGame.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "state/GameData.h"

std::string prepareGameServices(const std::filesystem::path& assetRoot, bool withSound,
                                const std::filesystem::path& levelFile,
                                const std::array<int, 3>& levelCounts) {
    // With an error code the check does not throw: a path that cannot be examined counts as not
    // found.
    std::error_code ec;
    if (!std::filesystem::is_directory(assetRoot, ec)) {
        return "asset folder not found: " + assetRoot.string();
    }
    engine::FileUtils::setAssetRoot(assetRoot);
    C::initC();
    if (!C::getDictionaryError().empty()) return C::getDictionaryError();
    GameData::initData();
    const std::string levels =
        levelFile.empty() ? LevelData::levelFilePath(assetRoot.string()) : levelFile.string();
    if (!LevelData::initData(levels, levelCounts)) {
        return LevelData::getLoadError();
    }
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    for (const std::string_view sheet : AssetCatalog::kSheets) {
        // A failure here leaves the earlier steps in force; nothing is rolled back.
        if (!frames.addSpriteFramesWithFile(sheet)) {
            return "sprite sheet missing or broken: " + (assetRoot / sheet).string();
        }
    }
    if (withSound) MySound::initSound();
    return {};
}

std::shared_ptr<engine::Scene> directLevelScene(int mode, int level, std::string* error) {
    auto fail = [error](std::string why) -> std::shared_ptr<engine::Scene> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (mode < 1 || mode > 3) return fail("no such mode: " + std::to_string(mode));
    // Levels count from 1, and the mode is already known to be in range when its total is asked
    // for.
    if (level < 1 || level > GameData::getLevelTot(mode)) {
        return fail("mode " + std::to_string(mode) + " has no level " + std::to_string(level));
    }
    if (!LevelData::isLoaded()) return fail("the level file is not loaded");
    if (std::string why = LevelData::checkLevel(mode, level); !why.empty()) return fail(why);
    // Written only after every check has passed, so a refused request leaves the current mode and
    // level as they were.
    GameData::setMode(mode);
    GameData::setLastLevel(level);
    GameData::setLevel(level);
    auto scene = MyGame::createScene();
    if (!scene) return fail("the level scene could not be built (assets missing?)");
    return scene;
}
