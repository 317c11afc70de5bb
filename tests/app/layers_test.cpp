// Start-up and scene flow builds on the engine alone: the level scene, the menus and the
// prototypes build on it, and only the composition root beside main.cpp knows them all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folders named by the include lines of one file, with the line they stand on.
struct Include {
    std::string path;
    int line;
};

std::vector<Include> includesOf(const fs::path& file) {
    static const std::regex include(R"(^\s*#\s*include\s*[<"]([^">]+)[">])");
    std::vector<Include> out;
    std::ifstream in(file);
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
        std::smatch m;
        if (std::regex_search(text, m, include)) out.push_back({m[1], n});
    }
    return out;
}

TEST(Layers, AppIncludesOnlyTheEngineAndItself) {
    const fs::path app = fs::path(TARNVIK_SOURCE_DIR) / "app";
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(app)) {
        const auto ext = e.path().extension();
        if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        ++files;
        for (const auto& inc : includesOf(e.path())) {
            const auto slash = inc.path.find('/');
            if (slash == std::string::npos) continue;  // the standard library's and a library's own
            const std::string folder = inc.path.substr(0, slash);
            for (const char* above : {"level", "levels", "menus", "prototypes", "src", "tests"})
                EXPECT_NE(above, folder) << e.path().filename().string() << ":" << inc.line << " includes " << inc.path;
        }
    }
    EXPECT_GT(files, 10) << "the app folder's sources were not found under " << app;
}

}  // namespace
