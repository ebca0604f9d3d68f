// Synthesis of the beach theme: additive voices for the notes, filtered noise for the surf,
// all mixed into a buffer that wraps around at the end of the last bar.
#include "tools/assetgen/Music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "tools/assetgen/FileOutput.h"
#include "tools/assetgen/Random.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double SECONDS_PER_BEAT = 60.0 / MUSIC_BEATS_PER_MINUTE;

// Two channels of one loop; a sample written past the end lands at the start.
class LoopMix {
public:
    LoopMix() : left_(MUSIC_FRAMES, 0.0f), right_(MUSIC_FRAMES, 0.0f) {}

    // pan runs from -1 (left) to 1 (right) with constant power.
    void add(long frame, float value, float pan)
    {
        const std::size_t i = static_cast<std::size_t>(frame % MUSIC_FRAMES);
        const double angle = (static_cast<double>(pan) + 1.0) * PI / 4.0;
        left_[i] += value * static_cast<float>(std::cos(angle));
        right_[i] += value * static_cast<float>(std::sin(angle));
    }

    // Scaled to a peak of 0.89 (-1 dB) and rounded to 16 bits.
    StereoSound finish() const
    {
        float peak = 0.0f;
        for (std::size_t i = 0; i < left_.size(); ++i) {
            peak = std::max({peak, std::fabs(left_[i]), std::fabs(right_[i])});
        }
        const float scale = peak > 0.0f ? 0.89f / peak : 0.0f;
        StereoSound sound;
        sound.sampleRate = MUSIC_SAMPLE_RATE;
        sound.samples.reserve(left_.size() * 2);
        for (std::size_t i = 0; i < left_.size(); ++i) {
            sound.samples.push_back(static_cast<std::int16_t>(std::lround(left_[i] * scale * 32767.0f)));
            sound.samples.push_back(static_cast<std::int16_t>(std::lround(right_[i] * scale * 32767.0f)));
        }
        return sound;
    }

private:
    std::vector<float> left_;
    std::vector<float> right_;
};

struct Partial {
    double ratio;
    double amplitude;
    // Per second, exponential.
    double decay;
};

// An instrument made of sine partials under one attack and release.
struct Timbre {
    std::vector<Partial> partials;
    double attack;
    double release;
};

const Timbre PAD{{{1.0, 1.0, 0.1}, {1.004, 0.8, 0.1}, {2.0, 0.25, 0.3}, {3.0, 0.08, 0.5}}, 0.6, 1.2};
const Timbre PLUCK{{{1.0, 1.0, 2.4}, {2.0, 0.5, 3.3}, {3.0, 0.33, 4.2}, {4.0, 0.25, 5.1}, {5.0, 0.2, 6.0},
                       {6.0, 0.16, 6.9}},
    0.003, 0.3};
const Timbre STEEL_PAN{{{1.0, 1.0, 1.8}, {2.0, 0.55, 2.6}, {3.0, 0.25, 4.0}, {4.07, 0.08, 6.0}}, 0.004, 0.25};
const Timbre BASS{{{1.0, 1.0, 0.6}, {2.0, 0.25, 1.5}, {3.0, 0.08, 2.5}}, 0.012, 0.15};

