/*
 * Synthesises one note and mixes it into the caller's buffer. renderNote reads the instrument's
 * parameters, builds the envelope, grows the buffer to fit, then runs either the plucked-string
 * loop or the shared loop for the other types. Both shape a raw sample by envelope and gain and
 * add it to what is already there, so overlapping notes sum. Filter and phase state live within
 * one call, so no note disturbs another's.
 */
#include "Voice.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "Wav.h"

namespace {

constexpr double kTau = 6.283185307179586;

// Attack-decay-sustain-release level at time t for a note held `hold` seconds.
struct Envelope {
    double attack, decay, sustain, release, hold;

    // The release scales the level reached at `hold`, so the curve has no jump there. With attack
    // 0.01, decay 0.3 and sustain 0.5, the held level at 0.31 s is 0.5 + 0.5 * e^-1 = 0.68.
    double level(double t) const {
        auto held = [&](double u) {
            if (u < attack) return u / attack;
            return sustain + (1 - sustain) * std::exp(-(u - attack) / decay);
        };
        if (t < hold) return held(t);
        return held(hold) * std::exp(-(t - hold) / release);
    }
    // After five release constants e^-5, about 0.7 % of the released level, is left, so the cut is
    // hardly heard.
    double length() const { return hold + release * 5; }
};

// Chamberlin state-variable filter, stable for the cut-offs used here.
struct Svf {
    double low = 0, band = 0;
    double run(double in, double cutoff, double q, int kind) {
        // The cut-off is capped at 7350 Hz, where f reaches 2 * sin(pi / 6) = 1.
        const double f = 2 * std::sin(M_PI * std::min(cutoff, kSampleRate / 6.0) / kSampleRate);
        const double damp = 1.0 / std::max(q, 0.5);
        low += f * band;
        const double high = in - low - damp * band;
        band += f * high;
        return kind == 0 ? low : kind == 1 ? band : high;
    }
};

}  // namespace

