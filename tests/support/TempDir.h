#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace testsupport {

// A scratch folder of this test process alone. ctest runs the cases of one executable in
// parallel processes, and other builds may test on the same machine at the same time, so
// fixed names under /tmp would race.
inline std::filesystem::path tempDir() {
    const auto dir =
        std::filesystem::temp_directory_path() / ("tangloom-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace testsupport
