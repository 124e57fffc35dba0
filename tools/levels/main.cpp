// The level tools: check the level file, describe it, or build it from the curated figures.
//   levels verify FILE
//   levels stats FILE
//   levels generate [--seed N] [--out FILE]

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "core/PullRules.h"
#include "tools/levels/Generator.h"
#include "tools/levels/GridEdges.h"
#include "tools/levels/LevelFile.h"
#include "tools/levels/Stats.h"
#include "tools/levels/Verifier.h"

namespace {

// Returns 2, so a caller can tell a malformed command line from the 1 that failed checks and file
// errors give.
int usage() {
    std::cerr << "usage: levels verify FILE\n"
                 "       levels stats FILE\n"
                 "       levels generate [--seed N] [--out FILE]\n";
    return 2;
}

// Serves both commands: stats changes only what is printed, while the checks and the exit status
// stay the same.
int verify(const levels::GridEdges& edges, const std::string& path, bool stats) {
    levels::LevelSet set;
    std::string error;
    if (!levels::readLevelFile(path, set, error)) {
        std::cerr << "levels: " << error << "\n";
        // An unreadable file still ends standard output with a line in the summary's form, so a
        // reader of the last line needs no special case.
        std::cout << "levels: 0 checked, 0 valid, 0 failing\n";
        return 1;
    }
    const levels::Verifier verifier(edges);
    const levels::VerifyReport report = verifier.verify(set);
    for (const levels::LevelReport& r : report.levels) {
        const std::string name =
            std::string(levels::modeName(r.mode)) + " level " + std::to_string(r.number);
        for (const std::string& f : r.faults) std::cout << name << ": FAIL: " << f << "\n";
        if (!stats) continue;
        for (const std::string& n : r.notes) std::cout << name << ": note: " << n << "\n";
    }
    for (const levels::LevelReport& r : report.levels) {
        // Without stats the notes were skipped above, so a search that ran out of budget is
        // reported here. back() needs at least one note and takes the last as the one about giving
        // up.
        if (r.solverGaveUp && !stats) {
            std::cout << levels::modeName(r.mode) << " level " << r.number
                      << ": note: " << r.notes.back() << "\n";
        }
    }
    for (const levels::LevelReport& r : report.levels) {
        // -1 means no alternative figure was reached, so 0 would still be printed.
        if (r.altMoves >= 0) {
            std::cout << levels::modeName(r.mode) << " level " << r.number
                      << ": the alternative figure is reachable in " << r.altMoves << " moves\n";
        }
    }
    for (const std::string& f : report.fileFaults) std::cout << "FAIL: " << f << "\n";
    if (stats) {
        levels::printStats(report, std::cout);
    } else {
        levels::printHistograms(report, std::cout);
    }
    std::cout << report.summary() << "\n";
    // A fault of the file as a whole gives 1 even when every level is valid.
    return report.ok() ? 0 : 1;
}

int generate(const levels::GridEdges& edges, int argc, char** argv) {
    levels::GeneratorOptions options;
    std::string out;
    // Starts after the program name and the command.
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option given last, without its value, fails this test and ends in the usage text.
        if (arg == "--seed" && i + 1 < argc) {
            char* end = nullptr;
            options.seed = std::strtoull(argv[++i], &end, 10);
            // strtoull stops at the first character it cannot use: "12x" leaves end at 'x' and is
            // refused, "12" leaves it at the terminator.
            if (end == nullptr || *end != '\0') return usage();
        } else if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            return usage();
        }
    }
    const levels::Generator generator(edges);
    // Messages go to standard error because standard output may carry the level text, which can
    // then be redirected to a file.
    const levels::LevelSet set = generator.generate(options, &std::cerr);
    if (out.empty()) {
        std::cout << levels::levelFileText(set);
        return 0;
    }
    std::string error;
    if (!levels::writeLevelFile(out, set, error)) {
        std::cerr << "levels: " << error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string_view command = argv[1];
    const PullRules rules;
    // Verifier keeps a reference to the edges, so they live here, beyond any command that uses
    // them.
    const levels::GridEdges edges(rules);
    if ((command == "verify" || command == "stats") && argc == 3) {
        return verify(edges, argv[2], command == "stats");
    }
    if (command == "generate") return generate(edges, argc, argv);
    return usage();
}
