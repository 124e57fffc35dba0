#include "core/board/GameServices.h"

#include "app/AssetCatalog.h"
#include "app/C.h"
#include "audio/MySound.h"
#include "core/LevelData.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrameCache.h"
#include "state/GameData.h"

std::string prepareGameServices(const std::filesystem::path& assetRoot, bool withSound,
                                const std::filesystem::path& levelFile,
                                const std::array<int, 3>& levelCounts) {
    std::error_code ec;
    if (!std::filesystem::is_directory(assetRoot, ec)) {
        return "asset folder not found: " + assetRoot.string();
    }
    engine::FileUtils::setAssetRoot(assetRoot);
    C::initC();
    GameData::initData();
    const std::string levels =
        levelFile.empty() ? LevelData::levelFilePath(assetRoot.string()) : levelFile.string();
    if (!LevelData::initData(levels, levelCounts)) {
        return LevelData::getLoadError();
    }
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    for (const std::string_view sheet : AssetCatalog::kSheets) {
        if (!frames.addSpriteFramesWithFile(sheet)) {
            return "sprite sheet missing or broken: " + (assetRoot / sheet).string();
        }
    }
    if (withSound) MySound::initSound();
    return {};
}
