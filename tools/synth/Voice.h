#pragma once

#include <vector>

#include "Params.h"

// Adds one note of an instrument into a mono buffer.
//
// Instrument parameters (all optional):
//   type      fm | pad | pluck | sine | noise        (default sine)
//   attack decay sustain release                     envelope, seconds / level 0..1
//   gain                                             linear level
//   ratio index idecay                               fm: modulator ratio, index, index decay s
//   detune cutoff q                                  pad: spread in cents; filter for pad/noise
//   to glide                                         pitch (or noise band) glide target Hz, time
//   h2 h3                                            sine: second and third harmonic levels
//   damp                                             pluck: 0..1 brightness loss per period
//   vib vibrate                                      vibrato depth in cents and rate in Hz
//   filter    lowpass | bandpass | highpass          noise filter kind (default bandpass)
//   lowpass                                          extra 12 dB/octave roll-off above this Hz
// The note starts at `start` seconds, is held for `hold` seconds and then released.
void renderNote(const Params& inst, double freq, double start, double hold, double velocity,
                std::vector<float>& out);
