#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "core/LevelData.h"

namespace engine {
class Scene;
}

// Prepares everything a board needs, at once, for a start straight into a level (the runner's
// --level, tests): the asset root, the shared configuration, the saved state, the level file,
// the three sprite sheets, and (when asked) the sound. Returns an empty text on success, else
// what is missing or broken; the caller shows that and never builds a board. The level file is
// the asset tree's own unless `levelFile` names another (tests, a file under construction with
// `levelCounts` levels per mode).
std::string prepareGameServices(const std::filesystem::path& assetRoot, bool withSound = true,
                                const std::filesystem::path& levelFile = {},
                                const std::array<int, 3>& levelCounts = LevelData::kLevelCounts);

// The level scene on `level` of `mode`, as level selection would open it, keeping the saved
// progress; for the runner's --level. Null, with the reason in `error`, for a mode or level
// that does not exist or that the level file cannot build.
std::shared_ptr<engine::Scene> directLevelScene(int mode, int level, std::string* error);
