// Short MP3 files made with LAME for tests of the audio path.
#pragma once

#include <string>

// A mono 44.1 kHz sine of the given length, encoded as MP3.
std::string encodeMp3Tone(double seconds, double frequency = 440.0);
