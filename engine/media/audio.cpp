#include "engine/media/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "engine/base/console.h"
#include "engine/base/files.h"
#include "engine/media/resources.h"

namespace eng {

namespace {

// The bytes of a file read whole, for a decoder that reads a stream. Within the file cap, so their
// size fits the int SDL takes.
SDL_RWops* fromBytes(const std::string& bytes) { return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())); }

class VirtualBackend : public AudioBackend {
public:
    explicit VirtualBackend(const Clock& c) : clock_(c) {}
    void* load(const std::string& bytes, double* lengthMs, std::string* why) override {
        SDL_AudioSpec spec;
        Uint8* buf = nullptr;
        Uint32 len = 0;
        if (!SDL_LoadWAV_RW(fromBytes(bytes), 1, &spec, &buf, &len)) {
            *why = std::string("cannot be decoded: ") + SDL_GetError();
            return nullptr;
        }
        int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
        double ms = frameBytes > 0 && spec.freq > 0 ? 1000.0 * len / frameBytes / spec.freq : 0;
        SDL_FreeWAV(buf);
        *lengthMs = ms;
        return new double(ms);
    }
    void unload(void* chunk) override { delete static_cast<double*>(chunk); }
    void play(int ch, void* chunk, int loops) override {
        double ms = *static_cast<double*>(chunk);
        ends_[ch] = loops < 0 ? -1 : clock_.now() + msToTicks(ms * (loops + 1));
    }
    void stop(int ch) override { ends_[ch] = 0; }
    bool playing(int ch) const override { return ends_[ch] < 0 || ends_[ch] > clock_.now(); }
    void setVolume(int, double) override {}
    // What the mixer would be asked for, so that a sound refused in a window is refused here too.
    MixFormat format() const override { return {}; }
    // Its sounds keep the engine's time, which stands still along with them.
    void suspend() override {}
    void resume() override {}

private:
    const Clock& clock_;
    std::array<Ticks, kChannels + 1> ends_{};
};

class MixerBackend : public AudioBackend {
public:
    MixerBackend() { Mix_AllocateChannels(kChannels + 1); }
    ~MixerBackend() override {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
    }
    void* load(const std::string& bytes, double* lengthMs, std::string* why) override {
        Mix_Chunk* c = Mix_LoadWAV_RW(fromBytes(bytes), 1);
        if (!c) {
            *why = std::string("cannot be decoded: ") + Mix_GetError();
            return nullptr;
        }
        const MixFormat f = format();
        int frameBytes = f.bytesPerSample * f.channels;
        *lengthMs = frameBytes > 0 && f.rate > 0 ? 1000.0 * c->alen / frameBytes / f.rate : 0;
        return c;
    }
    MixFormat format() const override {
        int freq = 0, channels = 0;
        Uint16 fmt = 0;
        Mix_QuerySpec(&freq, &fmt, &channels);
        return {freq, channels, static_cast<int>(SDL_AUDIO_BITSIZE(fmt) / 8)};
    }
    void unload(void* chunk) override { Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk)); }
    void play(int ch, void* chunk, int loops) override { Mix_PlayChannel(ch, static_cast<Mix_Chunk*>(chunk), loops); }
    void stop(int ch) override { Mix_HaltChannel(ch); }
    bool playing(int ch) const override { return Mix_Playing(ch) != 0; }
    void setVolume(int ch, double v) override { Mix_Volume(ch, static_cast<int>(v * MIX_MAX_VOLUME + 0.5)); }
    void suspend() override {
        for (int ch = 0; ch <= kChannels; ++ch) pausedBefore_[ch] = Mix_Paused(ch) != 0;
        Mix_Pause(-1);
    }
    void resume() override {
        for (int ch = 0; ch <= kChannels; ++ch)
            if (!pausedBefore_[ch]) Mix_Resume(ch);
    }

private:
    std::array<bool, kChannels + 1> pausedBefore_{};
};

}  // namespace

std::unique_ptr<AudioBackend> makeVirtualBackend(const Clock& clock) { return std::make_unique<VirtualBackend>(clock); }

