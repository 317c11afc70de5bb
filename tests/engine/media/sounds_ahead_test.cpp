// Sounds asked for ahead of the scene that loads them are decoded on another thread; loading them
// then takes what was decoded, refusals said as a load says them, and what nobody loaded is let go.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "../engine_fixture.h"
#include "support/media_fixtures.h"

using namespace eng;

namespace {

// The virtual back end, noting on which thread each sound is decoded and how many chunks are held.
class Recording : public AudioBackend {
public:
    struct Log {
        std::mutex m;
        std::vector<std::pair<std::string, std::thread::id>> decoded;  // the bytes' first word
        int held = 0;
    };
    Recording(const Clock& c, Log& log) : inner_(makeVirtualBackend(c)), log_(log) {}
    void* load(std::string bytes, std::uint64_t maxBytes, double* lengthMs, std::string* why) override {
        const std::string word = bytes.substr(0, 4);
        void* chunk = inner_->load(std::move(bytes), maxBytes, lengthMs, why);
        std::lock_guard<std::mutex> l(log_.m);
        log_.decoded.emplace_back(word, std::this_thread::get_id());
        if (chunk) ++log_.held;
        return chunk;
    }
    MixFormat format() const override { return inner_->format(); }
    void unload(void* chunk) override {
        {
            std::lock_guard<std::mutex> l(log_.m);
            --log_.held;
        }
        inner_->unload(chunk);
    }
    void play(int ch, void* chunk, int loops) override { inner_->play(ch, chunk, loops); }
    void stop(int ch) override { inner_->stop(ch); }
    bool playing(int ch) const override { return inner_->playing(ch); }
    void setVolume(int ch, double v) override { inner_->setVolume(ch, v); }
    void suspend() override {}
    void resume() override {}

private:
    std::unique_ptr<AudioBackend> inner_;
    Log& log_;
};

class SoundsAhead : public ::testing::Test {
protected:
    void SetUp() override {
        res.write("a.wav", mediatest::waveDeclaring(44100, 8820));
        res.write("b.wav", mediatest::waveDeclaring(44100, 13230));
        res.write("broken.wav", "RIFF and nothing more");
        Harness::Options o;
        o.resourceDir = res.path();
        h = std::make_unique<Harness>(o);
        audio = std::make_unique<Audio>(clock, std::make_unique<Recording>(clock, log));
    }
    int held() {
        std::lock_guard<std::mutex> l(log.m);
        return log.held;
    }
    size_t decodes() {
        std::lock_guard<std::mutex> l(log.m);
        return log.decoded.size();
    }
    TempDir res;
    std::unique_ptr<Harness> h;  // the resource root
    FixedClock clock;
    Recording::Log log;
    std::unique_ptr<Audio> audio;
};

TEST_F(SoundsAhead, ASoundAskedForAheadIsDecodedElsewhereAndLoadedAsItWouldBe) {
    audio->prefetch({"a.wav", "b.wav", "a.wav"});
    SoundHandle a = audio->load("a.wav");
    SoundHandle b = audio->load("b.wav");
    ASSERT_TRUE(a && a->chunk && b && b->chunk);
    EXPECT_DOUBLE_EQ(a->lengthMs, 200);
    EXPECT_DOUBLE_EQ(b->lengthMs, 300);
    ASSERT_EQ(decodes(), 2u) << "each file decoded once, asked for twice or not";
    for (auto& [what, thread] : log.decoded) EXPECT_NE(thread, std::this_thread::get_id());
    EXPECT_EQ(audio->load("a.wav"), a) << "cached by file as always";
    // A sound that is no WAV is said when it is loaded, as without asking ahead.
    audio->prefetch({"broken.wav"});
    const size_t lines = h->console().size();
    SoundHandle broken = audio->load("broken.wav");
    EXPECT_EQ(broken->chunk, nullptr);
    ASSERT_EQ(h->console().size(), lines + 1);
    EXPECT_TRUE(h->console().back().starts_with("WARNING: cannot load broken.wav: ")) << h->console().back();
    EXPECT_EQ(audio->play(broken), 0);
}

TEST_F(SoundsAhead, WhatNobodyLoadedIsLetGoWhenOthersAreAskedForOrTheAudioGoes) {
    audio->prefetch({"a.wav", "b.wav"});
    audio->prefetch({"a.wav", "b.wav"});
    SoundHandle a = audio->load("a.wav");
    EXPECT_EQ(decodes(), 2u) << "asked for again while on their way: decoded once";
    EXPECT_EQ(held(), 2);
    // The change went elsewhere: b, never loaded, is let go; a, loaded, is asked for again, and
    // the scene holding it lets it go before the next one loads it: it is kept for that one.
    audio->prefetch({"a.wav"});
    EXPECT_EQ(held(), 1);
    audio->release(a);
    EXPECT_EQ(held(), 1) << "kept for the scene on its way";
    SoundHandle again = audio->load("a.wav");
    EXPECT_TRUE(again->chunk);
    EXPECT_NE(again, a);
    EXPECT_EQ(decodes(), 2u) << "the sound held is the one loaded, never decoded twice";
    EXPECT_EQ(held(), 1);
    audio->release(again);
    audio->prefetch({});
    EXPECT_EQ(held(), 0) << "let go with the next change";
    again = audio->load("a.wav");
    audio->prefetch({"b.wav"});
    audio.reset();
    EXPECT_EQ(held(), 0) << "nothing held once the audio goes, what was on its way included";
}

TEST_F(SoundsAhead, SpellingsOfOneFileAreOneSoundDecodedOnce) {
    audio->prefetch({"a.wav", "./a.wav", "x/../a.wav", ".//a.wav"});
    SoundHandle a = audio->load("a.wav");
    EXPECT_EQ(audio->load("./a.wav"), a);
    EXPECT_EQ(audio->load("x/./../a.wav"), a);
    EXPECT_EQ(decodes(), 1u);
    EXPECT_EQ(held(), 1);
}

// A scene list that names a hundred thousand sounds, none of them there: the list before was made
// unique by a search of those taken so far, for each, and took 80 s.
TEST_F(SoundsAhead, AskingForAHundredThousandSoundsTakesNoLongerThanReadingTheirNames) {
    std::vector<std::string> files;
    for (int i = 0; i < 100000; ++i) files.push_back("missing/" + std::to_string(i) + ".wav");
    const auto start = std::chrono::steady_clock::now();
    audio->prefetch(files);
    audio->prefetch(files);
    SoundHandle last = audio->load(files.back());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(nullptr, last->chunk);
    EXPECT_LT(seconds, 10) << "a hundred thousand files looked for";
}

// Each sound 1 MB of 8-bit samples at 11025 Hz: 16 MB once mixed, 18 MB as it is decoded.
TEST_F(SoundsAhead, TheSoundsHeldAtOnceStayWithinTheirBudget) {
    const std::string wave = mediatest::waveDeclaring(11025, 1u << 20, 1, 8);
    std::vector<SoundHandle> sounds;
    for (int i = 0; i < 8; ++i) {
        res.write("big" + std::to_string(i) + ".wav", wave);
        sounds.push_back(audio->load("big" + std::to_string(i) + ".wav"));
    }
    for (int i = 0; i < 7; ++i) EXPECT_NE(nullptr, sounds[i]->chunk) << i;
    EXPECT_EQ(nullptr, sounds[7]->chunk) << "seven held take 112 MB: the eighth would decode past 128";
    EXPECT_TRUE(h->consoleHas("WARNING: cannot load big7.wav: decoding it would take the sounds held at once past 128 MB"));
    audio->release(sounds[0]);
    audio->release(sounds[7]);
    EXPECT_NE(nullptr, audio->load("big7.wav")->chunk) << "one let go makes room";
}

}  // namespace
