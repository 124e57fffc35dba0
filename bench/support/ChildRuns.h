#pragma once

// Benchmarks whose figures would be flattered by a warm process (caches, loaded libraries,
// a first launch that is not the first) measure in fresh child processes of their own
// program: the child prints "name value" lines, the parent runs it several times and takes
// the medians.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace benchsupport {

// Runs this program again with `args` and adds each "name value" line it prints to `out`;
// false when it could not be started or failed.
inline bool runChild(const std::vector<std::string>& args, std::map<std::string, double>& out) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::string self = "/proc/self/exe";
    std::vector<char*> argv{self.data()};
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return false;
    }
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        const std::size_t space = line.find(' ');
        if (space != std::string::npos) {
            out[line.substr(0, space)] = std::atof(line.c_str() + space + 1);
        }
    }
    return true;
}

// The figures of `runs` children, by name, in run order.
inline bool runChildren(int runs, const std::vector<std::string>& args,
                        std::map<std::string, std::vector<double>>& figures) {
    for (int run = 0; run < runs; ++run) {
        std::map<std::string, double> one;
        if (!runChild(args, one)) return false;
        for (const auto& [name, value] : one) figures[name].push_back(value);
    }
    return true;
}

inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace benchsupport
