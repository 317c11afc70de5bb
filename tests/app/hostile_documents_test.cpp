// The two documents lie in the resource folder, where a broken install or a hostile hand may put
// something else: the consent gate reads the privacy policy at every start, and the information
// screen reads both. Nothing put there may stop start-up or keep the save from being merged.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "app/records.h"
#include "app_support.h"
#include "engine/base/files.h"
#include "support/game.h"

namespace {

namespace fs = std::filesystem;

std::string deepDocument() {
    std::string html;
    for (int i = 0; i < 40000; ++i) html += "<div>";
    html += "deep text";
    for (int i = 0; i < 40000; ++i) html += "</div>";
    return html;
}

TEST(HostileDocuments, NeitherStopStartUpNorTheSaveMerge) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> place;
        const char* refusal;  // how the console names it; null for a file that is read
    };
    const Case cases[] = {
        {"nested 40000 elements deep", [](const fs::path& p) { std::ofstream(p) << deepDocument(); }, nullptr},
        {"a named pipe", [](const fs::path& p) { ASSERT_EQ(0, ::mkfifo(p.c_str(), 0644)); }, "is not a regular file"},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "is not a regular file"},
        {"over the size cap", [](const fs::path& p) { std::ofstream(p) << std::string(eng::kMaxFileBytes + 1, 'x'); },
         "is larger than 1048576 bytes"},
    };
    // Past start-up into the information screen (held until the start screen's 3000 ms cross-fade
    // is over; the privacy policy shows once the screen has come in), then the README tab.
    const std::string script =
        "wait 1000\n"
        "scene menu_info\n"
        "wait 4000\n"
        "tap 240 23\n"
        "wait 500\n";
    for (const char* document : {"privacy_policy.html", "readme.html"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(document) + ": " + c.what);
            eng::TempDir work, data, res;
            apptest::linkResources(res.path());
            fs::remove(res.path() / document);
            c.place(res.path() / document);
            data.write(tarnvik::kSettingsFile, tarnvik::test::kAcceptedSettings);
            const fs::path marker = work.path() / "shown.png";
            std::ofstream(work.path() / "run.txt") << script << "shot " << marker.string() << "\nquit\n";
            // 137: killed by the timeout, so the game hung; any other code but 0 a crash or an abort.
            EXPECT_EQ(0, apptest::runGame(data.path(), work.path() / "run.txt", work.path() / "out.txt",
                                          "--res-dir \"" + res.path().string() + "\""));
            const std::string out = work.read("out.txt");
            EXPECT_TRUE(fs::exists(marker)) << "the run went on to the information screen\n" << out.substr(0, 2000);
            EXPECT_NE(std::string::npos, out.find("BRAK DANYCH TWORZE NOWE")) << "the save merge ran";
            EXPECT_TRUE(data.exists(tarnvik::kSaveFile));
            const std::string line = std::string("DOCUMENT VIEW: ") + document + " " + (c.refusal ? c.refusal : "") + "; document unavailable";
            EXPECT_EQ(c.refusal != nullptr, out.find(line) != std::string::npos) << out.substr(0, 2000);
        }
    }
}

// A document the reader cannot find the memory for is refused as an unreadable one is: the
// information screen says it is unavailable and the game plays on, where the failed allocation
// used to end the run.
TEST(HostileDocuments, OneWhoseBytesCannotBeHadIsUnavailableAndTheGamePlaysOn) {
    if (TARNVIK_HAS_ASAN) GTEST_SKIP() << "AddressSanitizer's allocator is not the C library's, which the test's shim stands in for";
    eng::TempDir work, data, res;
    apptest::linkResources(res.path());
    fs::remove(res.path() / "readme.html");
    std::ofstream(res.path() / "readme.html") << std::string(eng::kMaxFileBytes, 'x');
    data.write(tarnvik::kSettingsFile, tarnvik::test::kAcceptedSettings);
    const fs::path marker = work.path() / "shown.png";
    std::ofstream(work.path() / "run.txt") << "wait 1000\nscene menu_info\nwait 4000\ntap 240 23\nwait 500\nshot " << marker.string() << "\nquit\n";
    // Every request of 1 MB to 2 MB fails: the document's bytes among them, and no frame.
    EXPECT_EQ(0, apptest::runGame(data.path(), work.path() / "run.txt", work.path() / "out.txt", "--res-dir \"" + res.path().string() + "\"",
                                  "LD_PRELOAD='" TARNVIK_ALLOC_SHIM "' TARNVIK_ALLOC_FAIL=1:0:2"));
    const std::string out = work.read("out.txt");
    EXPECT_TRUE(fs::exists(marker)) << out.substr(0, 2000);
    EXPECT_NE(std::string::npos, out.find("DOCUMENT VIEW: readme.html cannot be read: ran out of memory while it was read; document unavailable"))
        << out.substr(0, 2000);
}

}  // namespace
