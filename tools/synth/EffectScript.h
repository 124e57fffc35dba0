#pragma once

#include <string>

#include "Wav.h"

// Renders a sound effect source (.sfx): a list of layers, each one or more notes of a voice
// (see Voice.h), plus optional reverb and level lines. Exits with a message on a bad file.
//
//   layer  at=SECONDS freq=HZ|NOTE hold=SECONDS velocity=V  <voice parameters>
//   layer  notes=E6,G#6,B6 step=SECONDS ...     one note per name, `step` apart
//   reverb wet=0.2 size=0.4
//   level  rms=-18 peak=-3                      loudness target and ceiling, dBFS
Audio renderEffect(const std::string& file);
