#include "sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>

namespace assetgen {

namespace {

using Buf = std::vector<float>;
constexpr double kSr = kSampleRate;

size_t frames(double seconds) { return size_t(seconds * kSr); }

struct Noise {
    std::mt19937 rng;
    std::uniform_real_distribution<float> u{-1.0f, 1.0f};
    explicit Noise(unsigned seed) : rng(seed) {}
    float operator()() { return u(rng); }
};

// RBJ biquad.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    static Biquad make(int kind, double freq, double q) {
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
    float operator()(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return float(y);
    }
};
Biquad lowpass(double f, double q = 0.707) { return Biquad::make(0, f, q); }
Biquad highpass(double f, double q = 0.707) { return Biquad::make(1, f, q); }
Biquad bandpass(double f, double q) { return Biquad::make(2, f, q); }

double expDecay(double t, double tau) { return t < 0 ? 0 : std::exp(-t / tau); }
double attackDecay(double t, double attack, double tau) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

// A decaying partial, as of struck metal.
void addPartial(Buf& b, double start, double freq, double amp, double tau, double phase = 0) {
    const size_t s0 = frames(start);
    for (size_t i = s0; i < b.size(); ++i) {
        const double t = (i - s0) / kSr;
        const double e = amp * std::exp(-t / tau) * std::min(1.0, t / 0.0015);
        if (e < 1e-5 && t > 0.01) break;
        b[i] += float(e * std::sin(2 * M_PI * freq * t + phase));
    }
}

// Scales to the given peak; a gentle soft clip first keeps transients from sounding harsh.
void finish(Buf& b, double peak) {
    float m = 0;
    for (float v : b) m = std::max(m, std::abs(v));
    if (m <= 0) return;
    for (float& v : b) v = float(std::tanh(1.2 * v / m) / std::tanh(1.2));
    m = 0;
    for (float v : b) m = std::max(m, std::abs(v));
    for (float& v : b) v = float(v / m * peak);
}

// Fades in and out over a few milliseconds so no sound starts or stops with a click.
void edges(Buf& b, double inS = 0.002, double outS = 0.01) {
    const size_t ni = std::min(b.size(), frames(inS)), no = std::min(b.size(), frames(outS));
    for (size_t i = 0; i < ni; ++i) b[i] *= float(i) / ni;
    for (size_t i = 0; i < no; ++i) b[b.size() - 1 - i] *= float(i) / no;
}

// Makes a loop of n samples from n + fade samples: the tail is crossfaded into
// the head, so the last sample runs straight on into the first.
Buf loopFrom(const Buf& raw, size_t n, size_t fade) {
    Buf out(raw.begin(), raw.begin() + n);
    for (size_t i = 0; i < fade; ++i) {
        const double t = double(i) / fade;
        const double a = std::sin(t * M_PI / 2), bgain = std::cos(t * M_PI / 2);
        out[i] = float(raw[i] * a + raw[n + i] * bgain);
    }
    return out;
}

Buf backgroundHum() {
    const double len = 8.0, fade = 1.0;
    Buf b(frames(len + fade));
    Noise n(11);
    Biquad lp = lowpass(320), lp2 = lowpass(900), bp = bandpass(140, 1.2);
    double brown = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = i / kSr;
        brown = 0.995 * brown + 0.05 * n();
        const double rumble = lp(brown) * 1.0;
        const double air = lp2(n()) * 0.18 + bp(n()) * 0.25;
        // Mains hum of the machinery, low and steady.
        const double hum = 0.05 * std::sin(2 * M_PI * 50 * t) + 0.03 * std::sin(2 * M_PI * 100 * t + 1) +
                           0.012 * std::sin(2 * M_PI * 150 * t + 2);
        const double swell = 0.85 + 0.15 * std::sin(2 * M_PI * t / 4.0);
        b[i] = float((rumble + air) * swell + hum);
    }
    Buf out = loopFrom(b, frames(len), frames(fade));
    finish(out, 0.32);
    return out;
}

Buf buttonClick() {
    Buf b(frames(0.09));
    Noise n(21);
    Biquad bp = bandpass(2600, 1.4);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = i / kSr;
        b[i] = float(bp(n()) * expDecay(t, 0.006) * 1.6);
    }
    addPartial(b, 0, 1750, 0.25, 0.02);
    addPartial(b, 0.001, 3400, 0.08, 0.01);
    edges(b, 0.0005, 0.01);
    finish(b, 0.6);
    return b;
}

