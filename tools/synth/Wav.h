#pragma once

#include <string>
#include <vector>

constexpr int kSampleRate = 44100;

// Interleaved float samples of 1 or 2 channels.
struct Audio {
    int channels = 1;         // 1 mono, 2 stereo
    std::vector<float> data;  // frames * channels samples, nominally in -1..1

    size_t frames() const { return data.size() / channels; }
};

// Writes 16-bit PCM; false with a message when the file cannot be written.
bool writeWav(const std::string& file, const Audio& audio);

// Scales so that the RMS of the audible part reaches `rmsDb` without the peak passing `peakDb`
// (both dBFS). Prints the resulting figures under `label`.
void normalise(Audio& audio, double rmsDb, double peakDb, const std::string& label);
