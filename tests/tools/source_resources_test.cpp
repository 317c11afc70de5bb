// Every resource file that the game's code names as a literal "zasoby/..." exists
// in the build's resource folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "image_probe.h"

namespace {

namespace fs = std::filesystem;

bool isSource(const fs::path& p) {
    static const std::set<std::string> ext{".cpp", ".cc", ".h", ".hpp", ".inc", ".json"};
    return ext.count(p.extension().string()) > 0;
}

// Literals such as "zasoby/rura_%d_%s.png" or "zasoby/tlo_gra_" are patterns or
// prefixes that the code completes; the asset list tests cover what they expand to.
bool isWholeFileName(const std::string& name) {
    if (name.find_first_of("%{}<>") != std::string::npos) return false;
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    const std::string ext = name.substr(dot);
    return ext == ".png" || ext == ".jpg" || ext == ".wav";
}

TEST(SourceResources, EveryLiteralResourceNameExists) {
    const fs::path root = TARNVIK_SOURCE_DIR;
    std::set<std::string> named;
    int files = 0;
    for (const char* dir : {"app", "level", "levels", "menus", "prototypes", "src"}) {
        if (!fs::is_directory(root / dir)) continue;
        for (const auto& e : fs::recursive_directory_iterator(root / dir)) {
            if (!e.is_regular_file() || !isSource(e.path())) continue;
            ++files;
            std::ifstream f(e.path());
            std::stringstream ss;
            ss << f.rdbuf();
            const std::string text = ss.str();
            const std::string open = "\"zasoby/";
            for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
                const size_t start = at + open.size(), end = text.find_first_of("\"\n", start);
                if (end == std::string::npos || text[end] != '"') continue;
                const std::string name = text.substr(start, end - start);
                if (isWholeFileName(name)) named.insert(name);
            }
        }
    }
    if (named.empty()) GTEST_SKIP() << "no game source names a resource yet (" << files << " files scanned)";
    for (const auto& n : named) EXPECT_TRUE(fs::exists(probe::zasoby() / n)) << "the code asks for zasoby/" << n;
}

}  // namespace