double frequencyOf(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

long frameOf(double beat) { return std::lround(beat * MUSIC_FRAMES_PER_BEAT); }

// A note from a beat on, held for some beats, then released.
void addNote(LoopMix& mix, const Timbre& timbre, double startBeat, double beats, int midiNote, float gain, float pan)
{
    const double frequency = frequencyOf(midiNote);
    const double held = beats * SECONDS_PER_BEAT;
    const long first = frameOf(startBeat);
    const long count = std::lround((held + timbre.release) * MUSIC_SAMPLE_RATE);
    for (long n = 0; n < count; ++n) {
        const double t = static_cast<double>(n) / MUSIC_SAMPLE_RATE;
        double envelope = std::min(1.0, t / timbre.attack);
        if (t > held) {
            const double fade = 1.0 - (t - held) / timbre.release;
            envelope *= fade * fade;
        }
        double value = 0.0;
        for (const Partial& p : timbre.partials) {
            value += p.amplitude * std::exp(-p.decay * t) * std::sin(2.0 * PI * frequency * p.ratio * t);
        }
        mix.add(first + n, static_cast<float>(gain * envelope * value), pan);
    }
}

struct Chord {
    int root;
    std::array<int, 3> tones;
};

// One chord per bar; the last leads back to the first.
const std::array<Chord, MUSIC_BARS> CHORDS{{
    {36, {60, 64, 67}}, // C
    {45, {57, 60, 64}}, // A minor
    {41, {53, 57, 60}}, // F
    {43, {55, 59, 62}}, // G
    {36, {60, 64, 67}}, // C
    {45, {57, 60, 64}}, // A minor
    {38, {50, 53, 57}}, // D minor
    {43, {55, 59, 62}}, // G
}};

struct MelodyNote {
    double beat;
    double beats;
    int note;
};

const std::vector<MelodyNote> MELODY{
    {0.0, 1.0, 64}, {1.0, 1.0, 67}, {2.0, 1.5, 72}, {3.5, 0.5, 69},
    {4.0, 1.5, 67}, {5.5, 0.5, 64}, {6.0, 2.0, 69},
    {8.0, 1.0, 69}, {9.0, 1.0, 72}, {10.0, 1.0, 69}, {11.0, 1.0, 67},
    {12.0, 1.0, 62}, {13.0, 1.0, 67}, {14.0, 2.0, 71},
    {16.0, 1.0, 64}, {17.0, 1.0, 67}, {18.0, 1.0, 72}, {19.0, 1.0, 74},
    {20.0, 1.5, 76}, {21.5, 0.5, 74}, {22.0, 1.0, 72}, {23.0, 1.0, 69},
    {24.0, 1.0, 65}, {25.0, 1.0, 69}, {26.0, 1.0, 74}, {27.0, 1.0, 72},
    {28.0, 1.0, 71}, {29.0, 1.0, 67}, {30.0, 2.0, 62},
};

void addChords(LoopMix& mix)
{
    for (int bar = 0; bar < MUSIC_BARS; ++bar) {
        const Chord& chord = CHORDS[static_cast<std::size_t>(bar)];
        const double start = bar * MUSIC_BEATS_PER_BAR;
        for (std::size_t i = 0; i < chord.tones.size(); ++i) {
            addNote(mix, PAD, start, MUSIC_BEATS_PER_BAR, chord.tones[i] - 12, 0.05f, i % 2 == 0 ? -0.5f : 0.5f);
        }
        // Eighths up and down the chord, left of centre.
        const std::array<int, 8> pattern{0, 1, 2, 3, 4, 3, 2, 1};
        for (std::size_t step = 0; step < pattern.size(); ++step) {
            const int index = pattern[step];
            const int note = chord.tones[static_cast<std::size_t>(index % 3)] + 12 * (index / 3);
            addNote(mix, PLUCK, start + 0.5 * static_cast<double>(step), 1.5, note, step % 2 == 0 ? 0.07f : 0.05f, -0.35f);
        }
        addNote(mix, BASS, start, 1.5, chord.root, 0.22f, 0.0f);
        addNote(mix, BASS, start + 2.5, 0.5, chord.root + 7, 0.14f, 0.0f);
        addNote(mix, BASS, start + 3.0, 1.0, chord.root, 0.18f, 0.0f);
    }
}

void addMelody(LoopMix& mix)
{
    for (const MelodyNote& m : MELODY) {
        addNote(mix, STEEL_PAN, m.beat, m.beats, m.note, 0.22f, 0.2f);
        // A quiet echo three eighths later, on the other side.
        addNote(mix, STEEL_PAN, m.beat + 1.5, m.beats, m.note, 0.07f, -0.5f);
    }
}

// Surf: noise through two one-pole low passes that open as each wave swells, one wave every
// two bars, drifting between the sides once every four bars.
void addSurf(LoopMix& mix)
{
    const long waveFrames = MUSIC_FRAMES / 4;
    for (int channel = 0; channel < 2; ++channel) {
        Random random(111 + static_cast<std::uint64_t>(channel));
        std::vector<float> noise(MUSIC_FRAMES);
        for (float& n : noise) {
            n = random.uniform(-1.0f, 1.0f);
        }
        // The first pass only settles the filters, so the second starts where the loop ends.
        double low1 = 0.0;
        double low2 = 0.0;
        for (int pass = 0; pass < 2; ++pass) {
            for (long i = 0; i < MUSIC_FRAMES; ++i) {
                const double phase = static_cast<double>(i % waveFrames) / static_cast<double>(waveFrames);
                const double swell = std::pow(std::sin(PI * std::pow(phase, 0.6)), 2.0);
                const double level = 0.15 + 0.85 * swell;
                const double cutoff = 250.0 + 1500.0 * swell;
                const double a = 1.0 - std::exp(-2.0 * PI * cutoff / MUSIC_SAMPLE_RATE);
                low1 += a * (noise[static_cast<std::size_t>(i)] - low1);
                low2 += a * (low1 - low2);
                if (pass == 1) {
                    const double drift = std::sin(2.0 * PI * static_cast<double>(i) / (2.0 * waveFrames));
                    const double side = channel == 0 ? 0.75 - 0.25 * drift : 0.75 + 0.25 * drift;
                    mix.add(i, static_cast<float>(0.6 * level * side * low2), channel == 0 ? -1.0f : 1.0f);
                }
            }
        }
    }
}

}

StereoSound renderBeachTheme()
{
    LoopMix mix;
    addChords(mix);
    addMelody(mix);
    addSurf(mix);
    return mix.finish();
}

void writeMusic(const std::string& audioFolder)
{
    writeFile(audioFolder + "BeachTheme.mp3", encodeMp3(renderBeachTheme(), MUSIC_KILOBITS_PER_SECOND));
}