void renderNote(const Params& p, double freq, double start, double hold, double velocity,
                std::vector<float>& out) {
    const std::string type = p.text("type", "sine");
    // The lower bounds here and below keep the divisions by attack, decay, release and glide away
    // from zero.
    const double attack = std::max(p.num("attack", 0.005), 0.0005);
    const double decay = std::max(p.num("decay", 0.3), 0.001), sustain = p.num("sustain", 0.0);
    // A struck note (no sustain) rings through its decay whatever its hold; any note is at
    // least through its attack before it is released.
    const double ring = sustain > 0 ? attack : attack + 5 * decay;
    // With hold 0.1, attack 0.005, decay 0.3 and sustain 0, ring is 1.505 s and replaces the hold;
    // a release of 0.2 then makes the note 2.505 s long.
    const Envelope env{attack, decay, sustain, std::max(p.num("release", 0.2), 0.001),
                       std::max(hold, ring)};
    const double gain = p.num("gain", 0.5) * velocity;
    const double to = p.num("to", freq), glide = std::max(p.num("glide", 0.1), 0.001);
    const double vib = p.num("vib", 0), vibRate = p.num("vibrate", 5);
    const size_t first = static_cast<size_t>(std::max(start, 0.0) * kSampleRate);
    const size_t n = static_cast<size_t>(env.length() * kSampleRate);
    if (out.size() < first + n) out.resize(first + n, 0.0f);

    // Deterministic noise: the same source always renders the same file.
    std::mt19937 rng(static_cast<unsigned>(freq * 1000 + start * 977));
    std::uniform_real_distribution<double> uni(-1, 1);

    // The glide is even in musical intervals, not in Hz: from 200 to 800 it passes 400 halfway,
    // then stays at the target. The pluck branch never calls this, so glide and vibrato do not
    // affect it.
    auto pitch = [&](double t) {
        const double g = to == freq ? freq : freq * std::pow(to / freq, std::min(t / glide, 1.0));
        return vib > 0 ? g * std::pow(2.0, vib / 1200 * std::sin(kTau * vibRate * t)) : g;
    };

    if (type == "pluck") {
        // Karplus-Strong: a burst of noise circulating in a delay line one period long.
        const size_t period = std::max<size_t>(2, static_cast<size_t>(kSampleRate / freq));
        // The length is a whole number of samples: 440 Hz gives 100.2, cut to 100.
        std::vector<double> line(period);
        Svf shape;
        const double brightness = p.num("cutoff", 4000);
        for (double& v : line) v = shape.run(uni(rng), brightness, 0.7, 0);
        const double damp = p.num("damp", 0.5);
        size_t k = 0;
        double prev = 0;
        for (size_t i = 0; i < n; ++i) {
            const double t = double(i) / kSampleRate;
            const double v = line[k];
            const double next = line[(k + 1) % period];
            // Averaging with the next sample wears high frequencies down faster than low ones;
            // damp 0.5 mixes 0.75 and 0.25. The factor 0.998 applies once per pass, so a
            // 100-sample line keeps about 41 % after a second even without damping.
            line[k] = (v * (1 - damp * 0.5) + next * damp * 0.5) * 0.998;
            k = (k + 1) % period;
            // This smoothing touches the output only and is not fed back into the line.
            prev = prev * 0.2 + v * 0.8;
            out[first + i] += static_cast<float>(prev * env.level(t) * gain);
        }
        return;
    }

    // Read once: the sample loop below must not look parameters up.
    const double index = p.num("index", 1.0), idecay = p.num("idecay", 0.5);
    const double ratio = p.num("ratio", 1.0), spread = p.num("detune", 8);
    // In the loop below only pad uses `cutoff`; noise filters at the note's pitch, so a glide
    // sweeps its band.
    const double cutoff = p.num("cutoff", 1800), q = p.num("q", type == "noise" ? 1.5 : 0.7);
    const double h2 = p.num("h2", 0), h3 = p.num("h3", 0);
    // An optional gentle roll-off (two one-pole stages) that takes the hiss off noise voices.
    const double smooth = p.num("lowpass", 0);
    // A 1000 Hz roll-off gives k = 1 - e^-0.142 = 0.13.
    const double k = smooth > 0 ? 1 - std::exp(-kTau * smooth / kSampleRate) : 1;
    double lp1 = 0, lp2 = 0;
    // Phases are accumulated instead of computed from f * t, so a changing pitch bends the wave
    // without jumps. The pad phases count cycles, the others radians.
    double phase = 0, modPhase = 0, phases[3] = {0, 0.33, 0.66};
    Svf filter;
    const int kind = p.text("filter", type == "noise" ? "bandpass" : "lowpass") == "lowpass" ? 0
                     : p.text("filter", "bandpass") == "bandpass"                            ? 1
                                                                                             : 2;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kSampleRate;
        const double f = pitch(t);
        double s = 0;
        if (type == "fm") {
            const double idx = index * std::exp(-t / idecay);
            modPhase += kTau * f * ratio / kSampleRate;
            phase += kTau * f / kSampleRate;
            s = std::sin(phase + idx * std::sin(modPhase));
        } else if (type == "pad") {
            for (int v = 0; v < 3; ++v) {
                // The voices sit at -spread, 0 and +spread cents: 440 Hz with 8 cents gives about
                // 438, 440 and 442.
                const double fv = f * std::pow(2.0, (v - 1) * spread / 1200);
                phases[v] += fv / kSampleRate;
                phases[v] -= std::floor(phases[v]);
                s += (4 * std::fabs(phases[v] - 0.5) - 1) / 3;  // triangle
            }
            s = filter.run(s, cutoff, q, 0);
        } else if (type == "noise") {
            s = filter.run(uni(rng), f, q, kind);
        } else {
            // An unknown type name also ends up here and sounds as a sine.
            phase += kTau * f / kSampleRate;
            s = std::sin(phase) + h2 * std::sin(2 * phase) + h3 * std::sin(3 * phase);
        }
        if (smooth > 0) {
            lp1 += k * (s - lp1);
            lp2 += k * (lp1 - lp2);
            s = lp2;
        }
        out[first + i] += static_cast<float>(s * env.level(t) * gain);
    }
}
