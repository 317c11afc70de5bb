#pragma once
// Tables kept as JSON files in the user's data folder.
//
// Writes are atomic (a temporary file in the same folder, flushed, synced and renamed over the old
// one), so a crash mid-write leaves either the old file or the new one. A file that exists but
// cannot be parsed, or nests deeper than kMaxDepth, is moved aside under a ".bad-<time>" name and
// read as missing: no save is ever silently overwritten. Something that is not a regular file (a
// named pipe, a folder) is never read from and never written over.
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

class TableStore {
public:
    explicit TableStore(std::filesystem::path dir) : dir_(std::move(dir)) {}
    const std::filesystem::path& dir() const { return dir_; }

    // True when the whole table reached the disk. Failures are also printed on the console.
    bool save(const nlohmann::json& table, const std::string& name);
    std::optional<nlohmann::json> load(const std::string& name);
    // Moves an existing file aside under a ".bad-<time>" name, its bytes untouched, saying `why` on
    // the console; when it cannot be moved, the name is never written over in this run.
    void setAside(const std::string& name, const std::string& why);

    // A plain file name: no folders, no "..", nothing that could point outside the data folder.
    static bool validName(const std::string& name);

    // True when the name's file exists but can be neither read nor moved aside; the store then
    // leaves it alone for the rest of the run.
    bool blocked(const std::string& name) const { return blocked_.count(name) != 0; }

    // Nesting of lists and objects that a table may have. Our tables have two levels; much deeper
    // values would exhaust the stack in the recursive copies and prints that tables go through.
    static constexpr int kMaxDepth = 8;

private:
    std::filesystem::path dir_;
    // Names whose file could not be moved aside, or is no regular file: never written over.
    std::set<std::string> blocked_;
};

}  // namespace eng
