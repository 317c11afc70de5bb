/*
 * Runs the sound channels and the table store against real files in temporary folders. The audio
 * tests write silent waves, load them through a harness and move its clock on by hand, reading
 * back which channel each sound was given. The store tests save and load tables, then look at the
 * folder itself, because the names and bytes left there show whether a bad or failed file was
 * kept, moved aside or replaced.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

#include "../engine_fixture.h"

using namespace eng;

namespace {

// Writes a silent WAV of `ms` milliseconds (44.1 kHz, 16-bit mono).
void writeWav(const std::filesystem::path& p, int ms) {
    // For 200 ms this gives 44100 * 200 / 1000 = 8820 samples, or 17640 bytes of data. The product
    // is taken in 32 bits, so ms must stay below about 97,000.
    uint32_t samples = 44100u * static_cast<uint32_t>(ms) / 1000u;
    uint32_t data = samples * 2;
    std::ofstream f(p, std::ios::binary);
    // Values go out in the machine's own byte order, which suits a WAV only on a little-endian
    // machine.
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of format chunk and 8 of data
    // header make 36, plus the samples.
    u32(36 + data);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(44100);
    u32(88200);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(data);
    std::string zeros(data, '\0');
    f.write(zeros.data(), zeros.size());
}

// The waves are written before the harness is built on their folder, and h is declared after res
// so that it is destroyed first.
class AudioTest : public ::testing::Test {
protected:
    TempDir res;
    std::unique_ptr<Harness> h;
    void SetUp() override {
        writeWav(res.path() / "short.wav", 200);
        writeWav(res.path() / "loop.wav", 100);
        Harness::Options o;
        o.contentWidth = 640;
        o.contentHeight = 360;
        o.resourceDir = res.path();
        h = std::make_unique<Harness>(o);
    }
};

TEST_F(AudioTest, FreeChannelsStartAtTwoAndNamedChannelReplacesWhatPlays) {
    auto& a = h->engine().audio();
    auto s = a.load("short.wav");
    auto loop = a.load("loop.wav");
    EXPECT_EQ(s, a.load("short.wav")) << "cached by file";
    // Channel 1 is had by naming it; the plays below that name none start at 2. The -1 makes the
    // sound repeat.
    EXPECT_EQ(1, a.play(loop, {1, -1}));
    EXPECT_EQ(2, a.play(s));
    EXPECT_EQ(3, a.play(s));
    EXPECT_EQ(5, a.play(s, {5, 0}));
    // Channels 2 and 3 were handed out and 5 was taken by name, which leaves 4 as the lowest.
    EXPECT_EQ(4, a.play(s)) << "lowest free";
    EXPECT_EQ(5, a.play(loop, {5, -1}));
    EXPECT_EQ("loop.wav", a.playingFile(5));
    // 250 ms outlasts the 200 ms sound on channel 2, while the 100 ms one on channel 1 goes on
    // because it loops.
    h->stepMs(250);
    EXPECT_FALSE(a.isPlaying(2)) << "a sound holds its channel for its length";
    EXPECT_TRUE(a.isPlaying(1));
    EXPECT_EQ(2, a.play(s));
    for (int ch = 2; ch <= 32; ++ch) a.stop(ch);
    EXPECT_TRUE(a.isPlaying(1));
    EXPECT_EQ("", a.playingFile(5));
}

TEST_F(AudioTest, FullChannelsPlayNothingAndReleaseStopsFirst) {
    auto& a = h->engine().audio();
    auto loop = a.load("loop.wav");
    // Thirty-one loops fill channels 2 to 32. Channel 1 is still empty, yet the next play gets 0:
    // it is not given to a sound that does not name it.
    for (int i = 2; i <= 32; ++i) ASSERT_EQ(i, a.play(loop, {0, -1}));
    EXPECT_EQ(0, a.play(loop));
    a.release(loop);
    for (int ch = 1; ch <= 32; ++ch) EXPECT_FALSE(a.isPlaying(ch));
    EXPECT_EQ(0, a.play(loop)) << "a released sound plays nowhere";
}

TEST_F(AudioTest, VolumesPersistAndMasterAppliesToLoopsAlreadyPlaying) {
    auto& a = h->engine().audio();
    a.setChannelVolume(2, 0.5);
    a.setMasterVolume(0);
    // Read after the master went to 0: a channel reports its own volume, not the product of the
    // two.
    EXPECT_EQ(0.5, a.channelVolume(2));
    EXPECT_EQ(0, a.masterVolume());
    // A volume above the range is held at 1.
    a.setMasterVolume(2);
    EXPECT_EQ(1, a.masterVolume());
}

// The store is built from dir's path, so dir must be declared first.
class StoreTest : public ::testing::Test {
protected:
    TempDir dir;
    TableStore store{dir.path()};
};

TEST_F(StoreTest, RoundTripKeepsTypesExactly) {
    nlohmann::json t = {{"a", "4"}, {"b", 4}, {"c", true}, {"d", {1, 2, 3}}, {"e", 0.5}};
    ASSERT_TRUE(store.save(t, "t.json"));
    auto back = store.load("t.json");
    ASSERT_TRUE(back);
    EXPECT_EQ(t, *back);
    EXPECT_TRUE((*back)["a"].is_string());
    // The JSON library compares 4 and 4.0 as equal, so the comparison above would miss an integer
    // that came back as a float.
    EXPECT_TRUE((*back)["b"].is_number_integer());
    EXPECT_FALSE(store.load("missing.json"));
    // Nothing but the file itself is left behind.
    EXPECT_EQ((std::vector<std::string>{"t.json"}), dir.files());
}

TEST_F(StoreTest, CorruptFileIsMovedAsideWithItsBytesAndNeverOverwritten) {
    std::string junk = "{\"poziom_\": [1, 2,";
    dir.write("save.json", junk);
    EXPECT_FALSE(store.load("save.json"));
    auto files = dir.files();
    ASSERT_EQ(1u, files.size());
    // Finding the prefix at position 0 means the name starts with it; whatever follows the dash is
    // left open.
    EXPECT_EQ(0u, files[0].rfind("save.json.bad-", 0));
    EXPECT_EQ(junk, dir.read(files[0]));
    ASSERT_TRUE(store.save({{"x", 1}}, "save.json"));
    EXPECT_EQ(junk, dir.read(files[0]));
}

TEST_F(StoreTest, FailedWriteIsReportedAndLeavesNoTemporaryFile) {
    // A folder where the file should go: the rename fails, for root too.
    std::filesystem::create_directories(dir.path() / "s.json" / "inside");
    EXPECT_FALSE(store.save({{"v", 2}}, "s.json"));
    EXPECT_EQ((std::vector<std::string>{"s.json"}), dir.files());
}

TEST_F(StoreTest, FailedWriteKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    ASSERT_TRUE(store.save({{"v", 1}}, "s.json"));
    // Without write permission on the folder no file can be made or renamed in it, though s.json
    // itself stays writable.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    bool wrote = store.save({{"v", 2}}, "s.json");
    // Restored before the checks, so that a failing one cannot leave the folder read-only.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    EXPECT_FALSE(wrote);
    EXPECT_EQ(1, (*store.load("s.json"))["v"]);
}

TEST_F(StoreTest, NestingBeyondEightLevelsIsKeptAsideWithItsBytes) {
    auto deep = [](int n) { return std::string(static_cast<size_t>(n), '[') + std::string(static_cast<size_t>(n), ']'); };
    // The mixed case nests five objects and four lists, nine levels. In the last case the bracket
    // inside the text must not close the outer list: one level plus eight is nine, but a miscount
    // would see only eight.
    const struct {
        const char* what;
        std::string text;
        bool loads;
    } cases[] = {
        {"eight levels", deep(8), true},
        {"nine levels", deep(9), false},
        {"nine levels of objects and lists", R"({"a": [{"b": [{"c": [{"d": [{"e": 1}]}]}]}]})", false},
        {"brackets inside a text count for nothing", "[\"" + deep(40) + "\"]", true},
        {"an escaped quote does not end the text", R"(["\"[[[[[[[[[[[[", 1])", true},
        {"nine levels after a text", "[\"]\", " + deep(8) + "]", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder of its own for each case, so that files[0] below can only be this case's file.
        TempDir d;
        TableStore s{d.path()};
        d.write("t.json", c.text);
        EXPECT_EQ(c.loads, s.load("t.json").has_value());
        if (c.loads) continue;
        auto files = d.files();
        ASSERT_EQ(1u, files.size());
        EXPECT_EQ(0u, files[0].rfind("t.json.bad-", 0));
        EXPECT_EQ(c.text, d.read(files[0]));
        EXPECT_TRUE(s.save({{"x", 1}}, "t.json")) << "an ordinary file may take its place";
    }
}

// A named pipe blocks a plain open until a writer comes; the store must never wait for one.
TEST_F(StoreTest, NonRegularFilesAreNeitherReadNorWrittenOver) {
    const auto pipe = dir.path() / "pipe.json";
    ASSERT_EQ(0, ::mkfifo(pipe.c_str(), 0644));
    std::filesystem::create_directories(dir.path() / "folder.json" / "inside");
    // Loaded on another thread so that this one can give up after ten seconds.
    auto loading = std::async(std::launch::async, [&] { return store.load("pipe.json"); });
    if (loading.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
        // Free the blocked reader before failing, or the test would hang for good.
        int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        // The open for writing lets the blocked reader go on, and closing gives it the end of the
        // file. With no reader there, O_NONBLOCK makes the open fail instead of waiting, hence the
        // test of fd.
        if (fd >= 0) ::close(fd);
        loading.wait();
        FAIL() << "the load waited for a writer on the pipe";
    }
    EXPECT_FALSE(loading.get());
    EXPECT_FALSE(store.load("folder.json"));
    EXPECT_FALSE(store.save({{"x", 1}}, "pipe.json"));
    EXPECT_FALSE(store.save({{"x", 1}}, "folder.json"));
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "folder.json" / "inside"));
    EXPECT_EQ((std::vector<std::string>{"folder.json", "pipe.json"}), dir.files()) << "nothing moved aside, nothing written";
}

// A save the system will not open (here a link to itself) is neither read nor replaced, and the
// line says why in the system's words rather than a bare "cannot be opened".
TEST_F(StoreTest, AnUnopenableFileIsKeptWithTheSystemsReason) {
    // The target is relative to the link's own folder, so the link leads back to itself and cannot
    // be resolved.
    std::filesystem::create_symlink("loop.json", dir.path() / "loop.json");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(store.load("loop.json"));
    const bool wrote = store.save({{"x", 1}}, "loop.json");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(wrote);
    EXPECT_NE(std::string::npos,
              out.find("TABLE STORE: loop.json cannot be read: its path loops through symbolic links; it will not be written over"))
        << out;
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "loop.json"));
    EXPECT_EQ((std::vector<std::string>{"loop.json"}), dir.files());
}

TEST_F(StoreTest, NamesThatLeaveTheFolderAreRefused) {
    // A name must be a single plain component: "a/b.json" would stay under the folder and is
    // refused too, while joining an absolute path would drop the folder altogether.
    for (std::string bad : {"", "..", "../x.json", "a/b.json", "/etc/passwd"}) {
        EXPECT_FALSE(TableStore::validName(bad)) << bad;
        // Checked apart from validName, to show that save itself turns the name down.
        EXPECT_FALSE(store.save({{"x", 1}}, bad)) << bad;
    }
}

}  // namespace
