/*
 * Turns asset names and paths into file contents and works out where per-user data belongs. Asset
 * reads go first through resolveAsset, which checks the name purely as text, and then through
 * readWhole, the one template behind the byte and string readers. Failures come back as an empty
 * optional or false, with the reason put in the caller's error string if there is one. The asset
 * root and the writable override are plain globals without a lock, so they must be set before
 * other threads read them.
 */
#include "engine/FileUtils.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

// The platform layer's file roots: set once by the host at start-up, read everywhere after.
std::filesystem::path asset_root = "assets";
std::optional<std::filesystem::path> writable_override;

// Callers may pass null when they don't need the reason. The string is left untouched on success,
// so success must be judged by the return value, not by an empty message.
void setError(std::string* error, std::string message) {
    if (error != nullptr) *error = std::move(message);
}

std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// A relative HOME is passed over like a missing one. The current folder is the last resort, when
// the password database has no entry either.
std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
    // Services started without a login shell may lack HOME; the password database still knows.
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return std::filesystem::current_path();
}

// Closes a descriptor on every way out of a read.
struct ReadDescriptor {
    int fd = -1;  // the open descriptor, or -1
    ~ReadDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// Container needs resize() and data() over one-byte elements, as std::string and a vector of bytes
// have.
template <class Container>
std::optional<Container> readWhole(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                   std::string* error, bool* absent = nullptr) {
    // Cleared first, so it ends up true only when open itself fails with ENOENT or ENOTDIR. A
    // permission error, a folder or an oversized file leaves it false; a link whose target is gone
    // counts as absent.
    if (absent != nullptr) *absent = false;
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    ReadDescriptor in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (in.fd < 0) {
        // A path through a plain file cannot exist any more than a missing one.
        if (absent != nullptr) *absent = errno == ENOENT || errno == ENOTDIR;
        setError(error, inQuotes(file.string()) + ": cannot open: " + std::strerror(errno));
        return std::nullopt;
    }
    struct stat info {};
    // Inspects the open descriptor rather than the path, so the checks hold for the very file that
    // is read, even if the name is replaced meanwhile.
    if (::fstat(in.fd, &info) != 0) {
        setError(error, inQuotes(file.string()) + ": cannot inspect: " + std::strerror(errno));
        return std::nullopt;
    }
    if (S_ISDIR(info.st_mode)) {
        setError(error, inQuotes(file.string()) + ": is a folder, not a file");
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        setError(error, inQuotes(file.string()) + ": is not a regular file");
        return std::nullopt;
    }
    const auto tooLarge = [&] {
        setError(error, inQuotes(file.string()) + ": is larger than " + std::to_string(maxBytes) +
                            " bytes");
        return std::nullopt;
    };
    // An early refusal before any memory is taken. The reported size is otherwise only a first
    // guess for the buffer.
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return tooLarge();
    Container data;
    data.resize(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    // The file may grow while it is read; it is read to its end, within the limit.
    for (;;) {
        // A full buffer doesn't prove the end of the file. With a 10-byte file and a limit of 100,
        // the buffer grows from 10 to min(100, 4116) = 100 and the next read returns 0. At the
        // limit there is no room to grow, so a one-byte probe tells a file of exactly maxBytes
        // from a larger one.
        if (filled == data.size()) {
            if (data.size() >= maxBytes) {
                char probe = 0;
                const ssize_t more = ::read(in.fd, &probe, 1);
                if (more > 0) return tooLarge();
                if (more == 0) break;
                if (errno == EINTR) continue;
                setError(error, inQuotes(file.string()) + ": read error: " + std::strerror(errno));
                return std::nullopt;
            }
            data.resize(std::min<std::uintmax_t>(maxBytes, data.size() * 2 + 4096));
        }
        const ssize_t n = ::read(in.fd, data.data() + filled, data.size() - filled);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            setError(error, inQuotes(file.string()) + ": read error: " + std::strerror(errno));
            return std::nullopt;
        }
        filled += static_cast<std::size_t>(n);
    }
    // Drops the part of the buffer that was grown but never filled.
    data.resize(filled);
    return data;
}

}  // namespace

bool FileUtils::clearName(const std::filesystem::path& path, std::string* error) {
    struct stat info {};
    // lstat looks at a link itself, so a link to a folder takes the unlink branch below and its
    // target stays untouched.
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return true;
        setError(error, inQuotes(path.string()) + ": cannot inspect: " + std::strerror(errno));
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
        setError(error, inQuotes(path.string()) + ": cannot remove: " + std::strerror(errno));
        return false;
    }
    // rmdir succeeds only on an empty folder, so contents are never deleted here. The rename in
    // turn fails if the aside name already holds a folder with contents, which keeps what was
    // moved there earlier.
    if (::rmdir(path.c_str()) == 0 || errno == ENOENT) return true;
    const std::filesystem::path aside(path.string() + ".aside");
    if (::rename(path.c_str(), aside.c_str()) == 0) return true;
    setError(error, inQuotes(path.string()) + ": a folder is in the way and cannot be moved to " +
                        inQuotes(aside.string()) + ": " + std::strerror(errno));
    return false;
}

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
    // The system calls take C strings and would stop at the NUL, opening another name than the one
    // checked.
    if (name.find('\0') != std::string_view::npos) {
        setError(error, "asset name " + inQuotes(std::string(name.substr(0, name.find('\0')))) +
                            " holds a NUL byte");
        return std::nullopt;
    }
    const std::filesystem::path relative(name);
    // Joining an absolute path with operator/ would discard the asset root altogether.
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) {
        setError(error, "asset name " + inQuotes(name) + " is absolute; asset names are relative");
        return std::nullopt;
    }
    // Any ".." is refused, even one that would come back below the root ("a/../b"): asset names
    // are written by our own tools, so a ".." is a sign of a hand-edited or hostile file.
    for (const auto& part : relative) {
        // Whole components are compared, so a name such as "a..b" passes.
        if (part == "..") {
            setError(error, "asset name " + inQuotes(name) + " leaves the asset folder (\"..\")");
            return std::nullopt;
        }
    }
    // With ".." already refused, normalising only tidies: "a/./b.png" under "assets" becomes
    // "assets/a/b.png". The file need not exist.
    return asset_root / relative.lexically_normal();
}

bool FileUtils::fileExists(std::string_view name) {
    const auto path = resolveAsset(name);
    std::error_code code;
    // The error_code overload reports a failed lookup as false instead of throwing.
    return path && std::filesystem::is_regular_file(*path, code);
}

std::optional<std::vector<std::uint8_t>> FileUtils::readBytes(const std::filesystem::path& file,
                                                              std::string* error) {
    return readWhole<std::vector<std::uint8_t>>(file, kMaxReadBytes, error);
}

std::optional<std::string> FileUtils::readString(const std::filesystem::path& file,
                                                 std::string* error) {
    return readWhole<std::string>(file, kMaxReadBytes, error);
}

std::optional<std::string> FileUtils::readString(const std::filesystem::path& file,
                                                 std::uintmax_t maxBytes, std::string* error,
                                                 bool* absent) {
    // The caller's limit is used as given; it is not capped by kMaxReadBytes.
    return readWhole<std::string>(file, maxBytes, error, absent);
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
    // Even an empty path counts as an override, since the optional then holds a value.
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
