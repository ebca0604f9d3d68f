// The background music: a gentle beach theme of whole bars, synthesised so that its end flows
// into its start, encoded as MP3.
#pragma once

#include <string>

#include "tools/assetgen/Mp3Encoder.h"

constexpr int MUSIC_SAMPLE_RATE = 44100;
constexpr int MUSIC_BEATS_PER_MINUTE = 80;
constexpr int MUSIC_BEATS_PER_BAR = 4;
constexpr int MUSIC_BARS = 8;
constexpr int MUSIC_KILOBITS_PER_SECOND = 96;

// Frames of one beat: 33075 at 80 beats per minute, so bars fall on whole frames.
constexpr int MUSIC_FRAMES_PER_BEAT = MUSIC_SAMPLE_RATE * 60 / MUSIC_BEATS_PER_MINUTE;
constexpr int MUSIC_FRAMES = MUSIC_FRAMES_PER_BEAT * MUSIC_BEATS_PER_BAR * MUSIC_BARS;

// Chords, a plucked arpeggio, a bass line, a steel-pan melody and surf, rendered around a loop:
// whatever still rings at the end is heard again at the start.
StereoSound renderBeachTheme();

// BeachTheme.mp3 in the given folder.
void writeMusic(const std::string& audioFolder);
