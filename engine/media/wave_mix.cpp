#include "engine/media/wave_mix.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace eng {

namespace {

constexpr const char* kOutOfMemory = "ran out of memory while it was decoded";

// SDL's reason, or the one every media decoder gives when memory ran out.
std::string sdlFailure(const char* what) {
    const char* error = SDL_GetError();
    if (std::strcmp(error, "Out of memory") == 0) return kOutOfMemory;
    return std::string(what) + error;
}

SDL_AudioFormat sdlFormat(const MixFormat& f) { return f.sampleFormat ? f.sampleFormat : AUDIO_S16SYS; }

struct StreamCloser {
    void operator()(SDL_AudioStream* s) const { SDL_FreeAudioStream(s); }
};

// The buffer made to fit the sound: pages past it were never touched, but a heap buffer would keep
// them.
MixedSamples fitted(MixedSamples m) {
    if (auto* smaller = static_cast<std::uint8_t*>(SDL_realloc(m.data, std::max<std::size_t>(m.bytes, 1)))) m.data = smaller;
    return m;
}

// Input frames handed to the converter at once: its own work buffer is a few times this.
constexpr int kSliceFrames = 16384;

// SDL's converter keeps back the last 512 frames it is given when it resamples, and its flush
// never hands them over: every resampled sound lost its last 512 frames, and one of 512 came out
// empty. Silence put after the samples is what it keeps back, and the sound is cut to its length.
constexpr int kTailFrames = 4096;

// Silence in the decoder's format: WAV files give unsigned samples only at 8 bits.
Uint8 silenceByte(SDL_AudioFormat f) { return SDL_AUDIO_ISSIGNED(f) || SDL_AUDIO_ISFLOAT(f) ? 0 : 0x80; }

}  // namespace

double soundLengthMs(std::size_t bytes, const MixFormat& f) {
    const int frameBytes = f.bytesPerSample * f.channels;
    return frameBytes > 0 && f.rate > 0 ? 1000.0 * double(bytes) / frameBytes / f.rate : 0;
}

MixedSamples mixWave(std::string& file, const MixFormat& out, std::uint64_t maxBytes, std::string* why) {
    SDL_AudioSpec spec;
    Uint8* raw = nullptr;
    Uint32 rawBytes = 0;
    // Within the file cap, so its size fits the int SDL takes.
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1, &spec, &raw, &rawBytes)) {
        *why = sdlFailure("cannot be decoded: ");
        return {};
    }
    std::string().swap(file);
    std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> samples(raw, SDL_FreeWAV);
    const int outFrame = out.bytesPerSample * out.channels;
    const int inFrame = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    if (outFrame <= 0 || inFrame <= 0 || out.rate <= 0 || spec.freq <= 0) {
        *why = "cannot be decoded: it has no samples of any size";
        return {};
    }
    // The frames the sound has, at the mixer's rate.
    const std::uint64_t frames = (std::uint64_t(rawBytes / inFrame) * out.rate + spec.freq - 1) / spec.freq;
    const std::size_t capacity = static_cast<std::size_t>(std::min(frames * outFrame, maxBytes / outFrame * outFrame));
    MixedSamples m;
    if (spec.format == sdlFormat(out) && spec.channels == out.channels && spec.freq == out.rate) {
        // Already as the mixer plays it: the decoder's buffer is the sound.
        m.bytes = std::min<std::size_t>(rawBytes / outFrame * outFrame, capacity);
        m.data = samples.release();
        return fitted(m);
    }
    std::unique_ptr<SDL_AudioStream, StreamCloser> stream(
        SDL_NewAudioStream(spec.format, spec.channels, spec.freq, sdlFormat(out), static_cast<Uint8>(out.channels), out.rate));
    if (!stream) {
        *why = sdlFailure("cannot be converted: ");
        return {};
    }
    std::unique_ptr<Uint8, decltype(&SDL_free)> buffer(static_cast<Uint8*>(SDL_malloc(std::max<std::size_t>(capacity, 1))), SDL_free);
    if (!buffer) {
        *why = kOutOfMemory;
        return {};
    }
    std::size_t got = 0;
    // What the converter has ready goes into the buffer as it comes; past the buffer's end, the
    // converter's last frames are dropped.
    auto drain = [&] {
        for (int ready; (ready = SDL_AudioStreamAvailable(stream.get())) > 0;) {
            const std::size_t room = (capacity - got) / outFrame * outFrame;
            if (room == 0) {
                SDL_AudioStreamClear(stream.get());
                return true;
            }
            const int n = SDL_AudioStreamGet(stream.get(), buffer.get() + got, static_cast<int>(std::min<std::size_t>(room, ready)));
            if (n < 0) return false;
            if (n == 0) return true;
            got += static_cast<std::size_t>(n);
        }
        return true;
    };
    const std::size_t slice = std::size_t(kSliceFrames) * inFrame;
    for (std::size_t at = 0; at < rawBytes / inFrame * inFrame; at += slice) {
        const std::size_t n = std::min<std::size_t>(slice, rawBytes / inFrame * inFrame - at);
        if (SDL_AudioStreamPut(stream.get(), raw + at, static_cast<int>(n)) != 0 || !drain()) {
            *why = sdlFailure("cannot be converted: ");
            return {};
        }
    }
    if (spec.freq != out.rate) {
        Uint8 silence[4096];
        std::memset(silence, silenceByte(spec.format), sizeof silence);
        const std::size_t silenceBytes = sizeof silence / inFrame * inFrame;
        for (std::size_t put = 0; put < std::size_t(kTailFrames) * inFrame; put += silenceBytes) {
            if (SDL_AudioStreamPut(stream.get(), silence, static_cast<int>(silenceBytes)) != 0 || !drain()) {
                *why = sdlFailure("cannot be converted: ");
                return {};
            }
        }
    }
    if (SDL_AudioStreamFlush(stream.get()) != 0 || !drain()) {
        *why = sdlFailure("cannot be converted: ");
        return {};
    }
    m.bytes = got;
    m.data = buffer.release();
    return fitted(m);
}

}  // namespace eng
