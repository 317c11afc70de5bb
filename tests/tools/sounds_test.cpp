// The generated sounds are 44.1 kHz 16-bit PCM WAV files that play as the game
// needs them: short where a tile turns, seamless where they loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "../../tools/asset_gen/manifest.h"
#include "image_probe.h"

namespace {

struct Wav {
    int channels = 0, rate = 0, bits = 0, format = 0;
    std::vector<int16_t> samples;
    double seconds() const { return rate ? double(samples.size()) / (rate * std::max(channels, 1)) : 0; }
};

uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }

// Reads the RIFF chunks properly rather than assuming a 44-byte header.
Wav readWav(const std::string& path) {
    Wav w;
    std::ifstream f(path, std::ios::binary);
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(f)), {});
    if (d.size() < 12 || std::string(d.begin(), d.begin() + 4) != "RIFF" || std::string(d.begin() + 8, d.begin() + 12) != "WAVE")
        return w;
    size_t pos = 12;
    while (pos + 8 <= d.size()) {
        const std::string id(d.begin() + pos, d.begin() + pos + 4);
        const uint32_t len = le32(&d[pos + 4]);
        const size_t body = pos + 8;
        if (body + len > d.size()) break;
        if (id == "fmt ") {
            w.format = le16(&d[body]);
            w.channels = le16(&d[body + 2]);
            w.rate = int(le32(&d[body + 4]));
            w.bits = le16(&d[body + 14]);
        } else if (id == "data") {
            for (size_t i = 0; i + 1 < len; i += 2) w.samples.push_back(int16_t(le16(&d[body + i])));
        }
        pos = body + len + (len & 1);
    }
    return w;
}

TEST(Sounds, AreFortyFourKilohertzSixteenBitPcmAndNeitherSilentNorClipped) {
    for (const auto& s : assetgen::soundList()) {
        const Wav w = readWav((probe::zasoby() / s.name).string());
        ASSERT_FALSE(w.samples.empty()) << s.name;
        EXPECT_EQ(w.format, 1) << s.name;
        EXPECT_EQ(w.rate, 44100) << s.name;
        EXPECT_EQ(w.bits, 16) << s.name;
        EXPECT_EQ(w.channels, 1) << s.name;
        int peak = 0;
        for (int16_t v : w.samples) peak = std::max(peak, std::abs(int(v)));
        EXPECT_GT(peak, 3000) << s.name << " is nearly silent";
        EXPECT_LT(peak, 32000) << s.name << " reaches full scale";
        EXPECT_LE(w.seconds(), 10.0) << s.name;
    }
}

TEST(Sounds, TileTurnIsShorterThanTheTurnItself) {
    // A tile turns in 300 ms; its sound should not outlast the turn.
    const Wav w = readWav((probe::zasoby() / "obrot_rura.wav").string());
    ASSERT_GT(w.seconds(), 0.05);
    EXPECT_LT(w.seconds(), 0.3);
}

TEST(Sounds, OneShotsStartAndEndQuietly) {
    for (const auto& s : assetgen::soundList()) {
        if (s.loop) continue;
        const Wav w = readWav((probe::zasoby() / s.name).string());
        ASSERT_GT(w.samples.size(), 100u) << s.name;
        EXPECT_LT(std::abs(int(w.samples.front())), 300) << s.name << " starts with a click";
        EXPECT_LT(std::abs(int(w.samples.back())), 300) << s.name << " ends with a click";
    }
}

// A loop is seamless when the step from its last sample back to its first is no
// bigger than the steps inside it, and the loudness across the seam is like the
// loudness anywhere else in the loop.
TEST(Sounds, LoopsJoinWithoutAJump) {
    int loops = 0;
    for (const auto& s : assetgen::soundList()) {
        if (!s.loop) continue;
        ++loops;
        const Wav w = readWav((probe::zasoby() / s.name).string());
        ASSERT_GT(w.seconds(), 1.0) << s.name;
        const auto& x = w.samples;
        std::vector<int> steps;
        for (size_t i = 1; i < x.size(); ++i) steps.push_back(std::abs(int(x[i]) - int(x[i - 1])));
        std::sort(steps.begin(), steps.end());
        const int p999 = steps[steps.size() * 999 / 1000];
        EXPECT_LE(std::abs(int(x.front()) - int(x.back())), p999) << s.name;

        const size_t win = 4410;  // 100 ms
        auto rmsAt = [&](size_t from) {  // a window that may wrap round the seam
            double sum = 0;
            for (size_t i = 0; i < win; ++i) {
                const double v = x[(from + i) % x.size()];
                sum += v * v;
            }
            return std::sqrt(sum / win);
        };
        double lo = 1e9, hi = 0;
        for (size_t from = win; from + 2 * win < x.size(); from += win / 2) {
            lo = std::min(lo, rmsAt(from));
            hi = std::max(hi, rmsAt(from));
        }
        const double seam = rmsAt(x.size() - win / 2);
        EXPECT_GE(seam, lo * 0.9) << s.name << " dips at the seam";
        EXPECT_LE(seam, hi * 1.1) << s.name << " swells at the seam";
    }
    EXPECT_EQ(loops, 2);
}

}  // namespace
