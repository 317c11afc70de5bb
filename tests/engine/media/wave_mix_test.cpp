// A sound converted to the mixer's format keeps its whole length, its last frames among them:
// SDL's converter held back the last 512 frames it was given whenever it resampled, so every such
// sound was cut short and one of 512 frames played nothing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/media/wave_mix.h"
#include "support/media_fixtures.h"

using namespace eng;

namespace {

// A PCM WAV of `frames` frames whose every 16-bit sample is `level`.
std::string steadyWave(std::uint32_t rate, std::uint32_t frames, std::uint32_t channels, std::int16_t level) {
    std::string w = mediatest::waveDeclaring(rate, frames, channels, 16);
    const std::size_t data = w.size() - std::size_t(frames) * channels * 2;
    for (std::size_t at = data; at < w.size(); at += 2) std::memcpy(&w[at], &level, 2);
    return w;
}

TEST(WaveMix, AConvertedSoundKeepsItsLengthAndItsLastFrames) {
    const MixFormat cd;  // 44100 Hz, stereo, 16-bit
    const struct {
        std::uint32_t rate, channels, frames;
    } cases[] = {
        {22050, 1, 512},    // came out empty
        {22050, 1, 513},    // came out as one frame's worth
        {22050, 2, 10000},  // lost its last 512 frames
        {48000, 1, 16384},  // a whole slice of the converter's
        {48000, 2, 40000},  // more than one slice
        {8000, 1, 100},     // shorter than what was held back
        {44100, 1, 600},    // the mixer's own rate, channels only
        {192000, 1, 70000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels, " + std::to_string(c.frames) + " frames");
        std::string file = steadyWave(c.rate, c.frames, c.channels, 8000), why;
        const MixedSamples m = mixWave(file, cd, 1u << 30, &why);
        ASSERT_NE(nullptr, m.data) << why;
        const auto* s = reinterpret_cast<const std::int16_t*>(m.data);
        const std::size_t got = m.bytes / 4;
        const auto wanted = static_cast<std::size_t>(std::ceil(double(c.frames) * cd.rate / c.rate));
        EXPECT_EQ(wanted, got);
        // The sound's own samples to its end, not silence: the last tenth is at its level.
        double sum = 0;
        const std::size_t from = got - std::max<std::size_t>(got / 10, 1);
        for (std::size_t i = from; i < got; ++i) sum += s[2 * i] + s[2 * i + 1];
        if (got > from) {
            EXPECT_NEAR(8000, sum / (2.0 * (got - from)), 800);
        }
        SDL_free(m.data);
    }
}

}  // namespace
