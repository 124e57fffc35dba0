/*
 * Levels a finished buffer and stores it as a WAV file. normalise measures peak and loudness, then
 * scales the samples in place; writeWav emits a 44-byte header followed by the samples as 16-bit
 * integers. To affect the file, normalise has to run first.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace {

// Shifting the bytes out one by one gives the little-endian order WAV requires on any host.
void put32(std::ofstream& o, std::uint32_t v) {
    const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    o.write(b, 4);
}
void put16(std::ofstream& o, std::uint16_t v) {
    const char b[2] = {char(v), char(v >> 8)};
    o.write(b, 2);
}

}  // namespace

bool writeWav(const std::string& file, const Audio& a) {
    std::ofstream o(file, std::ios::binary | std::ios::trunc);
    const std::uint32_t bytes = static_cast<std::uint32_t>(a.data.size() * 2);
    o.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    put32(o, 36 + bytes);
    o.write("WAVEfmt ", 8);
    put32(o, 16);
    put16(o, 1);
    put16(o, static_cast<std::uint16_t>(a.channels));
    put32(o, kSampleRate);
    put32(o, kSampleRate * a.channels * 2);
    put16(o, static_cast<std::uint16_t>(a.channels * 2));
    put16(o, 16);
    o.write("data", 4);
    put32(o, bytes);
    for (float s : a.data) {
        // Clamping comes first, so an overshoot such as 1.2 becomes 32767 instead of wrapping to a
        // negative value.
        put16(o, static_cast<std::uint16_t>(static_cast<std::int16_t>(
                     std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    }
    if (!o) std::fprintf(stderr, "tl_synth: cannot write %s\n", file.c_str());
    return static_cast<bool>(o);
}

void normalise(Audio& a, double rmsDb, double peakDb, const std::string& label) {
    double peak = 0, sum = 0;
    size_t n = 0;
    for (float s : a.data) peak = std::max(peak, double(std::fabs(s)));
    // Loudness is measured over the audible part only, so that silence at the end of a short
    // effect does not make it louder.
    const double gate = peak * 0.01;
    for (float s : a.data) {
        if (std::fabs(s) > gate) {
            sum += double(s) * s;
            ++n;
        }
    }
    // Silence is left as it is and prints nothing; going on would divide by zero.
    if (peak <= 0 || n == 0) return;
    const double rms = std::sqrt(sum / n);
    double gain = std::pow(10.0, rmsDb / 20) / rms;
    // The peak limit wins over loudness. For rms 0.1, peak 0.5 and targets -14 and -1 dB, the gain
    // drops from 1.995 to 1.783.
    gain = std::min(gain, std::pow(10.0, peakDb / 20) / peak);
    for (float& s : a.data) s = static_cast<float>(s * gain);
    std::printf("tl_synth: %s: %.2f s, peak %.1f dBFS, rms %.1f dBFS\n", label.c_str(),
                double(a.frames()) / kSampleRate, 20 * std::log10(peak * gain),
                20 * std::log10(rms * gain));
}
