#pragma once
// Sound on numbered channels 1 to 32, with per-channel volumes and a master volume.
//
// With no audio device (headless runs, CI) the virtual backend keeps the same behaviour on the
// engine clock: a sound occupies its channel for its length, loops occupy it until stopped.
#include <array>
#include <functional>
#include <future>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/clock.h"
#include "engine/media/sound_file.h"

namespace eng {

constexpr int kChannels = 32;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Decodes the bytes of a WAV file (let go as soon as they are read) into at most `maxBytes` of
    // samples in format(): an opaque chunk and the sound's length, or null with the decoder's
    // reason in `why`.
    virtual void* load(std::string bytes, std::uint64_t maxBytes, double* lengthMs, std::string* why) = 0;
    // The format sounds are converted to for playing.
    virtual MixFormat format() const = 0;
    virtual void unload(void* chunk) = 0;
    virtual void play(int channel, void* chunk, int loops) = 0;  // loops: -1 without end
    virtual void stop(int channel) = 0;
    virtual bool playing(int channel) const = 0;
    virtual void setVolume(int channel, double v) = 0;
    // Every channel stands still where it is, and later goes on; a channel that stood paused
    // before stays so.
    virtual void suspend() = 0;
    virtual void resume() = 0;
};

std::unique_ptr<AudioBackend> makeVirtualBackend(const Clock& clock);
// Null when no audio device can be opened; `why` then holds the reason.
std::unique_ptr<AudioBackend> makeMixerBackend(std::string* why = nullptr);

struct Sound {
    std::string file;
    double lengthMs = 0;
    void* chunk = nullptr;
    std::uint64_t bytes = 0;  // what it holds of kMaxHeldSoundBytes
    bool released = false;
};
using SoundHandle = std::shared_ptr<Sound>;

struct PlayOptions {
    int channel = 0;  // 0: the lowest free channel from 2 up
    int loops = 0;    // extra repeats; -1 without end
};

class Audio {
public:
    Audio(const Clock& clock, std::unique_ptr<AudioBackend> backend);
    ~Audio();

    // Loads a WAV file (named relative to the resource root); sounds are cached by file, two
    // spellings of one name (zasoby/./x.wav, zasoby//x.wav) being one file. A file the reader
    // refuses, that is no WAV, whose chunks the decoder could read otherwise than the header is
    // weighed, whose samples would pass kMaxSoundDecodedBytes once mixed, or whose decoding would
    // take the sounds held at once past kMaxHeldSoundBytes is not decoded, and one that runs out
    // of memory while it is decoded is let go: one console line names it, and the sound plays as
    // silence, as a missing one does.
    SoundHandle load(const std::string& file);
    // Sounds a scene on its way will load: decoded on a thread of their own meanwhile, so that
    // load() finds them ready instead of decoding them in the frame that makes the scene. Those
    // asked for before and not loaded since are let go. One held already is not decoded again:
    // should its scene let it go first, it is kept for the one coming in.
    void prefetch(const std::vector<std::string>& files);
    // Called with the file of every load() (tools that list what each scene loads).
    void setLoadListener(std::function<void(const std::string&)> fn) { loadListener_ = std::move(fn); }
    // Plays on the given channel (stopping what plays there) or on a free one; returns the
    // channel, or 0 when nothing could play.
    int play(const SoundHandle& s, PlayOptions o = {});
    void stop(int channel);
    void stopAll();
    // Stops the sound wherever it plays, then lets it go.
    void release(const SoundHandle& s);

    void setMasterVolume(double v);
    double masterVolume() const { return master_; }
    void setChannelVolume(int channel, double v);
    double channelVolume(int channel) const;

    // While nobody sees the game (its window minimised): every sound stands still, and goes on
    // from there on resume().
    void suspend();
    void resume();
    bool suspended() const { return suspended_; }

    bool isPlaying(int channel) const;
    // The file playing on a channel, empty when it is silent.
    std::string playingFile(int channel) const;
    int freeChannel() const;

    struct Played {
        Ticks at;
        int channel;
        std::string file;
        int loops;
    };
    const std::vector<Played>& history() const { return history_; }

private:
    // A sound read and decoded: the chunk, or why there is none.
    struct Decoded {
        void* chunk = nullptr;
        double lengthMs = 0;
        std::string why;
        std::uint64_t bytes = 0;  // what it holds of kMaxHeldSoundBytes
    };
    // On the prefetch thread or the frame loop's.
    Decoded decode(const std::string& file);
    // Takes `bytes` of kMaxHeldSoundBytes, or none when they are not there.
    bool take(std::uint64_t bytes);
    void give(std::uint64_t bytes);
    void unload(void* chunk, std::uint64_t bytes);
    // The sounds prefetched, once their decoding is over (waited for at most once).
    std::map<std::string, Decoded>& prefetched();
    void dropPrefetched();
    void applyVolume(int channel);
    std::future<std::map<std::string, Decoded>> prefetching_;
    std::unordered_set<std::string> asked_;  // the files of the last prefetch, by name as the cache keys them
    std::map<std::string, Decoded> prefetched_;
    bool aheadRefused_ = false;  // no thread could be had to decode ahead, said once
    std::function<void(const std::string&)> loadListener_;
    const Clock& clock_;
    std::unique_ptr<AudioBackend> backend_;
    std::mutex heldMutex_;
    std::uint64_t held_ = 0;  // of kMaxHeldSoundBytes, by the sounds held and those being decoded
    std::unordered_map<std::string, SoundHandle> cache_;
    std::array<SoundHandle, kChannels + 1> on_{};
    std::array<double, kChannels + 1> volume_{};
    double master_ = 1;
    bool suspended_ = false;
    std::vector<Played> history_;
};

}  // namespace eng
