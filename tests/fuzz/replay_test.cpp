// Every seed and regression input of the fuzz targets, replayed through the same entry points with
// the ordinary compiler (and under the sanitizers in their pass), so that an input that once broke
// something is checked on every test run, with or without a fuzzing compiler at hand.
#include <gtest/gtest.h>

#include <glob.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/files.h"
#include "fuzz/entries.h"

namespace {

namespace fs = std::filesystem;
const fs::path kSource = TARNVIK_SOURCE_DIR;

// The lines of seeds.txt: a target's name, then the patterns of its seed files.
std::vector<std::vector<std::string>> seedList() {
    std::vector<std::vector<std::string>> out;
    std::ifstream list(kSource / "tests/fuzz/seeds.txt");
    for (std::string line; std::getline(list, line);) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (!w.empty()) out.push_back(w);
    }
    return out;
}

// The files of a target: its corpus folder, then what its line in seeds.txt names.
std::vector<fs::path> seedFiles(const std::string& target) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(kSource / "tests/fuzz/corpus" / target, ec))
        if (e.is_regular_file()) out.push_back(e.path());
    for (const auto& line : seedList()) {
        if (line[0] != target) continue;
        for (size_t k = 1; k < line.size(); ++k) {
            glob_t g{};
            if (::glob((kSource / line[k]).c_str(), 0, nullptr, &g) == 0)
                for (size_t i = 0; i < g.gl_pathc; ++i) out.emplace_back(g.gl_pathv[i]);
            ::globfree(&g);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

class CorpusReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusReplay, EveryInputHolds) {
    const auto* target = tarnvik::fuzz::findTarget(GetParam());
    ASSERT_NE(nullptr, target);
    const auto files = seedFiles(GetParam());
    ASSERT_FALSE(files.empty()) << "a target without seeds";
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ("", target->run(bytes)) << fs::relative(f, kSource).string();
    }
}

// A document exactly at the file reader's cap, the real documents' markup over and over: the
// longest a document view lays out. Made here rather than kept as a megabyte of copies in the
// corpus; libFuzzer's inputs are far shorter.
std::string documentAtTheSizeCap() {
    auto body = [](const char* file) {
        std::ifstream in(kSource / "zasoby" / file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        const size_t from = text.find("<body>"), to = text.find("</body>");
        return from == std::string::npos || to == std::string::npos ? std::string() : text.substr(from + 7, to - from - 7);
    };
    const std::string both = body("readme.html") + body("privacy_policy.html");
    const std::string head = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>At the size cap</title>\n</head>\n<body>\n";
    const std::string tail = "</body>\n</html>\n", padding = "<p></p>\n";
    const size_t room = eng::kMaxFileBytes - tail.size() - padding.size();
    std::string doc = head;
    while (!both.empty() && doc.size() + both.size() <= room) doc += both;
    return doc + "<p>" + std::string(room - doc.size(), 'x') + "</p>\n" + tail;
}

TEST(CorpusReplay, ADocumentAtTheSizeCapHolds) {
    const std::string doc = documentAtTheSizeCap();
    ASSERT_EQ(eng::kMaxFileBytes, doc.size());
    const auto* target = tarnvik::fuzz::findTarget("document_view");
    ASSERT_NE(nullptr, target);
    EXPECT_EQ("", target->run(doc));
}

std::vector<std::string> targetNames() {
    std::vector<std::string> names;
    for (const auto& t : tarnvik::fuzz::targets()) names.push_back(t.name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplay, ::testing::ValuesIn(targetNames()), [](const auto& info) { return info.param; });

// The fuzz build makes one binary for each line of seeds.txt: a target missing there would never
// be fuzzed, one missing here never replayed.
TEST(CorpusReplay, SeedListNamesEveryTargetOnce) {
    std::vector<std::string> listed;
    for (const auto& line : seedList()) listed.push_back(line[0]);
    EXPECT_EQ(targetNames(), listed);
}

}  // namespace
