#pragma once

#include <cstdlib>
#include <filesystem>

namespace testsupport {

// The built asset tree the asset tests read: ctest's TANGLOOM_ASSETS, or the build's own tree
// when the test runs by hand.
inline std::filesystem::path assetRoot() {
    const char* env = std::getenv("TANGLOOM_ASSETS");
    return env ? std::filesystem::path(env) : std::filesystem::path(TANGLOOM_ASSET_DIR);
}

}  // namespace testsupport
