#pragma once

#include <filesystem>
#include <string>

// One process at a time owns a save folder. Two games on one folder would each write their
// whole state over the other's at every flush, so the second one to start is refused. The lock
// is advisory (flock on "tangloom.lock" in the folder, holding the owner's process id for the
// message): the kernel drops it when the owner exits, however it ends, so no stale lock can
// outlive a crash.
class SaveFolderLock {
public:
    enum class Result {
        Owned,      // this process owns the folder until the lock is destroyed
        InUse,      // another process owns it
        Unwritable  // the folder cannot be created or written
    };

    SaveFolderLock() = default;
    ~SaveFolderLock();
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;

    // Creates the folder if needed and takes the lock; `why` says what stood in the way.
    Result acquire(const std::filesystem::path& folder, std::string& why);
    bool owned() const { return fd_ >= 0; }

    static constexpr const char* kFileName = "tangloom.lock";

private:
    int fd_ = -1;  // the lock file, open while owned
};
