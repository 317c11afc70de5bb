// The engine's layers are its folders, each building only on itself and the folders below it, so
// that a reader finds the file reader and the table store without the renderer, and the display
// list without the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>

#include "support/include_lines.h"

namespace {

namespace fs = std::filesystem;

// Lowest first.
constexpr std::array<const char*, 7> kLayers = {"base", "save", "media", "scene", "document", "render", "platform"};

// The layer's place in kLayers, or -1 when the name is none of them.
int rankOf(const std::string& layer) {
    const auto it = std::find(kLayers.begin(), kLayers.end(), layer);
    return it == kLayers.end() ? -1 : static_cast<int>(it - kLayers.begin());
}

TEST(EngineLayers, EveryIncludeRunsToTheSameLayerOrOneBelow) {
    const fs::path engine = fs::path(TARNVIK_SOURCE_DIR) / "engine";
    const auto files = tarnvik_test::sourcesUnder(engine);
    int checked = 0;
    for (const auto& file : files) {
        const auto where = fs::relative(file, engine);
        const std::string layer = where.begin()->string();
        const int rank = rankOf(layer);
        EXPECT_GE(rank, 0) << where.string() << " lies in no layer's folder";
        for (const auto& inc : tarnvik_test::includesOf(file)) {
            if (inc.path.rfind("engine/", 0) != 0) continue;
            ++checked;
            const std::string rest = inc.path.substr(7);
            const auto slash = rest.find('/');
            const int target = slash == std::string::npos ? -1 : rankOf(rest.substr(0, slash));
            EXPECT_GE(target, 0) << where.string() << ":" << inc.line << " includes " << inc.path << ", in no layer";
            EXPECT_LE(target, rank) << where.string() << ":" << inc.line << " includes " << inc.path
                                    << ", a layer above " << layer;
        }
    }
    EXPECT_GT(files.size(), 40u) << "the engine's sources were not found under " << engine;
    EXPECT_GT(checked, 100) << "too few of the engine's include lines were read";
}

}  // namespace
