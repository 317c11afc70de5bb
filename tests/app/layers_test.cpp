// Start-up and scene flow builds on the engine alone: the level scene, the menus and the
// prototypes build on it, and only the composition root beside main.cpp knows them all.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/include_lines.h"

namespace {

namespace fs = std::filesystem;
using tarnvik_test::includesOf;

TEST(Layers, AppIncludesOnlyTheEngineAndItself) {
    const fs::path app = fs::path(TARNVIK_SOURCE_DIR) / "app";
    const auto files = tarnvik_test::sourcesUnder(app);
    for (const auto& file : files) {
        for (const auto& inc : includesOf(file)) {
            const auto slash = inc.path.find('/');
            if (slash == std::string::npos) continue;  // the standard library's and a library's own
            const std::string folder = inc.path.substr(0, slash);
            for (const char* above : {"level", "levels", "menus", "prototypes", "src", "tests"})
                EXPECT_NE(above, folder) << file.filename().string() << ":" << inc.line << " includes " << inc.path;
        }
    }
    EXPECT_GT(files.size(), 10u) << "the app folder's sources were not found under " << app;
}

}  // namespace
