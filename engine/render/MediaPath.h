#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Where a media file named by game code lives: asset names resolve below the asset root
// (FileUtils, which also refuses names that climb out of it); absolute paths, which only code
// writes (tests, tools, system fonts), are taken as they are. Empty with a reason on failure.
std::optional<std::string> resolveMediaPath(std::string_view name, std::string* error = nullptr);

}  // namespace engine
