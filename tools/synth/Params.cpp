/*
 * Stores the key=value words of a line as raw text and converts them only when a caller asks, so a
 * malformed number is reported on use, not on parsing. num() also accepts note names, by way of
 * noteFrequency and noteNumber.
 */
#include "Params.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

Params::Params(std::string_view words, std::string where) : where_(std::move(where)) {
    std::istringstream in{std::string(words)};
    for (std::string w; in >> w;) {
        const auto eq = w.find('=');
        if (eq != std::string::npos) values_[w.substr(0, eq)] = w.substr(eq + 1);
    }
}

double Params::num(const std::string& key, double fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    char* end = nullptr;
    const double v = std::strtod(it->second.c_str(), &end);
    // strtod consumed nothing, so the value may be a note name: freq=A4 yields 440.
    if (end == it->second.c_str()) {
        const double f = noteFrequency(it->second);
        if (f > 0) return f;
        std::fprintf(stderr, "%s: %s=%s is not a number\n", where_.c_str(), key.c_str(),
                     it->second.c_str());
        std::exit(1);
    }
    return v;
}

std::string Params::text(const std::string& key, const std::string& fallback) const {
    const auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void Params::inherit(const Params& base) {
    // emplace leaves existing keys alone, which gives this line's own values priority over the
    // base.
    for (const auto& [k, v] : base.values_) values_.emplace(k, v);
}

int noteNumber(std::string_view name) {
    if (name.size() < 2) return -1;
    static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char c = name[0];
    if (c < 'A' || c > 'G') return -1;
    int n = steps[c - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++n;
        ++i;
    } else if (name[i] == 'b') {
        --n;
        ++i;
    }
    // For a bare "A#" i is already past the end here, hence the size test first.
    if (i >= name.size() || name[i] < '0' || name[i] > '8') return -1;
    // A4 gives 12 * 5 + 9 = 69, and Bb3 gives 12 * 4 + 10 = 58.
    return 12 * (name[i] - '0' + 1) + n;
}

double noteFrequency(std::string_view name) {
    const int n = noteNumber(name);
    return n < 0 ? -1 : 440.0 * std::pow(2.0, (n - 69) / 12.0);
}
