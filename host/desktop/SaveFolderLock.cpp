#include "host/desktop/SaveFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

SaveFolderLock::~SaveFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the lock
}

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
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = "cannot create \"" + file.string() + "\": " + std::strerror(errno);
        return Result::Unwritable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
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
    // The owner's id, for the message another instance prints.
    const std::string pid = std::to_string(::getpid());
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        why = "cannot write \"" + file.string() + "\": " + std::strerror(errno);
        ::close(fd);
        return Result::Unwritable;
    }
    fd_ = fd;
    return Result::Owned;
}
