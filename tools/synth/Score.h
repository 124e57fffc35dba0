#pragma once

#include <string>

#include "Wav.h"

// Renders a music source (.score) to stereo. The file holds, one statement a line:
//
//   instruments FILE          instrument definitions ("NAME voice parameters", see Voice.h),
//                             relative to the score
//   tempo BPM   beats N       beats per minute and per bar
//   loop 1                    the piece loops: its tail rings into its own beginning
//   fade SECONDS              fade-out at the end of a piece that does not loop
//   reverb wet=W size=S       level rms=DB peak=DB
//   part NAME instrument=I style=chord|arp|bass|pulse|melody pan=P gain=G [style options]
//        chord:  centre=NOTE len=BEATS            every chord tone, voiced around centre
//        arp:    octave=N pattern=0,1,2,.. step=BEATS len=BEATS
//        bass:   octave=N pattern=TONE@BEAT~LEN,...
//        pulse:  pattern=BEAT,BEAT,...  freq=HZ   unpitched hits
//   section NAME ... end      a block of bars:
//        chords C Am7 Fmaj7 G6 ...                one chord per bar
//        melody PART | A4:1.5 C5:0.5 E5:2 | ...   notes NAME:BEATS or r:BEATS, bars by '|'
//        mute PART ...                            parts silent in this section
//   form NAME NAME ...        the order of the sections
Audio renderScore(const std::string& file);
