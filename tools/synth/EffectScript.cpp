/*
 * Turns a line-based effect source into finished mono audio. Layer lines are rendered into one
 * shared buffer as they are read, while reverb and level settings are only stored and take effect
 * after the last line, so their position in the file does not matter. The end is then trimmed and
 * faded before the loudness is set.
 */
#include "EffectScript.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "Params.h"
#include "Reverb.h"
#include "Voice.h"

Audio renderEffect(const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "tl_synth: cannot read %s\n", file.c_str());
        std::exit(1);
    }
    std::vector<float> mono;
    Params reverb, level;
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        std::istringstream ls(line);
        std::string word;
        if (!(ls >> word) || word[0] == '#') continue;
        std::string rest;
        std::getline(ls, rest);
        const Params p(rest, file + ":" + std::to_string(lineNo));
        if (word == "layer") {
            std::vector<std::string> notes;
            std::stringstream ns(p.text("notes", ""));
            for (std::string n; std::getline(ns, n, ',');) notes.push_back(n);
            if (notes.empty()) {
                renderNote(p, p.num("freq", 440), p.num("at", 0), p.num("hold", 0),
                           p.num("velocity", 1), mono);
            }
            for (size_t i = 0; i < notes.size(); ++i) {
                const double f = noteFrequency(notes[i]);
                if (f <= 0) {
                    std::fprintf(stderr, "%s: %s is not a note\n", p.where().c_str(),
                                 notes[i].c_str());
                    std::exit(1);
                }
                Params q = p;
                // With step=0.08 and fall=0.5, the third note (i = 2) starts 0.16 s after `at`
                // with a quarter of the velocity.
                renderNote(q, f, p.num("at", 0) + i * p.num("step", 0.08), p.num("hold", 0),
                           p.num("velocity", 1) * std::pow(p.num("fall", 1.0), double(i)), mono);
            }
        } else if (word == "reverb") {
            // A repeated line replaces the earlier settings completely instead of merging with
            // them.
            reverb = p;
        } else if (word == "level") {
            level = p;
        } else {
            std::fprintf(stderr, "%s:%d: unknown line '%s'\n", file.c_str(), lineNo, word.c_str());
            std::exit(1);
        }
    }
    Audio a;
    a.channels = 1;
    // Room for the reverb to ring out.
    mono.resize(mono.size() +
                static_cast<size_t>(reverb.num("wet", 0) > 0 ? 0.4 * kSampleRate : 0));
    a.data = std::move(mono);
    if (reverb.num("wet", 0) > 0)
        addReverb(a, reverb.num("wet", 0), reverb.num("size", 0.4), false);
    // Cut the inaudible tail and end on a short fade, so the file is as short as it sounds.
    double peak = 0;
    for (float s : a.data) peak = std::max(peak, double(std::fabs(s)));
    // The threshold is relative, about 46 dB below the peak, so a quiet effect is not cut shorter
    // than a loud one. A silent buffer has peak 0 and keeps its length, because the comparison is
    // strict.
    size_t end = a.data.size();
    while (end > 0 && std::fabs(a.data[end - 1]) < peak * 0.005) --end;
    a.data.resize(end);
    const size_t fade = std::min<size_t>(end, kSampleRate / 100);
    for (size_t i = 0; i < fade; ++i) a.data[end - fade + i] *= float(1.0 - double(i) / fade);
    normalise(a, level.num("rms", -18), level.num("peak", -3), file.substr(file.rfind('/') + 1));
    return a;
}
