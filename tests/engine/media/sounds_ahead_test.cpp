// Sounds asked for ahead of the scene that loads them are decoded on another thread; loading them
// then takes what was decoded, refusals said as a load says them, and what nobody loaded is let go.
#include <gtest/gtest.h>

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
    void* load(const std::string& bytes, double* lengthMs, std::string* why) override {
        void* chunk = inner_->load(bytes, lengthMs, why);
        std::lock_guard<std::mutex> l(log_.m);
        log_.decoded.emplace_back(bytes.substr(0, 4), std::this_thread::get_id());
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
    // The change went elsewhere: b, never loaded, is let go; a, loaded, is asked for again (the
    // scene holding it may let it go before the next one loads it).
    audio->prefetch({"a.wav"});
    audio->release(a);
    SoundHandle again = audio->load("a.wav");
    EXPECT_TRUE(again->chunk);
    EXPECT_EQ(decodes(), 3u) << "the copy asked for ahead is the one loaded";
    EXPECT_EQ(held(), 1);
    audio->prefetch({"b.wav"});
    audio.reset();
    EXPECT_EQ(held(), 0) << "nothing held once the audio goes, what was on its way included";
}

}  // namespace
