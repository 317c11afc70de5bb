#pragma once
// Building blocks of the synthesised sounds: noise, filters, envelopes, struck
// partials, and the finishing every sound goes through.
#include <cstddef>
#include <random>
#include <vector>

#include "sounds.h"

namespace assetgen::synth {

using Buf = std::vector<float>;
inline constexpr double kSr = kSampleRate;

inline size_t frames(double seconds) { return size_t(seconds * kSr); }

struct Noise {
    std::mt19937 rng;
    std::uniform_real_distribution<float> u{-1.0f, 1.0f};
    explicit Noise(unsigned seed) : rng(seed) {}
    float operator()() { return u(rng); }
};

// RBJ biquad.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    static Biquad make(int kind, double freq, double q);
    float operator()(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return float(y);
    }
};
inline Biquad lowpass(double f, double q = 0.707) { return Biquad::make(0, f, q); }
inline Biquad highpass(double f, double q = 0.707) { return Biquad::make(1, f, q); }
inline Biquad bandpass(double f, double q) { return Biquad::make(2, f, q); }

double expDecay(double t, double tau);
double attackDecay(double t, double attack, double tau);

// A buffer of the given length, each sample from a function of its time in seconds.
template <class F>
Buf render(double seconds, F sampleAt) {
    Buf b(frames(seconds));
    for (size_t i = 0; i < b.size(); ++i) b[i] = float(sampleAt(i / kSr));
    return b;
}

// Adds a function of the time in seconds to every sample of b.
template <class F>
void addOver(Buf& b, F sampleAt) {
    for (size_t i = 0; i < b.size(); ++i) b[i] += float(sampleAt(i / kSr));
}

// A decaying partial, as of struck metal.
void addPartial(Buf& b, double start, double freq, double amp, double tau, double phase = 0);

// A one-shot sound made ready: faded in and out over the given seconds so it
// starts and stops without a click, then soft-clipped and scaled to the peak.
Buf finished(Buf b, double peak, double fadeIn = 0.002, double fadeOut = 0.01);

// A loop of len seconds made from len + fade seconds of raw sound: the tail is
// crossfaded into the head, so the last sample runs straight on into the
// first. Scaled to the peak like a one-shot sound.
Buf looped(const Buf& raw, double len, double fade, double peak);

}  // namespace assetgen::synth
