/*
 * Renders sound effects from filtered noise and decaying sine partials, and stores sample lists as
 * WAV files. synthesise matches a file name to a recipe, which fills a buffer in time order, may
 * lay partials over it, and ends in finished for a one-shot or looped for a loop; that last step
 * sets the level. Noise and filters are local to a recipe, with fixed seeds and zero state, so
 * repeated calls give the same samples. Filters remember earlier input, so samples cannot be
 * computed out of order.
 */
#include "sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>

#include "synth.h"

namespace assetgen {

namespace {

using namespace synth;

Buf backgroundHum() {
    const double len = 8.0, fade = 1.0;
    Noise n(11);
    Biquad lp = lowpass(320), lp2 = lowpass(900), bp = bandpass(140, 1.2);
    double brown = 0;
    const Buf b = render(len + fade, [&](double t) {
        // A leaky sum of noise gives the deep rumble; the 0.995 factor lets old values die away,
        // where a plain sum would wander off without limit.
        brown = 0.995 * brown + 0.05 * n();
        const double rumble = lp(brown) * 1.0;
        const double air = lp2(n()) * 0.18 + bp(n()) * 0.25;
        // Mains hum of the machinery, low and steady.
        const double hum = 0.05 * std::sin(2 * M_PI * 50 * t) + 0.03 * std::sin(2 * M_PI * 100 * t + 1) +
                           0.012 * std::sin(2 * M_PI * 150 * t + 2);
        // The swell makes exactly 2 cycles in the 8 s loop, and the hum partials 400, 800 and
        // 1200, so they meet in phase at the seam. Keep whole cycles when changing len or a
        // frequency.
        const double swell = 0.85 + 0.15 * std::sin(2 * M_PI * t / 4.0);
        return (rumble + air) * swell + hum;
    });
    return looped(b, len, fade, 0.32);
}

Buf buttonClick() {
    Noise n(21);
    Biquad bp = bandpass(2600, 1.4);
    Buf b = render(0.09, [&](double t) { return bp(n()) * expDecay(t, 0.006) * 1.6; });
    addPartial(b, 0, 1750, 0.25, 0.02);
    addPartial(b, 0.001, 3400, 0.08, 0.01);
    return finished(b, 0.6, 0.0005, 0.01);
}

Buf valveClunk() {
    Noise n(22);
    Biquad bp = bandpass(1300, 1.0), lp = lowpass(600);
    Buf b = render(0.42, [&](double t) {
        // The phase is f * t, so the pitch heard is the slope of that product, not f itself: 165
        // Hz at the start, 95 Hz at 20 ms, about 86 Hz at 40 ms, then back up towards 95 Hz.
        const double f = 95 + 70 * std::exp(-t / 0.02);
        const double thud = std::sin(2 * M_PI * f * t) * expDecay(t, 0.07);
        return thud * 0.8 + bp(n()) * expDecay(t, 0.01) * 1.2 + lp(n()) * expDecay(t, 0.03) * 0.4;
    });
    for (double f : {1180.0, 1830.0, 2690.0}) addPartial(b, 0.002, f, 0.07, 0.12);
    return finished(b, 0.7);
}

Buf pipeKnock() {
    Noise n(23);
    Biquad lp = lowpass(1800);
    Buf b = render(0.5, [&](double t) { return lp(n()) * expDecay(t, 0.004) * 0.8; });
    // Modes of a short hollow pipe.
    const double modes[][3] = {{196, 0.5, 0.16}, {521, 0.35, 0.11}, {987, 0.2, 0.07}, {1604, 0.1, 0.045}};
    for (const auto& m : modes) addPartial(b, 0.001, m[0], m[1], m[2]);
    return finished(b, 0.65);
}

Buf valveTurn() {
    const double len = 2.4;
    Buf b(frames(len));
    Noise n(24);
    // Ratchet clicks, quicker as the wheel gets going, then slower.
    double t = 0.05, gap = 0.16;
    while (t < len - 0.3) {
        Biquad bp = bandpass(2100 + 400 * std::sin(t * 7), 3);
        const Buf click = render(0.03, [&](double tc) { return bp(n()) * expDecay(tc, 0.004); });
        const size_t s0 = frames(t);
        for (size_t i = 0; i < click.size() && s0 + i < b.size(); ++i) b[s0 + i] += click[i] * 0.9f;
        addPartial(b, t, 720, 0.06, 0.02);
        t += gap;
        // t has already moved on here. Gaps shrink by a tenth, 0.16, 0.144, 0.13 s, down to the
        // 0.07 s floor, and grow by 8% once t reaches 1.2 s.
        gap = std::max(0.07, gap * (t < 1.2 ? 0.9 : 1.08));
    }
    // Water starting to rush through.
    Biquad bp = bandpass(700, 0.7), lp = lowpass(2500);
    addOver(b, [&](double tt) {
        const double env = std::min(1.0, std::max(0.0, (tt - 0.3) / 1.4)) * std::min(1.0, (len - tt) / 0.5);
        return (bp(n()) * 0.9 + lp(n()) * 0.15) * env * 0.5;
    });
    return finished(b, 0.6, 0.002, 0.2);
}

Buf steamHiss() {
    Noise n(25);
    Biquad hp = highpass(2600), lp = lowpass(9000), bp = bandpass(5200, 0.8);
    const Buf b = render(2.6, [&](double t) {
        const double env = attackDecay(t, 0.06, 0.9) * (0.9 + 0.1 * std::sin(2 * M_PI * 9 * t));
        return (lp(hp(n())) * 0.7 + bp(n()) * 0.5) * env;
    });
    return finished(b, 0.5, 0.002, 0.3);
}

Buf tileTurn() {
    Noise n(26);
    Biquad bp = bandpass(2400, 2.2), lp = lowpass(900);
    Buf b = render(0.24, [&](double t) {
        // A short scrape while the tile turns...
        const double scrape = std::sin(M_PI * std::min(1.0, t / 0.17)) * (t < 0.17 ? 1.0 : 0.0);
        float v = float(bp(n()) * scrape * 0.35 * (0.8 + 0.2 * std::sin(2 * M_PI * 60 * t)));
        // ... and a soft clack as it seats.
        const double tc = t - 0.17;
        // The clack starts at 0.17 s, just as the scrape's half sine has come back to zero. The
        // partials below repeat that time and must move with it.
        if (tc >= 0) v += float(lp(n()) * expDecay(tc, 0.008) * 0.9);
        return v;
    });
    addPartial(b, 0.17, 540, 0.25, 0.025);
    addPartial(b, 0.171, 1320, 0.08, 0.015);
    return finished(b, 0.55, 0.002, 0.015);
}

Buf burst() {
    Noise n(27);
    Biquad lp = lowpass(1400), lp2 = lowpass(220), hp = highpass(1800);
    Buf b = render(2.0, [&](double t) {
        const double f = 48 + 60 * std::exp(-t / 0.05);
        const double boom = std::sin(2 * M_PI * f * t) * attackDecay(t, 0.004, 0.35);
        const double crack = lp(n()) * attackDecay(t, 0.002, 0.12);
        const double body = lp2(n()) * attackDecay(t, 0.01, 0.5) * 2.5;
        // Negative times give zero, so the spray waits until 0.05 s and peaks at 0.15 s; its
        // filter is fed from the start and has settled by then.
        const double spray = hp(n()) * attackDecay(t - 0.05, 0.1, 0.8) * 0.25;
        return boom * 0.9 + crack * 0.8 + body + spray;
    });
    for (double f : {310.0, 587.0, 903.0}) addPartial(b, 0.003, f, 0.08, 0.25);
    return finished(b, 0.8, 0.001, 0.3);
}

Buf leakLoop() {
    const double len = 4.0, fade = 0.8;
    Noise n(28);
    Biquad bp = bandpass(1800, 0.6), hp = highpass(3500), lp = lowpass(500);
    Buf b = render(len + fade, [&](double t) {
        const double flutter = 0.8 + 0.2 * std::sin(2 * M_PI * 0.7 * t) * std::sin(2 * M_PI * 3.1 * t);
        return (bp(n()) * 0.8 + hp(n()) * 0.3 + lp(n()) * 0.5) * flutter;
    });
    // Gurgles: short rising bubbles.
    std::mt19937 rng(29);
    std::uniform_real_distribution<double> u(0, 1);
    for (int k = 0; k < 26; ++k) {
        const double start = u(rng) * (len + fade - 0.1), f0 = 300 + 500 * u(rng);
        const size_t s0 = frames(start);
        for (size_t i = 0; i < frames(0.06) && s0 + i < b.size(); ++i) {
            const double t = i / kSr;
            // The phase (f0 + 4000 * t) * t makes the pitch climb by 8000 Hz per second, so a
            // bubble rises 480 Hz in its 0.06 s. The half-sine window starts and ends at zero,
            // which avoids clicks.
            b[s0 + i] += float(0.18 * std::sin(2 * M_PI * (f0 + 4000 * t) * t) * std::sin(M_PI * t / 0.06));
        }
    }
    return looped(b, len, fade, 0.45);
}

Buf levelComplete() {
    Buf b(frames(2.2));
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    for (int k = 0; k < 4; ++k) {
        // Starts fall at 0.02, 0.15, 0.28 and 0.41 s; the chord below repeats 0.41 by hand, so it
        // must follow a change of spacing.
        const double start = 0.02 + k * 0.13, f = notes[k];
        const double tau = k == 3 ? 0.9 : 0.45;
        addPartial(b, start, f, 0.5, tau);
        addPartial(b, start, f * 2, 0.12, tau * 0.5);
        addPartial(b, start, f * 2.76, 0.07, tau * 0.3);
    }
    // A soft chord under the last note.
    for (double f : {261.63, 392.0, 523.25}) addPartial(b, 0.41, f, 0.12, 0.8);
    return finished(b, 0.6, 0.002, 0.3);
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
    // A file already at path stays as it is during the writing; the new one takes over the name
    // only after it has been closed.
    const std::string tmp = path + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36. Three samples give 6 data bytes and a size of 42, in a 50-byte
    // file.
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
    // Clamping first keeps a value past 1 from wrapping to the opposite sign; 1 becomes 32767 and
    // -1 becomes -32767.
    for (float v : samples) put16(f, uint16_t(int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f))));
    const bool ok = std::fclose(f) == 0;
    return ok && std::rename(tmp.c_str(), path.c_str()) == 0;
}

}  // namespace assetgen
