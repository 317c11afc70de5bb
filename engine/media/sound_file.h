#pragma once
// What a sound file of the install declares, checked before it is decoded.
//
// The mixer converts a whole sound to its own rate when it loads it: a WAV of a few kilobytes
// that declares one sample a second grows forty-four thousand times over, into gigabytes. So the
// header's rate, channels, sample size and data length are weighed against the size the sound
// would take in the mixer's format before anything is decoded. Only WAV is loaded, the one
// format the game ships and whose header is checked.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

// Well above the largest sound shipped (under 1 MB).
inline constexpr std::size_t kMaxSoundFileBytes = 16u << 20;
// What one sound may take once converted to the mixer's format: six minutes of CD stereo.
inline constexpr std::uint64_t kMaxSoundDecodedBytes = 64ull << 20;
// The highest rate a sound may declare. SDL's converter sizes its filter by the input rate times
// 512 in an int, which passes its range from 4,194,304 Hz on; the highest rates recorded are 768 kHz.
inline constexpr std::uint32_t kMaxSoundRate = 4000000;
// What the sounds held at once may take, the one being decoded counted at its most
// (decodingBytes): the sounds shipped take 4 MB mixed, and one at the cap above decodes within it.
inline constexpr std::uint64_t kMaxHeldSoundBytes = 128ull << 20;

// The format sounds are converted to for playing.
struct MixFormat {
    int rate = 44100;
    int channels = 2;
    int bytesPerSample = 2;
    std::uint16_t sampleFormat = 0;  // SDL's code for its samples (AUDIO_*); 0: signed 16-bit in the machine's order
};

struct WaveHeader {
    bool ok = false;  // a RIFF WAVE file with its format chunk and the start of its data chunk
    std::string fault;  // when not ok for the order of its chunks, why, in words that follow the file's name
    std::uint32_t formatTag = 0;  // 1: PCM, 3: floating point; others are decoded from a code (ADPCM, A-law)
    std::uint32_t rate = 0;
    std::uint32_t channels = 0;
    std::uint32_t bitsPerSample = 0;
    std::uint64_t dataBytes = 0;      // the samples the file holds
    std::uint64_t declaredBytes = 0;  // the samples its data chunk declares
};

WaveHeader readWaveHeader(std::string_view bytes);

// How many bytes the sound takes once converted to `out`.
std::uint64_t mixedBytes(const WaveHeader& header, const MixFormat& out);

// What decoding the sound holds at its most, with the file of `fileBytes` it is read from: the
// file, the samples its decoder reads out of it (expanded where they are coded), the converter's
// filter and the sound converted to `out`, all at once.
std::uint64_t decodingBytes(const WaveHeader& header, std::uint64_t fileBytes, const MixFormat& out);

// Why a sound with this header is not decoded, in words that follow the file's name; empty when
// it may be (a format the decoder cannot take is left to it to refuse). A file cut short in its
// samples is refused too: the decoder would play what is left without a word.
std::string soundRefusal(const WaveHeader& header, const MixFormat& out);

}  // namespace eng
