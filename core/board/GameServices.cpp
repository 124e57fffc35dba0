#include "core/board/GameServices.h"

#include "app/AssetCatalog.h"
#include "app/C.h"
#include "audio/MySound.h"
#include "core/LevelData.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrameCache.h"
#include "state/GameData.h"

std::string prepareGameServices(const std::filesystem::path& assetRoot, bool withSound) {
    std::error_code ec;
    if (!std::filesystem::is_directory(assetRoot, ec)) {
        return "asset folder not found: " + assetRoot.string();
    }
    engine::FileUtils::setAssetRoot(assetRoot);
    C::initC();
    GameData::initData();
    if (!LevelData::initData(LevelData::levelFilePath(assetRoot.string()))) {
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
