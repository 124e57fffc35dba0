#include "engine/FileUtils.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

namespace {

// The platform layer's file roots: set once by the host at start-up, read everywhere after.
std::filesystem::path asset_root = "assets";
std::optional<std::filesystem::path> writable_override;

void setError(std::string* error, std::string message) {
    if (error != nullptr) *error = std::move(message);
}

std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
    // Services started without a login shell may lack HOME; the password database still knows.
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return std::filesystem::current_path();
}

template <class Container>
std::optional<Container> readWhole(const std::filesystem::path& file, std::string* error) {
    std::error_code code;
    if (std::filesystem::is_directory(file, code)) {
        setError(error, inQuotes(file.string()) + ": is a folder, not a file");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        setError(error, inQuotes(file.string()) + ": cannot open: " + std::strerror(errno));
        return std::nullopt;
    }
    Container data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        setError(error, inQuotes(file.string()) + ": read error");
        return std::nullopt;
    }
    return data;
}

}  // namespace

void FileUtils::setAssetRoot(std::filesystem::path root) {
    asset_root = std::move(root);
}

const std::filesystem::path& FileUtils::assetRoot() {
    return asset_root;
}

std::optional<std::filesystem::path> FileUtils::resolveAsset(std::string_view name,
                                                             std::string* error) {
    if (name.empty()) {
        setError(error, "empty asset name");
        return std::nullopt;
    }
    if (name.find('\0') != std::string_view::npos) {
        setError(error, "asset name " + inQuotes(std::string(name.substr(0, name.find('\0')))) +
                            " holds a NUL byte");
        return std::nullopt;
    }
    const std::filesystem::path relative(name);
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) {
        setError(error, "asset name " + inQuotes(name) + " is absolute; asset names are relative");
        return std::nullopt;
    }
    // Any ".." is refused, even one that would come back below the root ("a/../b"): asset names
    // are written by our own tools, so a ".." is a sign of a hand-edited or hostile file.
    for (const auto& part : relative) {
        if (part == "..") {
            setError(error, "asset name " + inQuotes(name) + " leaves the asset folder (\"..\")");
            return std::nullopt;
        }
    }
    return asset_root / relative.lexically_normal();
}

bool FileUtils::fileExists(std::string_view name) {
    const auto path = resolveAsset(name);
    std::error_code code;
    return path && std::filesystem::is_regular_file(*path, code);
}

std::optional<std::vector<std::uint8_t>> FileUtils::readBytes(const std::filesystem::path& file,
                                                              std::string* error) {
    return readWhole<std::vector<std::uint8_t>>(file, error);
}

std::optional<std::string> FileUtils::readString(const std::filesystem::path& file,
                                                 std::string* error) {
    return readWhole<std::string>(file, error);
}

std::optional<std::string> FileUtils::readAssetString(std::string_view name, std::string* error) {
    const auto path = resolveAsset(name, error);
    if (!path) return std::nullopt;
    return readString(*path, error);
}

std::optional<std::vector<std::uint8_t>> FileUtils::readAssetBytes(std::string_view name,
                                                                   std::string* error) {
    const auto path = resolveAsset(name, error);
    if (!path) return std::nullopt;
    return readBytes(*path, error);
}

void FileUtils::setWritablePath(std::filesystem::path folder) {
    writable_override = std::move(folder);
}

void FileUtils::clearWritablePath() {
    writable_override.reset();
}

std::filesystem::path FileUtils::writablePath() {
    if (writable_override) return *writable_override;
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
        return std::filesystem::path(xdg) / "tangloom";
    return homeFolder() / ".local" / "share" / "tangloom";
}

}  // namespace engine
