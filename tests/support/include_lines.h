#pragma once
// The include lines of a source file, for tests that check which folders may include which.
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace tarnvik_test {

struct Include {
    std::string path;  // as written between the quotes or brackets
    int line;
};

inline std::vector<Include> includesOf(const std::filesystem::path& file) {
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

// The C++ sources and headers below a folder.
inline std::vector<std::filesystem::path> sourcesUnder(const std::filesystem::path& root) {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        const auto ext = e.path().extension();
        if (e.is_regular_file() && (ext == ".h" || ext == ".cpp")) out.push_back(e.path());
    }
    return out;
}

}  // namespace tarnvik_test
