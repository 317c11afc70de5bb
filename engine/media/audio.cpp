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
#include "engine/media/wave_mix.h"

namespace eng {

namespace {

class VirtualBackend : public AudioBackend {
public:
    explicit VirtualBackend(const Clock& c) : clock_(c) {}
    void* load(std::string bytes, std::uint64_t maxBytes, double* lengthMs, std::string* why) override {
        // Converted as the mixer's would be, so that what a window refuses is refused here too.
        const MixedSamples m = mixWave(bytes, format(), maxBytes, why);
        if (!m.data) return nullptr;
        SDL_free(m.data);
        *lengthMs = soundLengthMs(m.bytes, format());
        return new double(*lengthMs);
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
    void* load(std::string bytes, std::uint64_t maxBytes, double* lengthMs, std::string* why) override {
        const MixFormat f = format();
        const MixedSamples m = mixWave(bytes, f, maxBytes, why);
        if (!m.data) return nullptr;
        Mix_Chunk* c = Mix_QuickLoad_RAW(m.data, static_cast<Uint32>(m.bytes));
        if (!c) {
            SDL_free(m.data);
            *why = std::string("cannot be decoded: ") + Mix_GetError();
            return nullptr;
        }
        // The chunk owns its samples: Mix_FreeChunk lets them go with it.
        c->allocated = 1;
        *lengthMs = soundLengthMs(m.bytes, f);
        return c;
    }
    MixFormat format() const override {
        int freq = 0, channels = 0;
        Uint16 fmt = 0;
        Mix_QuerySpec(&freq, &fmt, &channels);
        return {freq, channels, static_cast<int>(SDL_AUDIO_BITSIZE(fmt) / 8), fmt};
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

namespace {

// The name a sound is held and decoded by: the spellings of one path (zasoby/./x.wav,
// zasoby//x.wav, zasoby/../zasoby/x.wav) come to one, as the pictures' do. One with no such
// spelling (outside the resource folder) is held by the name it was asked for.
std::string soundName(const std::string& file) {
    std::string name = Resources::normalName(file);
    return name.empty() ? file : name;
}

std::string megabytes(std::uint64_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

}  // namespace

Audio::Audio(const Clock& clock, std::unique_ptr<AudioBackend> backend) : clock_(clock), backend_(std::move(backend)) {
    volume_.fill(1.0);
}

Audio::~Audio() {
    dropPrefetched();
    for (int ch = 1; ch <= kChannels; ++ch) backend_->stop(ch);
    for (auto& [file, s] : cache_)
        if (s->chunk) unload(s->chunk, s->bytes);
}

bool Audio::take(std::uint64_t bytes) {
    std::lock_guard<std::mutex> l(heldMutex_);
    if (bytes > kMaxHeldSoundBytes - held_) return false;
    held_ += bytes;
    return true;
}

void Audio::give(std::uint64_t bytes) {
    std::lock_guard<std::mutex> l(heldMutex_);
    held_ -= std::min(bytes, held_);
}

void Audio::unload(void* chunk, std::uint64_t bytes) {
    backend_->unload(chunk);
    give(bytes);
}

Audio::Decoded Audio::decode(const std::string& file) {
    Decoded d;
    std::uint64_t taken = 0;
    try {
        FileRead read = readRegularFile(resources().path(file), kMaxSoundFileBytes);
        if (read.status != FileRead::Status::Ok) {
            d.why = refusalReason(read);
            return d;
        }
        const MixFormat format = backend_->format();
        const WaveHeader header = readWaveHeader(read.bytes);
        d.why = soundRefusal(header, format);
        if (!d.why.empty()) return d;
        // Weighed at what decoding it holds at its most, then at what the sound holds.
        const std::uint64_t most = decodingBytes(header, read.bytes.size(), format);
        if (!take(most)) {
            d.why = "decoding it would take the sounds held at once past " + megabytes(kMaxHeldSoundBytes);
            return d;
        }
        taken = most;
        const std::uint64_t mixed = mixedBytes(header, format);
        d.chunk = backend_->load(std::move(read.bytes), mixed, &d.lengthMs, &d.why);
        if (d.chunk) d.bytes = mixed;
    } catch (const std::bad_alloc&) {
        d.why = "ran out of memory while it was decoded";
    }
    give(taken - d.bytes);
    return d;
}

std::map<std::string, Audio::Decoded>& Audio::prefetched() {
    if (prefetching_.valid()) {
        for (auto& [file, d] : prefetching_.get())
            if (!prefetched_.try_emplace(file, d).second && d.chunk) unload(d.chunk, d.bytes);
    }
    return prefetched_;
}

void Audio::dropPrefetched() {
    for (auto& [file, d] : prefetched())
        if (d.chunk) unload(d.chunk, d.bytes);
    prefetched_.clear();
}

void Audio::prefetch(const std::vector<std::string>& files) {
    std::vector<std::string> wanted;
    std::unordered_set<std::string> seen;
    for (const std::string& f : files) {
        std::string name = soundName(f);
        if (seen.insert(name).second) wanted.push_back(std::move(name));
    }
    // Asked for again (start-up's first scene, then the change that shows it): on their way.
    if (seen == asked_) return;
    dropPrefetched();
    asked_ = std::move(seen);
    // Those held now are not decoded again: the scene leaving may let them go before the one
    // coming in loads them (a level's next level), and release() then keeps them for it.
    std::vector<std::string> missing;
    for (std::string& f : wanted)
        if (!cache_.contains(f)) missing.push_back(std::move(f));
    if (missing.empty()) return;
    // Both back ends decode without touching what plays: the mixer's converts to the format the
    // device was opened with, which stays as it is for the run.
    try {
        prefetching_ = std::async(std::launch::async, [this, missing] {
            std::map<std::string, Decoded> out;
            try {
                for (const std::string& f : missing) out[f] = decode(f);
            } catch (const std::bad_alloc&) {
                // Those not decoded are decoded as their scene loads them.
            }
            return out;
        });
    } catch (const std::exception& e) {
        if (!aheadRefused_)
            print(std::string("WARNING: cannot start the thread that decodes sounds ahead: ") + e.what() +
                  "; each is decoded as its scene loads it");
        aheadRefused_ = true;
    }
}

SoundHandle Audio::load(const std::string& asked) {
    if (loadListener_) loadListener_(asked);
    const std::string file = soundName(asked);
    if (auto it = cache_.find(file); it != cache_.end()) return it->second;
    auto s = std::make_shared<Sound>();
    s->file = file;
    Decoded d;
    // Waited for only by a sound it decodes: another is decoded here, as it always was.
    const bool coming = prefetching_.valid() && asked_.contains(file);
    auto& ready = coming ? prefetched() : prefetched_;
    if (auto it = ready.find(file); it != ready.end()) {
        d = it->second;
        ready.erase(it);
    } else {
        d = decode(file);
    }
    s->chunk = d.chunk;
    s->lengthMs = d.lengthMs;
    s->bytes = d.bytes;
    if (!s->chunk) print("WARNING: cannot load " + asked + ": " + d.why);
    cache_.emplace(file, s);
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
    if (s->chunk) {
        // Asked for by the scene on its way: kept for it, as prefetch() counted on.
        if (asked_.contains(s->file) && !prefetched_.contains(s->file)) prefetched_.emplace(s->file, Decoded{s->chunk, s->lengthMs, {}, s->bytes});
        else unload(s->chunk, s->bytes);
    }
    s->chunk = nullptr;
    s->bytes = 0;
    s->released = true;
    if (auto it = cache_.find(s->file); it != cache_.end() && it->second == s) cache_.erase(it);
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
