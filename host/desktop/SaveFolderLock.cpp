#include "host/desktop/SaveFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/FileUtils.h"

SaveFolderLock::~SaveFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the lock
}

namespace {

// The lock file as a regular file, opened without following a link and without waiting on a
// FIFO. Anything else at the name (a link, a FIFO, a folder) is not a lock any game holds, so it
// is cleared and a file made in its place; a regular file is never removed, as another game may
// hold its lock. -1 with `why` when the name cannot be had.
int openLockFile(const std::filesystem::path& file, std::string& why) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd =
            ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        const int error = errno;
        struct stat info {};
        if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) return fd;
        if (fd >= 0) ::close(fd);
        // ELOOP: a link; EISDIR: a folder; ENXIO: a socket. Anything else is the folder's fault.
        if (fd < 0 && error != ELOOP && error != EISDIR && error != ENXIO) {
            why = "cannot create \"" + file.string() + "\": " + std::strerror(error);
            return -1;
        }
        if (!engine::FileUtils::clearName(file, &why)) return -1;
    }
    why = "cannot create \"" + file.string() + "\": something keeps standing in its place";
    return -1;
}

}  // namespace

SaveFolderLock::Result SaveFolderLock::acquire(const std::filesystem::path& folder,
                                               std::string& why) {
    if (fd_ >= 0) return Result::Owned;
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    if (code) {
        why = "cannot create \"" + folder.string() + "\": " + code.message();
        return Result::Unwritable;
    }
    const std::filesystem::path file = folder / kFileName;
    int fd = -1;
    int lockError = 0;  // why flock refused, 0 once the lock is held
    for (int attempt = 0; attempt < 3 && fd < 0; ++attempt) {
        fd = openLockFile(file, why);
        if (fd < 0) return Result::Unwritable;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            lockError = errno;
            break;
        }
        // Another game starting at the same moment may have cleared something from the name
        // and put its own file there: the lock counts only on the file the name now holds.
        struct stat held = {};
        struct stat named = {};
        if (::fstat(fd, &held) != 0 || ::lstat(file.c_str(), &named) != 0 ||
            held.st_dev != named.st_dev || held.st_ino != named.st_ino) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0) {
        why = "cannot lock \"" + file.string() + "\": it keeps being replaced";
        return Result::Unwritable;
    }
    if (lockError != 0) {
        const int error = lockError;
        char owner[32] = {};
        const ssize_t n = ::pread(fd, owner, sizeof owner - 1, 0);
        ::close(fd);
        if (error != EWOULDBLOCK) {
            why = "cannot lock \"" + file.string() + "\": " + std::strerror(error);
            return Result::Unwritable;
        }
        const std::string pid = n > 0 ? std::string(owner, static_cast<std::size_t>(n)) : "";
        why = "the save folder \"" + folder.string() + "\" is in use by another Tangloom" +
              (pid.empty() ? std::string() : " (process " + pid + ")") +
              "; quit that one first, or give this one its own --save-dir";
        return Result::InUse;
    }
    // The owner's id, for the message another instance prints. Only that message needs it: a
    // folder where it cannot be written (a full disk, a file-size limit) is still owned, and the
    // store reports its own writes.
    const std::string pid = std::to_string(::getpid());
    [[maybe_unused]] const bool named =
        ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) > 0;
    fd_ = fd;
    return Result::Owned;
}