namespace {

// Sound drivers that find no device say so on standard error in lines of their own (ALSA in
// eight); SDL's error holds what failed, and the caller says it once.
class DriverChatterHidden {
public:
    DriverChatterHidden() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~DriverChatterHidden() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    DriverChatterHidden(const DriverChatterHidden&) = delete;
    DriverChatterHidden& operator=(const DriverChatterHidden&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

std::unique_ptr<AudioBackend> makeMixerBackend(std::string* why) {
    DriverChatterHidden quiet;
    const MixFormat wanted;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(wanted.rate, MIX_DEFAULT_FORMAT, wanted.channels, 1024) == 0)
        return std::make_unique<MixerBackend>();
    if (why) *why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
}

Audio::Audio(const Clock& clock, std::unique_ptr<AudioBackend> backend) : clock_(clock), backend_(std::move(backend)) {
    volume_.fill(1.0);
}

Audio::~Audio() {
    dropPrefetched();
    for (int ch = 1; ch <= kChannels; ++ch) backend_->stop(ch);
    for (auto& s : cache_)
        if (s->chunk) backend_->unload(s->chunk);
}

Audio::Decoded Audio::decode(const std::string& file) const {
    Decoded d;
    const FileRead read = readRegularFile(resources().path(file), kMaxSoundFileBytes);
    if (read.status != FileRead::Status::Ok) d.why = refusalReason(read);
    else d.why = soundRefusal(readWaveHeader(read.bytes), backend_->format());
    if (d.why.empty()) d.chunk = backend_->load(read.bytes, &d.lengthMs, &d.why);
    return d;
}

std::map<std::string, Audio::Decoded>& Audio::prefetched() {
    if (prefetching_.valid()) {
        for (auto& [file, d] : prefetching_.get()) prefetched_.try_emplace(file, d);
    }
    return prefetched_;
}

void Audio::dropPrefetched() {
    for (auto& [file, d] : prefetched())
        if (d.chunk) backend_->unload(d.chunk);
    prefetched_.clear();
}

void Audio::prefetch(const std::vector<std::string>& files) {
    // Those loaded now are decoded too: the scene leaving may let them go before the one coming
    // in loads them (a level's next level).
    std::vector<std::string> wanted;
    for (const std::string& f : files)
        if (std::find(wanted.begin(), wanted.end(), f) == wanted.end()) wanted.push_back(f);
    // Asked for again (start-up's first scene, then the change that shows it): on their way.
    if (wanted == askedFor_) return;
    dropPrefetched();
    askedFor_ = wanted;
    if (wanted.empty()) return;
    // Both back ends decode without touching what plays: the mixer's converts to the format the
    // device was opened with, which stays as it is for the run.
    prefetching_ = std::async(std::launch::async, [this, wanted] {
        std::map<std::string, Decoded> out;
        for (const std::string& f : wanted) out[f] = decode(f);
        return out;
    });
}

SoundHandle Audio::load(const std::string& file) {
    if (loadListener_) loadListener_(file);
    for (auto& s : cache_)
        if (s->file == file && !s->released) return s;
    auto s = std::make_shared<Sound>();
    s->file = file;
    Decoded d;
    // Waited for only by a sound it decodes: another is decoded here, as it always was.
    const bool coming = prefetching_.valid() && std::find(askedFor_.begin(), askedFor_.end(), file) != askedFor_.end();
    auto& ready = coming ? prefetched() : prefetched_;
    if (auto it = ready.find(file); it != ready.end()) {
        d = it->second;
        ready.erase(it);
    } else {
        d = decode(file);
    }
    s->chunk = d.chunk;
    s->lengthMs = d.lengthMs;
    if (!s->chunk) print("WARNING: cannot load " + file + ": " + d.why);
    cache_.push_back(s);
    return s;
}

int Audio::freeChannel() const {
    for (int ch = 2; ch <= kChannels; ++ch)
        if (!isPlaying(ch)) return ch;
    return 0;
}

int Audio::play(const SoundHandle& s, PlayOptions o) {
    if (!s || s->released || !s->chunk) return 0;
    int ch = o.channel;
    if (ch < 0 || ch > kChannels) return 0;
    if (ch == 0) ch = freeChannel();
    if (ch == 0) return 0;
    backend_->stop(ch);
    on_[ch] = s;
    applyVolume(ch);
    backend_->play(ch, s->chunk, o.loops);
    history_.push_back({clock_.now(), ch, s->file, o.loops});
    return ch;
}

void Audio::stop(int channel) {
    if (channel < 1 || channel > kChannels) return;
    backend_->stop(channel);
    on_[channel].reset();
}

void Audio::stopAll() {
    for (int ch = 1; ch <= kChannels; ++ch) stop(ch);
}

void Audio::release(const SoundHandle& s) {
    if (!s || s->released) return;
    for (int ch = 1; ch <= kChannels; ++ch)
        if (on_[ch] == s) stop(ch);
    if (s->chunk) backend_->unload(s->chunk);
    s->chunk = nullptr;
    s->released = true;
    std::erase(cache_, s);
}

void Audio::applyVolume(int ch) { backend_->setVolume(ch, volume_[ch] * master_); }

void Audio::setMasterVolume(double v) {
    master_ = std::clamp(v, 0.0, 1.0);
    for (int ch = 1; ch <= kChannels; ++ch) applyVolume(ch);
}

void Audio::setChannelVolume(int channel, double v) {
    if (channel < 1 || channel > kChannels) return;
    volume_[channel] = std::clamp(v, 0.0, 1.0);
    applyVolume(channel);
}

double Audio::channelVolume(int channel) const {
    if (channel < 1 || channel > kChannels) return 0;
    return volume_[channel];
}

void Audio::suspend() {
    if (suspended_) return;
    suspended_ = true;
    backend_->suspend();
}

void Audio::resume() {
    if (!suspended_) return;
    suspended_ = false;
    backend_->resume();
}

bool Audio::isPlaying(int channel) const {
    if (channel < 1 || channel > kChannels) return false;
    return on_[channel] && backend_->playing(channel);
}

std::string Audio::playingFile(int channel) const { return isPlaying(channel) ? on_[channel]->file : std::string(); }

}  // namespace eng
