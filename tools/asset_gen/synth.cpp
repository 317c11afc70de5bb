/*
 * Works out filter coefficients, envelopes and partials, and gives sounds their final level.
 * finished and looped are the closing step of a sound: both end in normalise, which cancels any
 * overall gain applied earlier, so only the balance between layers matters before them.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen::synth {

Biquad Biquad::make(int kind, double freq, double q) {
    // freq must lie strictly between 0 and half the sample rate, and q above 0, or the filter is
    // not stable.
    const double w = 2 * M_PI * freq / kSr, c = std::cos(w), s = std::sin(w), al = s / (2 * q);
    Biquad f;
    double a0 = 1 + al;
    switch (kind) {
        case 0:  // low-pass
            f.b0 = (1 - c) / 2, f.b1 = 1 - c, f.b2 = (1 - c) / 2;
            break;
        case 1:  // high-pass
            f.b0 = (1 + c) / 2, f.b1 = -(1 + c), f.b2 = (1 + c) / 2;
            break;
        default:  // band-pass, 0 dB peak
            f.b0 = al, f.b1 = 0, f.b2 = -al;
            break;
    }
    f.a1 = -2 * c / a0, f.a2 = (1 - al) / a0;
    f.b0 /= a0, f.b1 /= a0, f.b2 /= a0;
    return f;
}

double expDecay(double t, double tau) { return t < 0 ? 0 : std::exp(-t / tau); }

double attackDecay(double t, double attack, double tau) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

void addPartial(Buf& b, double start, double freq, double amp, double tau, double phase) {
    const size_t s0 = frames(start);
    for (size_t i = s0; i < b.size(); ++i) {
        const double t = (i - s0) / kSr;
        const double e = amp * std::exp(-t / tau) * std::min(1.0, t / 0.0015);
        // The attack ramp makes e zero at first, so the 10 ms test keeps the loop from ending at
        // once.
        if (e < 1e-5 && t > 0.01) break;
        b[i] += float(e * std::sin(2 * M_PI * freq * t + phase));
    }
}

namespace {

// Scales to the given peak; a gentle soft clip first keeps transients from sounding harsh.
void normalise(Buf& b, double peak) {
    float m = 0;
    for (float v : b) m = std::max(m, std::abs(v));
    // An empty or silent buffer stays as it is, since the next line divides by m.
    if (m <= 0) return;
    for (float& v : b) v = float(std::tanh(1.2 * v / m) / std::tanh(1.2));
    m = 0;
    for (float v : b) m = std::max(m, std::abs(v));
    for (float& v : b) v = float(v / m * peak);
}

}  // namespace

Buf finished(Buf b, double peak, double fadeIn, double fadeOut) {
    const size_t ni = std::min(b.size(), frames(fadeIn)), no = std::min(b.size(), frames(fadeOut));
    for (size_t i = 0; i < ni; ++i) b[i] *= float(i) / ni;
    for (size_t i = 0; i < no; ++i) b[b.size() - 1 - i] *= float(i) / no;
    // Scaling after the fades makes up for any peak they cut.
    normalise(b, peak);
    return b;
}

Buf looped(const Buf& raw, double len, double fade, double peak) {
    const size_t n = frames(len), nf = frames(fade);
    Buf out(raw.begin(), raw.begin() + n);
    for (size_t i = 0; i < nf; ++i) {
        const double t = double(i) / nf;
        const double a = std::sin(t * M_PI / 2), bgain = std::cos(t * M_PI / 2);
        // Sample 0 is raw[n], which follows the last output sample raw[n - 1]; the sine and cosine
        // gains, both 0.707 midway, hold the power of noise steady.
        out[i] = float(raw[i] * a + raw[n + i] * bgain);
    }
    normalise(out, peak);
    return out;
}

}  // namespace assetgen::synth
