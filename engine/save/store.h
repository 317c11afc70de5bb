#pragma once
// Tables kept as JSON files in the user's data folder.
//
// Every file call goes through the folder's descriptor (see data_folder.h), never its path: the
// tables follow the folder wherever it is moved while the game runs, and a folder deleted takes no
// more writes (each is refused and said so) and is never made anew.
//
// Writes are atomic (a temporary file in the same folder, flushed, synced and renamed over the old
// one, then the folder synced), so a crash mid-write leaves either the old file or the new one. Each
// write makes its temporary file anew under a name no other write uses (the process and a count),
// never through a link and never into a file another name shares; what an earlier run left at such
// a name is removed at start-up. A file that is replaced keeps its permission bits.
//
// A file that exists but is no single JSON value (anything but white space after it, a NUL byte
// included), nests deeper than kMaxDepth or is larger than kMaxFileBytes is moved aside under a
// ".bad-<time>" name, its bytes untouched, and read as missing: no save is ever silently
// overwritten. The name taken is one at which nothing lies, not even a link. When nothing can be
// moved aside (the folder refuses, or the new name is too long for the system), the
// file stays where it is and is never written over in that run. Something that is not a regular
// file (a named pipe, a folder) is never read from and never written over. No call of the store
// throws: every failure is a console line and a result.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/files.h"

namespace eng {

class TableStore {
public:
    // On the folder `dir`, opened (made if missing) and held by the store.
    explicit TableStore(std::filesystem::path dir);
    // On the folder of the descriptor `folder`, which the caller keeps open for the store's life
    // (the folder lock's); `dir` is the path it was opened by.
    TableStore(std::filesystem::path dir, int folder) : dir_(std::move(dir)), folder_(folder) {}
    ~TableStore();
    TableStore(const TableStore&) = delete;
    TableStore& operator=(const TableStore&) = delete;
    const std::filesystem::path& dir() const { return dir_; }

    // True when the whole table reached the disk. Failures are also printed on the console.
    bool save(const nlohmann::json& table, const std::string& name);
    // The table, or nothing when the file is missing or unusable. `repeatedKeys`, when given,
    // receives the keys that the file's top-level object holds more than once: the table keeps
    // the last value of each, so a caller that cannot lose the earlier ones keeps a copy aside.
    std::optional<nlohmann::json> load(const std::string& name, std::vector<std::string>* repeatedKeys = nullptr);
    // Moves an existing file aside under a ".bad-<time>" name, its bytes untouched, saying `why` on
    // the console; when it cannot be moved, the name is never written over in this run. For a file
    // nothing could be read from: the name is left free for a new file at once.
    void setAside(const std::string& name, const std::string& why);
    // Keeps a copy of an existing file's bytes under a ".bad-<time>" name, written and synced, and
    // leaves the file itself at its name, saying `why` on the console. For a file whose values were
    // read but not all taken: until a later save replaces it whole, the player's file is never
    // missing. False when no copy could be made; the name is then never written over in this run.
    bool keepCopyAside(const std::string& name, const std::string& why);

    // Removes what earlier runs left at the temporary names of their saves of `tables` (a run that
    // died mid-write). Only for the one game holding the folder: another's save may be under way.
    void removeLeftovers(const std::vector<std::string>& tables);

    // A plain file name: no folders, no "..", nothing that could point outside the data folder.
    static bool validName(const std::string& name);

    // True when the name's file exists but can be neither read nor moved aside (or copied); the
    // store then leaves it alone for the rest of the run.
    bool blocked(const std::string& name) const { return blocked_.count(name) != 0; }

    // Nesting of lists and objects that a table may have. Our tables have two levels; much deeper
    // values would exhaust the stack in the recursive copies and prints that tables go through.
    static constexpr int kMaxDepth = 8;

private:
    void block(const std::string& name, const std::string& why) { blocked_.emplace(name, why); }
    // A ".bad-<time>" name beside `name` at which nothing lies; `err` set when none can be found.
    std::string freeAsideName(const std::string& name, int& err) const;
    // `name` read from the folder, as a missing or unreadable file when the folder is not open.
    FileRead read(const std::string& name) const;
    // Why a write into the folder failed with `err`, in the words a console line carries.
    std::string writeFailure(int err) const;
    // Syncs the folder, so that a rename or a new name in it is durable.
    void syncFolder() const;

    std::filesystem::path dir_;
    int folder_ = -1;
    bool ownsFolder_ = false;
    int folderError_ = 0;  // why the folder could not be opened, when folder_ is -1
    // Names that are never written over in this run, with why.
    std::map<std::string, std::string> blocked_;
};

}  // namespace eng