Buf valveClunk() {
    Buf b(frames(0.42));
    Noise n(22);
    Biquad bp = bandpass(1300, 1.0), lp = lowpass(600);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = i / kSr;
        const double f = 95 + 70 * std::exp(-t / 0.02);
        const double thud = std::sin(2 * M_PI * f * t) * expDecay(t, 0.07);
        b[i] = float(thud * 0.8 + bp(n()) * expDecay(t, 0.01) * 1.2 + lp(n()) * expDecay(t, 0.03) * 0.4);
    }
    for (double f : {1180.0, 1830.0, 2690.0}) addPartial(b, 0.002, f, 0.07, 0.12);
    edges(b);
    finish(b, 0.7);
    return b;
}

Buf pipeKnock() {
    Buf b(frames(0.5));
    Noise n(23);
    Biquad lp = lowpass(1800);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = i / kSr;
        b[i] = float(lp(n()) * expDecay(t, 0.004) * 0.8);
    }
    // Modes of a short hollow pipe.
    const double modes[][3] = {{196, 0.5, 0.16}, {521, 0.35, 0.11}, {987, 0.2, 0.07}, {1604, 0.1, 0.045}};
    for (const auto& m : modes) addPartial(b, 0.001, m[0], m[1], m[2]);
    edges(b);
    finish(b, 0.65);
    return b;
}

Buf valveTurn() {
    const double len = 2.4;
    Buf b(frames(len));
    Noise n(24);
    // Ratchet clicks, quicker as the wheel gets going, then slower.
    double t = 0.05, gap = 0.16;
    while (t < len - 0.3) {
        Buf click(frames(0.03));
        Biquad bp = bandpass(2100 + 400 * std::sin(t * 7), 3);
        for (size_t i = 0; i < click.size(); ++i) click[i] = float(bp(n()) * expDecay(i / kSr, 0.004));
        const size_t s0 = frames(t);
        for (size_t i = 0; i < click.size() && s0 + i < b.size(); ++i) b[s0 + i] += click[i] * 0.9f;
        addPartial(b, t, 720, 0.06, 0.02);
        t += gap;
        gap = std::max(0.07, gap * (t < 1.2 ? 0.9 : 1.08));
    }
    // Water starting to rush through.
    Biquad bp = bandpass(700, 0.7), lp = lowpass(2500);
    for (size_t i = 0; i < b.size(); ++i) {
        const double tt = i / kSr;
        const double env = std::min(1.0, std::max(0.0, (tt - 0.3) / 1.4)) * std::min(1.0, (len - tt) / 0.5);
        b[i] += float((bp(n()) * 0.9 + lp(n()) * 0.15) * env * 0.5);
    }
    edges(b, 0.002, 0.2);
    finish(b, 0.6);
    return b;
}

Buf steamHiss() {
    const double len = 2.6;
    Buf b(frames(len));
    Noise n(25);
    Biquad hp = highpass(2600), lp = lowpass(9000), bp = bandpass(5200, 0.8);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = i / kSr;
        const double env = attackDecay(t, 0.06, 0.9) * (0.9 + 0.1 * std::sin(2 * M_PI * 9 * t));
        b[i] = float((lp(hp(n())) * 0.7 + bp(n()) * 0.5) * env);
    }
    edges(b, 0.002, 0.3);
    finish(b, 0.5);
    return b;
}

Buf tileTurn() {
    Buf b(frames(0.24));
    Noise n(26);
    Biquad bp = bandpass(2400, 2.2), lp = lowpass(900);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = i / kSr;
        // A short scrape while the tile turns...
        const double scrape = std::sin(M_PI * std::min(1.0, t / 0.17)) * (t < 0.17 ? 1.0 : 0.0);
        b[i] = float(bp(n()) * scrape * 0.35 * (0.8 + 0.2 * std::sin(2 * M_PI * 60 * t)));
        // ... and a soft clack as it seats.
        const double tc = t - 0.17;
        if (tc >= 0) b[i] += float(lp(n()) * expDecay(tc, 0.008) * 0.9);
    }
    addPartial(b, 0.17, 540, 0.25, 0.025);
    addPartial(b, 0.171, 1320, 0.08, 0.015);
    edges(b, 0.002, 0.015);
    finish(b, 0.55);
    return b;
}

