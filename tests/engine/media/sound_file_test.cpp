// A sound's header is weighed against what it would take once converted to the mixer's format,
// before the mixer converts it; what the header reader gets wrong either lets a sound grow into
// gigabytes or silences a good one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/base/files.h"
#include "engine/media/sound_file.h"
#include "support/media_fixtures.h"

using namespace eng;
using mediatest::putLe;
using mediatest::waveDeclaring;

namespace {

// `wave` with a chunk of `id` and `body` put before its format chunk.
std::string withChunkFirst(const std::string& wave, const std::string& id, const std::string& body) {
    std::string chunk = id;
    putLe(chunk, static_cast<std::uint32_t>(body.size()), 4);
    chunk += body;
    if (body.size() % 2) chunk += '\0';
    return wave.substr(0, 12) + chunk + wave.substr(12);
}

TEST(WaveHeader, WhatASoundTakesOnceMixedDecidesWhetherItIsDecoded) {
    const MixFormat cd;  // 44100 Hz, stereo, 16-bit: the mixer's
    const std::string second = waveDeclaring(44100, 44100);
    // The data chunk placed before the format, which the decoder refuses.
    std::string dataFirst = second.substr(0, 12) + second.substr(36) + second.substr(12, 24);
    // A data chunk that declares more samples than follow it.
    std::string cut = second.substr(0, second.size() - 100);
    // A format chunk after the data, which the decoder stops before, as the check does.
    std::string formatAfter = second + mediatest::waveFormat(1, 2, 16);
    const std::string over = "once mixed, more than a sound may take (64 MB)";
    const struct {
        const char* what;
        std::string bytes;
        bool ok;
        std::uint64_t mixed;
        std::string refusal;
    } cases[] = {
        {"a second of mono at the mixer's rate", second, true, 44100 * 4, ""},
        {"an odd chunk before the format is skipped with its pad byte", withChunkFirst(second, "LIST", "abc"), true, 44100 * 4, ""},
        {"8-bit stereo at half the rate grows four times", waveDeclaring(22050, 22050, 2, 8), true, 44100 * 4, ""},
        {"one sample a second, up to the budget", waveDeclaring(1, 380), true, 380ull * 44100 * 4, ""},
        {"one sample a second, one frame past it", waveDeclaring(1, 381), true, 381ull * 44100 * 4,
         "declares 1 Hz, 16-bit, 1 channel: 65 MB " + over},
        {"a few kilobytes at one sample a second", waveDeclaring(1, 3000, 2), true, 3000ull * 44100 * 4,
         "declares 1 Hz, 16-bit, 2 channels: 505 MB " + over},
        {"samples cut short, weighed at what is there", cut, true, 44050 * 4, "is cut short: it holds 88100 of the 88200 bytes of samples it declares"},
        {"no rate: left to the decoder to refuse", waveDeclaring(0, 100), true, 0, ""},
        // The converter's filter is sized in an int that passes its range above 4,194,303 Hz.
        {"2 MHz, which the converter takes", waveDeclaring(2000000, 2000, 1, 8), true, 45ull * 4, ""},
        {"8 MHz", waveDeclaring(8000000, 100, 1, 8), true, 4, "declares 8000000 Hz, more than a sound may be converted from (4000000 Hz)"},
        // The decoder takes the first format chunk: a second would have the check weigh other samples.
        {"a slow format before one at the mixer's rate", mediatest::waveOfTwoFormats(1, 2, 12000), false, 0, "has a second format chunk"},
        {"the mixer's format before a slow one", withChunkFirst(waveDeclaring(1, 3000, 2), "fmt ", second.substr(20, 16)), false, 0,
         "has a second format chunk"},
        {"a format chunk after the data is read by neither", formatAfter, true, 44100 * 4, ""},
        {"the data before the format", dataFirst, false, 0, "has its samples before its format chunk"},
        {"cut inside the format chunk", second.substr(0, 30), false, 0, "is not a WAV sound"},
        {"another RIFF file", std::string("RIFF\4\0\0\0AVI ", 12) + second.substr(12), false, 0, "is not a WAV sound"},
        {"no bytes", "", false, 0, "is not a WAV sound"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const WaveHeader h = readWaveHeader(c.bytes);
        EXPECT_EQ(c.ok, h.ok);
        EXPECT_EQ(c.mixed, mixedBytes(h, cd));
        EXPECT_EQ(c.refusal, soundRefusal(h, cd));
    }
}

// Its file, its samples and the sound once mixed, beside the samples it is decoded from where
// they are coded, and the converter's filter.
TEST(WaveHeader, DecodingASoundIsWeighedAtAllItHoldsAtOnce) {
    const MixFormat cd;
    const std::uint64_t filter = 2 * 512 * sizeof(float);  // one channel at the mixer's rate or below
    const std::string pcm = waveDeclaring(44100, 1000);     // 2000 bytes of 16-bit samples
    EXPECT_EQ(pcm.size() + 2000 + filter + 4000, decodingBytes(readWaveHeader(pcm), pcm.size(), cd));
    const std::string wide = waveDeclaring(44100, 1000, 1, 24);  // 24-bit samples are read as 32
    EXPECT_EQ(wide.size() + 4000 + filter + 4000, decodingBytes(readWaveHeader(wide), wide.size(), cd));
    // 4-bit ADPCM: the 500 coded bytes, and the 1000 samples they decode to, 16-bit.
    WaveHeader adpcm = readWaveHeader(waveDeclaring(44100, 1000, 1, 4));
    adpcm.formatTag = 0x11;
    EXPECT_EQ(600 + 500 + 2000 + filter + 4000, decodingBytes(adpcm, 600, cd));
    // At 2 MHz the filter holds 512 zero crossings of 45 input frames each, on each side.
    const WaveHeader fast = readWaveHeader(waveDeclaring(2000000, 2000, 1, 8));
    EXPECT_EQ(100 + 2000 + 2 * ((512ull * 2000000 + 44099) / 44100) * 4 + 45 * 4, decodingBytes(fast, 100, cd));
}

TEST(WaveHeader, TheMixersOwnFormatIsTheOneWeighed) {
    // What is within the budget at a mono mixer's rate may not be at a stereo one's.
    const WaveHeader h = readWaveHeader(waveDeclaring(1, 600));
    EXPECT_EQ("", soundRefusal(h, MixFormat{44100, 1, 2}));
    EXPECT_NE("", soundRefusal(h, MixFormat{44100, 2, 2}));
    EXPECT_EQ(600ull * 48000 * 2 * 4, mixedBytes(h, MixFormat{48000, 2, 4}));
}

TEST(WaveHeader, EveryShippedSoundIsTaken) {
    int sounds = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(TARNVIK_RES_DIR)) {
        if (e.path().extension() != ".wav") continue;
        SCOPED_TRACE(e.path().string());
        ++sounds;
        const FileRead file = readRegularFile(e.path(), kMaxSoundFileBytes);
        ASSERT_EQ(FileRead::Status::Ok, file.status);
        const WaveHeader h = readWaveHeader(file.bytes);
        EXPECT_TRUE(h.ok);
        EXPECT_GT(mixedBytes(h, MixFormat{}), 0u);
        EXPECT_EQ("", soundRefusal(h, MixFormat{}));
    }
    EXPECT_GE(sounds, 10);
}

}  // namespace
