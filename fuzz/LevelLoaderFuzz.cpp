// Feeds arbitrary bytes to the level loader as the level file, then reads every list of the
// levels it accepted, as the board would.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/LevelData.h"

namespace {

// One in-memory file per process, rewritten per input: the loader takes a path, and a memfd
// has one without touching the disk.
const std::string& levelFile() {
    static const std::string path = [] {
        const int fd = ::memfd_create("level_data.plist", MFD_CLOEXEC);
        return "/proc/self/fd/" + std::to_string(fd);
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = levelFile();
    const int fd = std::stoi(path.substr(path.rfind('/') + 1));
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        return 0;
    // The seeds hold two normal levels and one of each other mode.
    if (!LevelData::initData(path, {2, 1, 1})) return 0;
    for (int mode = 1; mode <= 3; ++mode) {
        for (int level = 0; level <= 3; ++level) {
            LevelData::checkLevel(mode, level);
            LevelData::getInitLine(mode, level);
            LevelData::getGoalLine(mode, level);
            LevelData::getTips(mode, level, 1);
            LevelData::getTips(mode, level, 2);
        }
    }
    LevelData::getInitLine2(1);
    return 0;
}