Buf burst() {
    const double len = 2.0;
    Buf b(frames(len));
    Noise n(27);
    Biquad lp = lowpass(1400), lp2 = lowpass(220), hp = highpass(1800);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = i / kSr;
        const double f = 48 + 60 * std::exp(-t / 0.05);
        const double boom = std::sin(2 * M_PI * f * t) * attackDecay(t, 0.004, 0.35);
        const double crack = lp(n()) * attackDecay(t, 0.002, 0.12);
        const double body = lp2(n()) * attackDecay(t, 0.01, 0.5) * 2.5;
        const double spray = hp(n()) * attackDecay(t - 0.05, 0.1, 0.8) * 0.25;
        b[i] = float(boom * 0.9 + crack * 0.8 + body + spray);
    }
    for (double f : {310.0, 587.0, 903.0}) addPartial(b, 0.003, f, 0.08, 0.25);
    edges(b, 0.001, 0.3);
    finish(b, 0.8);
    return b;
}

Buf leakLoop() {
    const double len = 4.0, fade = 0.8;
    Buf b(frames(len + fade));
    Noise n(28);
    Biquad bp = bandpass(1800, 0.6), hp = highpass(3500), lp = lowpass(500);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = i / kSr;
        const double flutter = 0.8 + 0.2 * std::sin(2 * M_PI * 0.7 * t) * std::sin(2 * M_PI * 3.1 * t);
        b[i] = float((bp(n()) * 0.8 + hp(n()) * 0.3 + lp(n()) * 0.5) * flutter);
    }
    // Gurgles: short rising bubbles.
    std::mt19937 rng(29);
    std::uniform_real_distribution<double> u(0, 1);
    for (int k = 0; k < 26; ++k) {
        const double start = u(rng) * (len + fade - 0.1), f0 = 300 + 500 * u(rng);
        const size_t s0 = frames(start);
        for (size_t i = 0; i < frames(0.06) && s0 + i < b.size(); ++i) {
            const double t = i / kSr;
            b[s0 + i] += float(0.18 * std::sin(2 * M_PI * (f0 + 4000 * t) * t) * std::sin(M_PI * t / 0.06));
        }
    }
    Buf out = loopFrom(b, frames(len), frames(fade));
    finish(out, 0.45);
    return out;
}

Buf levelComplete() {
    const double len = 2.2;
    Buf b(frames(len));
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    for (int k = 0; k < 4; ++k) {
        const double start = 0.02 + k * 0.13, f = notes[k];
        const double tau = k == 3 ? 0.9 : 0.45;
        addPartial(b, start, f, 0.5, tau);
        addPartial(b, start, f * 2, 0.12, tau * 0.5);
        addPartial(b, start, f * 2.76, 0.07, tau * 0.3);
    }
    // A soft chord under the last note.
    for (double f : {261.63, 392.0, 523.25}) addPartial(b, 0.41, f, 0.12, 0.8);
    edges(b, 0.002, 0.3);
    finish(b, 0.6);
    return b;
}

void put16(std::FILE* f, uint16_t v) {
    const unsigned char b[2] = {uint8_t(v & 0xff), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
}
void put32(std::FILE* f, uint32_t v) {
    put16(f, uint16_t(v & 0xffff));
    put16(f, uint16_t(v >> 16));
}

}  // namespace

std::vector<float> synthesise(const std::string& name) {
    static const std::vector<std::pair<std::string, std::function<Buf()>>> table{
        {"szum.wav", backgroundHum},
        {"dzwiek_przycisk_1.wav", valveClunk},
        {"dzwiek_przycisk_2.wav", buttonClick},
        {"dzwiek_przycisk_rura_dotyk.wav", pipeKnock},
        {"dzwiek_zawor_2.wav", valveTurn},
        {"para.wav", steamHiss},
        {"obrot_rura.wav", tileTurn},
        {"dzwiek_bum.wav", burst},
        {"dzwiek_wyciek_petla.wav", leakLoop},
        {"dzwiek_poziom_ukonczony.wav", levelComplete},
    };
    for (const auto& [n, fn] : table)
        if (n == name) return fn();
    return {};
}

bool writeWav(const std::string& path, const std::vector<float>& samples) {
    const std::string tmp = path + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    put32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, 1);  // mono
    put32(f, kSampleRate);
    put32(f, kSampleRate * 2);
    put16(f, 2);
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, dataBytes);
    for (float v : samples) put16(f, uint16_t(int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f))));
    const bool ok = std::fclose(f) == 0;
    return ok && std::rename(tmp.c_str(), path.c_str()) == 0;
}

}  // namespace assetgen
