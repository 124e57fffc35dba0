/*
 * Turns a media name into a path string: absolute names pass through without a lookup, others
 * depend on the asset resolver, whose failure returns empty.
 */
#include "engine/render/MediaPath.h"

#include <filesystem>

#include "engine/FileUtils.h"

namespace engine {

std::optional<std::string> resolveMediaPath(std::string_view name, std::string* error) {
    const std::filesystem::path path(name);
    if (path.is_absolute()) {
        return path.string();
    }
    auto resolved = FileUtils::resolveAsset(name, error);
    if (!resolved) {
        return std::nullopt;
    }
    return resolved->string();
}

}  // namespace engine
