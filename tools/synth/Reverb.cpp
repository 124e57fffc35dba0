/*
 * Adds reverberation by feeding each channel through six parallel combs and then three all-passes
 * in series. The wet signal is collected in its own buffer and mixed in last, so the filters read
 * dry input throughout. The audio keeps its length, so a caller that wants a tail adds the room
 * first.
 */
#include "Reverb.h"

#include <vector>

namespace {

struct Comb {
    std::vector<float> buf;
    size_t pos = 0;
    float store = 0;
    float run(float in, float feedback, float damp) {
        const float out = buf[pos];
        // A one-pole low-pass inside the loop: each round trip loses more treble, so the tail
        // darkens as it decays.
        store = out * (1 - damp) + store * damp;
        buf[pos] = in + store * feedback;
        pos = (pos + 1) % buf.size();
        return out;
    }
};

struct AllPass {
    std::vector<float> buf;
    size_t pos = 0;
    float run(float in) {
        const float b = buf[pos];
        buf[pos] = in + b * 0.5f;
        pos = (pos + 1) % buf.size();
        return b - in;
    }
};

}  // namespace

void addReverb(Audio& a, double wet, double size, bool circular) {
    static const int combLengths[] = {1116, 1188, 1277, 1356, 1422, 1491};
    static const int passLengths[] = {556, 441, 341};
    const size_t frames = a.frames();
    std::vector<float> result(a.data.size(), 0.0f);
    for (int c = 0; c < a.channels; ++c) {
        std::vector<Comb> combs;
        // Longer delays on the second channel (1139 instead of 1116) keep left and right from
        // ringing alike.
        for (int l : combLengths) combs.push_back({std::vector<float>(l + c * 23, 0.0f)});
        std::vector<AllPass> passes;
        for (int l : passLengths) passes.push_back({std::vector<float>(l + c * 13, 0.0f)});
        const float feedback = static_cast<float>(0.7 + 0.28 * size);
        // The delay lines keep their contents between passes, so the second starts with the end of
        // the loop still ringing and overwrites the first result.
        for (int pass = 0; pass < (circular ? 2 : 1); ++pass) {
            for (size_t i = 0; i < frames; ++i) {
                const float in = a.data[i * a.channels + c] * 0.015f;
                float s = 0;
                for (Comb& cb : combs) s += cb.run(in, feedback, 0.3f);
                for (AllPass& ap : passes) s = ap.run(s);
                result[i * a.channels + c] = s;
            }
        }
    }
    for (size_t i = 0; i < a.data.size(); ++i) {
        a.data[i] = static_cast<float>(a.data[i] * (1 - wet * 0.5) + result[i] * wet);
    }
}
