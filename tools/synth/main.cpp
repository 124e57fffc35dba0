// tl_synth effect SOURCE.sfx OUT.wav | tl_synth music SOURCE.score OUT.wav
// Renders one sound effect or one music piece from its text source into 16-bit 44.1 kHz WAV
// (effects mono, music stereo) and prints its length, peak and loudness.

#include <cstdio>
#include <string>

#include "EffectScript.h"
#include "Score.h"
#include "Wav.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: tl_synth effect|music SOURCE OUT.wav\n");
        return 2;
    }
    const std::string kind = argv[1];
    Audio audio;
    if (kind == "effect") {
        audio = renderEffect(argv[2]);
    } else if (kind == "music") {
        audio = renderScore(argv[2]);
    } else {
        std::fprintf(stderr, "tl_synth: unknown kind %s\n", kind.c_str());
        return 2;
    }
    return writeWav(argv[3], audio) ? 0 : 1;
}
