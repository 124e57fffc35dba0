/*
 * Converts SVG files to PNG by running one external process per job from a pool of threads. The
 * workers draw job indices from a shared counter and record failures in a shared flag, which is
 * read once all have been joined.
 */
#include "Rasteriser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cstdio>
#include <thread>

extern char** environ;

namespace {

bool runOne(const RasterJob& job) {
    const std::string tmp = job.png + ".part";
    const char* argv[] = {"rsvg-convert", "--format=png",  "-o",
                          tmp.c_str(),    job.svg.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "rsvg-convert", nullptr, nullptr, const_cast<char**>(argv), environ) !=
        0) {
        std::fprintf(stderr, "tl_pack: cannot start rsvg-convert (package librsvg2-bin)\n");
        return false;
    }
    int status = 0;
    // Waiting for this pid alone keeps a worker from collecting another's child. Death by a signal
    // counts as failure too.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "tl_pack: rsvg-convert failed on %s\n", job.svg.c_str());
        std::remove(tmp.c_str());
        return false;
    }
    // Renamed only when complete, so an interrupted build never leaves a half-written PNG
    // that looks newer than its source.
    return std::rename(tmp.c_str(), job.png.c_str()) == 0;
}

}  // namespace

bool rasterise(const std::vector<RasterJob>& jobs, unsigned parallel) {
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    std::vector<std::thread> workers;
    // A parallel of 0 still gets one worker.
    for (unsigned i = 0; i < std::max(1u, parallel); ++i) {
        workers.emplace_back([&] {
            // The atomic increment hands each index to one worker; a failed job does not stop the
            // remaining ones.
            for (size_t k; (k = next++) < jobs.size();) {
                if (!runOne(jobs[k])) ok = false;
            }
        });
    }
    for (std::thread& t : workers) t.join();
    return ok;
}
