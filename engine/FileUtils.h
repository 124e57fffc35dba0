#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where the game's files live: the read-only asset tree and the writable per-user data folder.
// Asset names come from data files (level file, sprite sheets), so they are checked before use: a
// name may only reach below the asset root.
class FileUtils {
public:
    // The asset root; relative asset names are resolved below it. Defaults to "assets".
    static void setAssetRoot(std::filesystem::path root);
    static const std::filesystem::path& assetRoot();

    // The full path of an asset name, or nothing when the name is unsafe (empty, absolute, a ".."
    // component, a NUL byte); `error` then says why, naming the asset.
    static std::optional<std::filesystem::path> resolveAsset(std::string_view name,
                                                             std::string* error = nullptr);

    // True when the asset name is safe and names an existing regular file.
    static bool fileExists(std::string_view name);

    // Files are only read when they are regular files of at most this size: a FIFO, a device or
    // a link to one would otherwise block the reader or fill the memory.
    static constexpr std::uintmax_t kMaxReadBytes = std::uintmax_t{1} << 30;

    // The whole file as bytes or text; on failure nothing, with `error` naming the file and the
    // reason. Anything but a regular file of at most kMaxReadBytes is refused without blocking.
    static std::optional<std::vector<std::uint8_t>> readBytes(const std::filesystem::path& file,
                                                              std::string* error = nullptr);
    static std::optional<std::string> readString(const std::filesystem::path& file,
                                                 std::string* error = nullptr);
    // The same with a limit of the caller's; `absent` tells a missing file from any other
    // failure.
    static std::optional<std::string> readString(const std::filesystem::path& file,
                                                 std::uintmax_t maxBytes, std::string* error,
                                                 bool* absent = nullptr);

    // The same for an asset name, resolved below the asset root first.
    static std::optional<std::string> readAssetString(std::string_view name,
                                                      std::string* error = nullptr);
    static std::optional<std::vector<std::uint8_t>> readAssetBytes(std::string_view name,
                                                                   std::string* error = nullptr);

    // Clears the name `path` for a file of the game's own: a link is removed (never what it
    // points to), as is a FIFO, a leftover file or an empty folder; a folder with contents is
    // moved aside to `path` + ".aside", so nothing in it is lost. True when the name is free;
    // else `error` says what stands in the way.
    static bool clearName(const std::filesystem::path& path, std::string* error = nullptr);

    // The writable per-user data folder: the override if one is set, else
    // $XDG_DATA_HOME/tangloom (when absolute), else ~/.local/share/tangloom. The folder is not
    // created here; writers create it when they first write.
    static void setWritablePath(std::filesystem::path folder);
    static std::filesystem::path writablePath();
    // Drops the override so that the environment decides again.
    static void clearWritablePath();
};

}  // namespace engine
