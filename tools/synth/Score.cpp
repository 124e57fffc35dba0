/*
 * Renders a score in two stages: the whole file is parsed into instruments, parts, sections and a
 * form, then each part is walked through the form into its own mono buffer and panned into a
 * stereo mix. A running bar index places the sections in time. Looping pieces fold their tail back
 * and get circular reverb, others get plain reverb and a fade, and loudness is set last because
 * those steps change the level.
 */
#include "Score.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "Params.h"
#include "Reverb.h"
#include "Voice.h"

namespace {

[[noreturn]] void fail(const std::string& where, const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", where.c_str(), what.c_str());
    std::exit(1);
}

struct Note {
    int midi;      // -1 for a rest
    double beats;  // length
};

// The number of chords is the section's length in bars, for melody parts too. Chord entries may
// exceed 11, since intervals are added to the root without wrapping.
struct Section {
    std::vector<std::vector<int>> chords;               // per bar: pitch classes, root first
    std::map<std::string, std::vector<Note>> melodies;  // part -> notes
    std::set<std::string> muted;                        // silent parts
};

struct Part {
    std::string name;  // as the score names it
    Params params;     // the part line, instrument parameters inherited
};

// F#m7 splits into F# and m7: F#4 is 66, 66 % 12 is 6, and the intervals 0, 3, 7, 10 give 6, 9,
// 13, 16.
std::vector<int> parseChord(const std::string& sym, const std::string& where) {
    // noteNumber needs an octave, so a 4 is appended and its effect removed by the % 12 below. For
    // a one-letter symbol sym[1] is the terminating null, which matches neither accidental.
    const int root = noteNumber(sym.substr(0, sym[1] == '#' || sym[1] == 'b' ? 2 : 1) + "4");
    if (root < 0) fail(where, "bad chord " + sym);
    const std::string q = sym.substr(sym.size() > 1 && (sym[1] == '#' || sym[1] == 'b') ? 2 : 1);
    static const std::map<std::string, std::vector<int>> kinds = {
        {"", {0, 4, 7}},           {"m", {0, 3, 7}},           {"7", {0, 4, 7, 10}},
        {"maj7", {0, 4, 7, 11}},   {"m7", {0, 3, 7, 10}},      {"6", {0, 4, 7, 9}},
        {"m6", {0, 3, 7, 9}},      {"sus2", {0, 2, 7}},        {"sus4", {0, 5, 7}},
        {"7sus4", {0, 5, 7, 10}},  {"add9", {0, 4, 7, 14}},    {"maj9", {0, 4, 7, 11, 14}},
        {"m9", {0, 3, 7, 10, 14}}, {"6add9", {0, 4, 7, 9, 14}}};
    const auto it = kinds.find(q);
    if (it == kinds.end()) fail(where, "unknown chord kind " + sym);
    std::vector<int> out;
    for (int i : it->second) out.push_back(root % 12 + i);
    return out;
}

// A small deterministic wobble of timing and strength, so repeated patterns breathe.
double wobble(unsigned& seed) {
    // A linear congruential step that relies on unsigned wrap-around. The low 9 bits are skipped
    // because they repeat quickly in such a generator. The result lies within -0.5 to 0.5.
    seed = seed * 1664525u + 1013904223u;
    return ((seed >> 9) & 0xFFFF) / 65535.0 - 0.5;
}

}  // namespace

