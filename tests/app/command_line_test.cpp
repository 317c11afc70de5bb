// The game binary as a shell starts it: options out of range and scripts that are not a script
// are refused at once with exit code 2, --help lists the options, and a machine without a sound
// device is told so in one line. Every run is killed by `timeout` should it hang, which shows as
// an exit code of 137.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "engine/platform/testing.h"

namespace {

const std::string kQuiet = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy";

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

struct Outcome {
    int code = -1;
    std::vector<std::string> out, err;
};

// The binary with `args`, in `work` (its current folder) under `env`.
Outcome run(const eng::TempDir& work, const std::string& args, const std::string& env = kQuiet) {
    // Under LeakSanitizer the list of suppressions used would stand on standard error too.
    const std::string cmd = "cd '" + work.path().string() + "' && LSAN_OPTIONS=\"${LSAN_OPTIONS:-}:print_suppressions=0\" env " + env +
                            " timeout -s KILL 30 '" + TARNVIK_GAME_BIN + "' " + args + " > out.txt 2> err.txt";
    const int status = std::system(cmd.c_str());
    Outcome r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = linesOf(work.read("out.txt"));
    r.err = linesOf(work.read("err.txt"));
    return r;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (auto& l : lines) s += l + "\n";
    return s;
}

bool isUsageLine(const std::string& l) { return l.rfind("usage: tarnvik [--window WxH]", 0) == 0; }

TEST(CommandLine, AScriptThatIsNoScriptIsRefusedInOneLine) {
    eng::TempDir work, data;
    ASSERT_EQ(0, ::mkfifo((work.path() / "pipe").c_str(), 0644));
    std::filesystem::create_directory(work.path() / "folder");
    // Comment lines, so that only the size can be at fault.
    const std::string line = "# " + std::string(62, 'x') + "\n";
    std::string big;
    while (big.size() + line.size() <= eng::kMaxFileBytes) big += line;
    big += std::string(eng::kMaxFileBytes - big.size(), '#');
    work.write("at_cap.txt", big);
    work.write("over_cap.txt", big + "\n");
    struct Case {
        std::string file, why;
    };
    const Case cases[] = {
        {"/dev/zero", "it is not a regular file"},
        {"pipe", "it is not a regular file"},
        {"folder", "it is not a regular file"},
        {"over_cap.txt", "it is larger than " + std::to_string(eng::kMaxFileBytes) + " bytes"},
        {"missing.txt", "it does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Outcome r = run(work, "--headless --data-dir '" + data.path().string() + "' --script " + c.file);
        EXPECT_EQ(2, r.code) << joined(r.err);
        EXPECT_EQ(std::vector<std::string>{"cannot read script " + c.file + ": " + c.why}, r.err);
        EXPECT_TRUE(r.out.empty()) << "nothing started: " << joined(r.out);
    }
    // A script of exactly the cap is read, and ends the run when it runs out.
    const Outcome atCap = run(work, "--headless --data-dir '" + data.path().string() + "' --script at_cap.txt");
    EXPECT_EQ(0, atCap.code) << joined(atCap.err);
    EXPECT_TRUE(atCap.err.empty()) << joined(atCap.err);
}

TEST(CommandLine, AWindowSizeOutOfRangeIsRefusedWithTheUsageLine) {
    eng::TempDir work, data;
    work.write("quit.txt", "wait 100\nshot frame.png\nquit\n");
    for (const char* size : {"99999x99999", "16385x100", "100x16385", "0x600", "640x0", "-640x480", "640x-480", "+640x480", "640",
                             "x480", "640x480x2", "640 x480", "0x0"}) {
        SCOPED_TRACE(size);
        const Outcome r = run(work, std::string("--headless --window '") + size + "' --data-dir '" + data.path().string() + "' --script quit.txt");
        EXPECT_EQ(2, r.code) << joined(r.err);
        ASSERT_EQ(2u, r.err.size()) << joined(r.err);
        EXPECT_EQ("--window needs WIDTHxHEIGHT in pixels, each side 1 to 16384", r.err[0]);
        EXPECT_TRUE(isUsageLine(r.err[1])) << r.err[1];
        EXPECT_FALSE(work.exists("frame.png"));
    }
    for (const char* size : {"1x1", "16384x16"}) {
        SCOPED_TRACE(size);
        const Outcome r = run(work, std::string("--headless --window ") + size + " --data-dir '" + data.path().string() + "' --script quit.txt");
        EXPECT_EQ(0, r.code) << joined(r.err);
        EXPECT_TRUE(work.exists("frame.png")) << "the run got as far as its picture";
        std::filesystem::remove(work.path() / "frame.png");
    }
}

TEST(CommandLine, HelpListsTheOptionsAndAnUnknownOneGetsTheUsageLine) {
    eng::TempDir work;
    // No display is asked for: --help stops before anything starts.
    const Outcome help = run(work, "--help", "SDL_VIDEODRIVER=tarnvik-no-such-driver");
    EXPECT_EQ(0, help.code);
    EXPECT_TRUE(help.err.empty()) << joined(help.err);
    ASSERT_FALSE(help.out.empty());
    EXPECT_TRUE(isUsageLine(help.out[0])) << help.out[0];
    const std::string text = joined(help.out);
    for (const char* option : {"--window WxH", "--headless", "--data-dir DIR", "--script FILE", "--seed N", "--scene NAME", "--meter",
                               "--res-dir DIR", "--help"}) {
        const bool described = std::any_of(help.out.begin() + 1, help.out.end(), [&](const std::string& l) { return l.rfind(std::string("  ") + option + " ", 0) == 0; });
        EXPECT_TRUE(described) << option << "\n" << text;
    }
    EXPECT_NE(std::string::npos, text.find("F11")) << "how to leave full screen";
    EXPECT_NE(std::string::npos, text.find("runs out")) << "a script ends the run";

    struct Case {
        const char* args;
        const char* why;
    };
    const Case wrong[] = {
        {"--bogus", "unknown option --bogus"},
        {"--headless -h", "unknown option -h"},
        {"--seed 12ab", "--seed needs a number"},
        {"--script", "--script needs a file"},
    };
    for (const Case& c : wrong) {
        SCOPED_TRACE(c.args);
        const Outcome r = run(work, c.args);
        EXPECT_EQ(2, r.code);
        ASSERT_EQ(2u, r.err.size()) << joined(r.err);
        EXPECT_EQ(c.why, r.err[0]);
        EXPECT_TRUE(isUsageLine(r.err[1])) << r.err[1];
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(CommandLine, WithoutASoundDeviceTheGameRunsSilentWithOneLine) {
    eng::TempDir work, data;
    work.write("run.txt", "wait 500\nshot started.png\nquit\n");
    // ALSA with a device that no machine has: its library complains on standard error.
    const Outcome r = run(work, "--window 640x360 --data-dir '" + data.path().string() + "' --script run.txt",
                      "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=alsa AUDIODEV=tarnvik-no-such-device");
    EXPECT_EQ(0, r.code) << joined(r.err);
    EXPECT_TRUE(work.exists("started.png")) << "the game ran on";
    std::vector<std::string> all = r.out;
    all.insert(all.end(), r.err.begin(), r.err.end());
    const auto sound = std::count_if(all.begin(), all.end(), [](const std::string& l) { return l.find("no sound device") != std::string::npos; });
    EXPECT_EQ(1, sound) << joined(all);
    EXPECT_TRUE(r.err.empty()) << "no driver's own lines: " << joined(r.err);
}

}  // namespace
