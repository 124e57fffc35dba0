#pragma once

#include "Wav.h"

// A small room: parallel damped comb filters and series all-passes per channel (the classic
// Schroeder layout), mixed in at `wet`. With `circular` the input is treated as a loop: the
// reverb runs over it twice and keeps the second pass, so the tail of the end rings into the
// beginning and the loop has no seam.
void addReverb(Audio& audio, double wet, double size, bool circular);