Audio renderScore(const std::string& file) {
    std::ifstream in(file);
    if (!in) fail(file, "cannot read");
    // Without a slash, rfind + 1 wraps to 0 and dir is empty, so instrument files are looked up in
    // the working directory.
    const std::string dir = file.substr(0, file.rfind('/') + 1);
    std::map<std::string, Params> instruments;
    std::vector<Part> parts;
    std::map<std::string, Section> sections;
    std::vector<std::string> form;
    Params reverb, level;
    double tempo = 80, fade = 0;
    int beats = 4;
    bool loop = false;
    Section* open = nullptr;
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        const std::string where = file + ":" + std::to_string(lineNo);
        std::istringstream ls(line);
        std::string word;
        if (!(ls >> word) || word[0] == '#') continue;
        std::string rest;
        std::getline(ls, rest);
        std::istringstream rs(rest);
        if (word == "instruments") {
            std::string name;
            rs >> name;
            std::ifstream inst(dir + name);
            if (!inst) fail(where, "cannot read " + dir + name);
            int n = 0;
            for (std::string l; std::getline(inst, l);) {
                ++n;
                std::istringstream is(l);
                std::string iname, irest;
                if (!(is >> iname) || iname[0] == '#') continue;
                std::getline(is, irest);
                instruments[iname] = Params(irest, dir + name + ":" + std::to_string(n));
            }
        } else if (word == "tempo") {
            rs >> tempo;
        } else if (word == "beats") {
            rs >> beats;
        } else if (word == "loop") {
            int v = 0;
            rs >> v;
            loop = v != 0;
        } else if (word == "fade") {
            rs >> fade;
        } else if (word == "reverb") {
            reverb = Params(rest, where);
        } else if (word == "level") {
            level = Params(rest, where);
        } else if (word == "part") {
            Part p;
            rs >> p.name;
            p.params = Params(rest, where);
            // The lookup happens now, so the instruments statement must come before the parts that
            // use it.
            const auto it = instruments.find(p.params.text("instrument", ""));
            if (it == instruments.end()) fail(where, "unknown instrument for part " + p.name);
            p.params.inherit(it->second);
            parts.push_back(p);
        } else if (word == "section") {
            std::string name;
            rs >> name;
            // Opening a name again continues the existing section, so its chords and notes are
            // appended.
            open = &sections[name];
        } else if (word == "end") {
            open = nullptr;
        } else if (word == "chords" || word == "melody" || word == "mute") {
            if (!open) fail(where, word + " outside a section");
            if (word == "chords") {
                for (std::string c; rs >> c;) open->chords.push_back(parseChord(c, where));
            } else if (word == "mute") {
                for (std::string p; rs >> p;) open->muted.insert(p);
            } else {
                std::string part;
                rs >> part;
                std::vector<Note>& notes = open->melodies[part];
                double barBeats = 0;
                for (std::string n; rs >> n;) {
                    if (n == "|") {
                        // The check uses the beats value read so far, so beats must precede the
                        // melodies. A '|' with nothing before it passes, which allows the opening
                        // one; the tolerance absorbs rounding in the summed lengths.
                        if (barBeats != 0 && std::fabs(barBeats - beats) > 1e-6) {
                            fail(where, "a bar of " + part + " has " + std::to_string(barBeats) +
                                            " beats");
                        }
                        barBeats = 0;
                        continue;
                    }
                    const auto colon = n.find(':');
                    if (colon == std::string::npos) fail(where, "note without length: " + n);
                    const std::string name = n.substr(0, colon);
                    const double len = std::atof(n.c_str() + colon + 1);
                    const int midi = name == "r" ? -1 : noteNumber(name);
                    if (name != "r" && midi < 0) fail(where, "bad note " + n);
                    notes.push_back({midi, len});
                    barBeats += len;
                }
            }
        } else if (word == "form") {
            for (std::string s; rs >> s;) form.push_back(s);
        } else {
            fail(where, "unknown statement " + word);
        }
    }
    // Worked out after parsing, so tempo may stand anywhere in the file. At 80 BPM and 4 beats,
    // beat is 0.75 s and bar is 3 s.
    const double beat = 60.0 / tempo, bar = beat * beats;
    int totalBars = 0;
    for (const std::string& s : form) {
        if (!sections.count(s)) fail(file, "form names unknown section " + s);
        totalBars += static_cast<int>(sections[s].chords.size());
    }
    const double length = totalBars * bar;
    const size_t frames = static_cast<size_t>(length * kSampleRate);

    Audio out;
    out.channels = 2;
    // Eight extra seconds leave room for notes that ring past the end; the mix below drops
    // anything later.
    out.data.assign(frames * 2 + static_cast<size_t>(8 * kSampleRate) * 2, 0.0f);
    // One generator serves all parts in turn, so adding a note or a part can change the wobble of
    // those rendered after it.
    unsigned seed = 12345;
    for (const Part& part : parts) {
        const Params& p = part.params;
        const std::string style = p.text("style", "chord");
        std::vector<float> mono;
        int barIndex = 0;
        for (const std::string& sname : form) {
            const Section& sec = sections[sname];
            const bool muted = sec.muted.count(part.name) != 0;
            if (style == "melody" && !muted) {
                const auto it = sec.melodies.find(part.name);
                // barIndex still holds the section's first bar here, because the chord loop below
                // has not advanced it yet.
                double t = barIndex * bar;
                if (it != sec.melodies.end()) {
                    for (const Note& n : it->second) {
                        if (n.midi >= 0) {
                            const double f = 440.0 * std::pow(2.0, (n.midi - 69) / 12.0);
                            renderNote(p, f, t + wobble(seed) * 0.012,
                                       n.beats * beat * p.num("legato", 0.9),
                                       1.0 + wobble(seed) * 0.15, mono);
                        }
                        // t moves by the written length, so the wobble does not accumulate. A rest
                        // does nothing but pass through here.
                        t += n.beats * beat;
                    }
                }
            }
            // Muted and melody parts go through this loop too, since it is what moves barIndex on
            // to the next section.
            for (size_t b = 0; b < sec.chords.size(); ++b, ++barIndex) {
                if (muted || style == "melody") continue;
                const std::vector<int>& chord = sec.chords[b];
                const double t0 = barIndex * bar;
                if (style == "chord") {
                    const int centre = noteNumber(p.text("centre", "C4"));
                    for (int pc : chord) {
                        // Puts each tone in the twelve semitones from centre - 6 to centre + 5;
                        // adding 24 keeps the left operand of % positive. For C4 (60) the range is
                        // 54 to 65, so C, E, G become 60, 64, 55.
                        int m = centre - 6 + ((pc % 12) - (centre - 6) % 12 + 24) % 12;
                        const double f = 440.0 * std::pow(2.0, (m - 69) / 12.0);
                        renderNote(p, f, t0, p.num("len", beats) * beat, 1.0, mono);
                    }
                } else if (style == "arp" || style == "bass" || style == "pulse") {
                    std::stringstream ps(p.text("pattern", "0"));
                    int step = 0;
                    for (std::string e; std::getline(ps, e, ',');) {
                        int tone = 0;
                        double at = step * p.num("step", 0.5), len = p.num("len", 0.5);
                        if (style == "bass") {
                            const auto a = e.find('@'), l = e.find('~');
                            tone = std::atoi(e.c_str());
                            if (a != std::string::npos) at = std::atof(e.c_str() + a + 1);
                            if (l != std::string::npos) len = std::atof(e.c_str() + l + 1);
                        } else if (style == "pulse") {
                            at = std::atof(e.c_str());
                        } else {
                            tone = std::atoi(e.c_str());
                        }
                        ++step;
                        const int n = static_cast<int>(chord.size());
                        const int base =
                            12 * (static_cast<int>(p.num("octave", 4)) + 1) + chord[0] % 12;
                        // Tones past the end of the chord continue an octave higher. Am7 in octave
                        // 4 has base 69, so tone 5 picks chord[1], 3 semitones up, plus 12, which
                        // gives 84.
                        const int m = base + chord[tone % n] - chord[0] + 12 * (tone / n);
                        const double f = style == "pulse" ? p.num("freq", 6000)
                                                          : 440.0 * std::pow(2.0, (m - 69) / 12.0);
                        renderNote(p, f, t0 + at * beat + wobble(seed) * 0.01, len * beat,
                                   1.0 + wobble(seed) * 0.2, mono);
                    }
                } else {
                    fail(file, "part " + part.name + " has unknown style " + style);
                }
            }
        }
        // Equal-power panning from -1 (left) to 1 (right): the centre gives both sides about
        // 0.707, so the summed power stays constant. At this point gain only switches the part on
        // or off.
        const double pan = p.num("pan", 0), g = p.num("gain", 1.0) > 0 ? 1.0 : 0.0;
        const float left = static_cast<float>(std::cos((pan + 1) * M_PI / 4) * g);
        const float right = static_cast<float>(std::sin((pan + 1) * M_PI / 4) * g);
        const size_t n = std::min(mono.size(), out.frames());
        for (size_t i = 0; i < n; ++i) {
            out.data[2 * i] += mono[i] * left;
            out.data[2 * i + 1] += mono[i] * right;
        }
    }
    if (loop) {
        // Fold everything that rings past the end back onto the beginning.
        for (size_t i = frames * 2; i < out.data.size(); ++i)
            out.data[i - frames * 2] += out.data[i];
        // The fold has to come before this cut, and the reverb after it, so that the circular pass
        // sees exactly one loop length.
        out.data.resize(frames * 2);
        addReverb(out, reverb.num("wet", 0.25), reverb.num("size", 0.6), true);
    } else {
        const size_t tail = static_cast<size_t>(fade * kSampleRate);
        out.data.resize((frames + tail) * 2);
        // Applied before the fade so that the fade also takes the reverb down. wet defaults to
        // 0.25, so a score without a reverb line still gets some.
        addReverb(out, reverb.num("wet", 0.25), reverb.num("size", 0.6), false);
        // The fade spans the last bar and the tail.
        const size_t fadeStart = frames > static_cast<size_t>(bar * kSampleRate)
                                     ? frames - static_cast<size_t>(bar * kSampleRate)
                                     : 0;
        const size_t total = out.frames();
        for (size_t i = fadeStart; i < total; ++i) {
            // x runs from 0 towards 1 and the gain is squared: with 3 s bars and fade 3 the fade
            // lasts 6 s, and halfway through the gain is 0.25.
            const double x = double(i - fadeStart) / double(total - fadeStart);
            const float k = static_cast<float>(std::pow(1 - x, 2.0));
            out.data[2 * i] *= k;
            out.data[2 * i + 1] *= k;
        }
    }
    normalise(out, level.num("rms", -16), level.num("peak", -1), file.substr(file.rfind('/') + 1));
    return out;
}
