#include "engine/media/sound_file.h"

#include <algorithm>

namespace eng {

namespace {

std::uint32_t le(std::string_view b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

}  // namespace

WaveHeader readWaveHeader(std::string_view b) {
    WaveHeader h;
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return h;
    bool format = false;
    // Chunks of an id and a length each, padded to an even length, walked as the decoder walks
    // them, up to the first data chunk, where it stops. It decodes with the first format chunk
    // and refuses a file whose format comes after its data; a file it could read with another
    // format than the one weighed here is refused whole, so that the sound weighed is the sound
    // decoded.
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string_view id = b.substr(at, 4);
        const std::uint64_t length = le(b, at + 4, 4);
        const std::size_t body = at + 8;
        if (id == "fmt ") {
            if (format) {
                h.fault = "has a second format chunk";
                return h;
            }
            if (length < 16 || body + 16 > b.size()) return h;
            h.formatTag = le(b, body, 2);
            h.channels = le(b, body + 2, 2);
            h.rate = le(b, body + 4, 4);
            h.bitsPerSample = le(b, body + 14, 2);
            format = true;
        } else if (id == "data") {
            if (!format) {
                h.fault = "has its samples before its format chunk";
                return h;
            }
            h.declaredBytes = length;
            h.dataBytes = std::min<std::uint64_t>(length, b.size() - body);
            h.ok = true;
            return h;
        }
        at = static_cast<std::size_t>(std::min<std::uint64_t>(b.size(), body + length + (length & 1)));
    }
    return h;
}

std::uint64_t mixedBytes(const WaveHeader& h, const MixFormat& out) {
    const std::uint64_t frameBits = std::uint64_t(h.bitsPerSample) * h.channels;
    if (frameBits == 0 || h.rate == 0 || out.rate <= 0) return 0;
    // Frames counted at the declared sample size: for a compressed format (4-bit ADPCM) no fewer
    // than it decodes to.
    const std::uint64_t frames = h.dataBytes * 8 / frameBits;
    const std::uint64_t mixedFrames = (frames * static_cast<std::uint64_t>(out.rate) + h.rate - 1) / h.rate;
    return mixedFrames * static_cast<std::uint64_t>(std::max(out.channels, 0)) * static_cast<std::uint64_t>(std::max(out.bytesPerSample, 0));
}

std::uint64_t decodingBytes(const WaveHeader& h, std::uint64_t fileBytes, const MixFormat& out) {
    std::uint64_t samples = h.dataBytes;
    if (h.formatTag == 1 || h.formatTag == 3) {
        // Read as they lie; 24-bit ones are widened to 32.
        if (h.bitsPerSample == 24) samples = samples / 3 * 4;
    } else {
        // The coded bytes, and beside them what they decode to, 16-bit samples.
        samples += h.dataBytes * 8 / std::max<std::uint32_t>(h.bitsPerSample, 1) * 2;
    }
    // The converter keeps, for each side of its filter, 512 zero crossings of input frames as
    // floats, at the input's rate where it is the higher.
    const std::uint64_t crossings = h.rate > std::uint64_t(std::max(out.rate, 1))
                                        ? (std::uint64_t(512) * h.rate + out.rate - 1) / std::max(out.rate, 1)
                                        : 512;
    const std::uint64_t filter = 2 * crossings * h.channels * sizeof(float);
    return fileBytes + samples + filter + mixedBytes(h, out);
}

std::string soundRefusal(const WaveHeader& h, const MixFormat& out) {
    if (!h.ok) return h.fault.empty() ? "is not a WAV sound" : h.fault;
    if (h.dataBytes < h.declaredBytes)
        return "is cut short: it holds " + std::to_string(h.dataBytes) + " of the " + std::to_string(h.declaredBytes) +
               " bytes of samples it declares";
    if (h.rate > kMaxSoundRate)
        return "declares " + std::to_string(h.rate) + " Hz, more than a sound may be converted from (" + std::to_string(kMaxSoundRate) + " Hz)";
    const std::uint64_t bytes = mixedBytes(h, out);
    if (bytes <= kMaxSoundDecodedBytes) return {};
    auto mb = [](std::uint64_t v) { return std::to_string((v + (1u << 20) - 1) >> 20) + " MB"; };
    return "declares " + std::to_string(h.rate) + " Hz, " + std::to_string(h.bitsPerSample) + "-bit, " + std::to_string(h.channels) +
           (h.channels == 1 ? " channel: " : " channels: ") + mb(bytes) + " once mixed, more than a sound may take (" +
           mb(kMaxSoundDecodedBytes) + ")";
}

}  // namespace eng
