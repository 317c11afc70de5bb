#include "engine/save/store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "engine/base/console.h"
#include "engine/base/files.h"
#include "engine/base/json_text.h"
#include "engine/save/data_folder.h"

namespace eng {

bool TableStore::validName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

namespace {

constexpr const char* kTemporaryMark = ".tmp";

bool writeAll(int fd, const std::string& data) {
    size_t off = 0;
    while (off < data.size()) {
        ssize_t n = ::write(fd, data.data() + off, data.size() - off);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        off += static_cast<size_t>(n);
    }
    return true;
}

// Makes `name` anew in the folder `folder` (never through a link, never into a file another name
// shares), writes `data` into it and syncs it. On failure nothing is left at the name and `err`
// holds the reason; EEXIST when something already lay there. `mode` gives the permission bits,
// unless the process's mask should shape them as for any new file.
bool writeNewFile(int folder, const std::string& name, const std::string& data, std::optional<mode_t> mode, int& err) {
    int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        err = errno;
        return false;
    }
    bool ok = (!mode || ::fchmod(fd, *mode) == 0) && writeAll(fd, data) && ::fsync(fd) == 0;
    err = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) ::unlinkat(folder, name.c_str(), 0);
    return ok;
}

// The permission bits of the regular file at `name` in the folder, if one lies there.
std::optional<mode_t> modeOf(int folder, const std::string& name) {
    struct stat st {};
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return st.st_mode & 07777;
}

// True when `s` is one or more digits.
bool allDigits(std::string_view s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos; }

// True for the temporary names of a save of `table`: ".<table>.tmp-<process>-<count>", and
// ".<table>.tmp" as earlier versions of the game named them.
bool temporaryOf(std::string_view entry, const std::string& table) {
    const std::string mark = "." + table + kTemporaryMark;
    if (entry.substr(0, mark.size()) != mark) return false;
    const std::string_view tail = entry.substr(mark.size());
    if (tail.empty()) return true;
    if (tail[0] != '-') return false;
    const std::string_view numbers = tail.substr(1);
    const size_t dash = numbers.find('-');
    return dash != std::string_view::npos && allDigits(numbers.substr(0, dash)) && allDigits(numbers.substr(dash + 1));
}

// Nesting of lists and objects deeper than `limit` anywhere in the text. Brackets inside texts
// are not structure; the text need not be valid JSON (the parser judges that afterwards).
bool nestsDeeper(const std::string& text, int limit) {
    int depth = 0;
    bool inText = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inText) {
            if (c == '\\') ++i;
            else if (c == '"') inText = false;
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace

TableStore::TableStore(std::filesystem::path dir) : dir_(std::move(dir)), ownsFolder_(true) {
    const OpenedFolder opened = openDataFolder(dir_);
    folder_ = opened.fd;
    if (folder_ < 0) folderError_ = opened.err;
}

TableStore::~TableStore() {
    if (ownsFolder_ && folder_ >= 0) ::close(folder_);
}

FileRead TableStore::read(const std::string& name) const {
    if (folder_ >= 0) return readRegularFileAt(folder_, name);
    FileRead r;
    r.status = folderError_ == ENOENT || folderError_ == ENOTDIR ? FileRead::Status::Missing : FileRead::Status::Unreadable;
    r.error = "the data folder cannot be opened: " + describeError(folderError_);
    return r;
}

std::string TableStore::writeFailure(int err) const {
    if (folder_ < 0) return "the data folder cannot be opened: " + describeError(folderError_);
    if (folderDeleted(folder_)) return "the data folder was deleted while the game ran, and none is made in its place";
    return describeError(err);
}

// A rename or a new name is durable only once the folder itself is synced.
void TableStore::syncFolder() const {
    if (folder_ >= 0) ::fsync(folder_);
}

bool TableStore::save(const nlohmann::json& table, const std::string& name) {
    if (!validName(name)) {
        print("TABLE STORE: refused to write an invalid file name");
        return false;
    }
    if (auto b = blocked_.find(name); b != blocked_.end()) {
        print("TABLE STORE: not writing " + name + ": " + b->second);
        return false;
    }
    const std::string data = table.dump(1) + "\n";
    // A player who made the file private keeps it private.
    const std::optional<mode_t> mode = modeOf(folder_, name);
    // Each write has a name of its own: whatever lies at another's (a folder, a leftover, a save of
    // another process under way) neither blocks it nor is renamed over the save in its place.
    static std::atomic<unsigned long> writes{0};
    std::string tmp;
    int err = 0;
    bool ok = false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmp = "." + name + kTemporaryMark + "-" + std::to_string(::getpid()) + "-" + std::to_string(++writes);
        ok = writeNewFile(folder_, tmp, data, mode, err);
        if (ok || err != EEXIST) break;
    }
    if (ok && ::renameat(folder_, tmp.c_str(), folder_, name.c_str()) != 0) {
        err = errno;
        ok = false;
        ::unlinkat(folder_, tmp.c_str(), 0);
    }
    if (!ok) {
        print("TABLE STORE: could not write " + name + ": " + writeFailure(err));
        return false;
    }
    syncFolder();
    return true;
}

std::optional<nlohmann::json> TableStore::load(const std::string& name, std::vector<std::string>* repeatedKeys) {
    if (repeatedKeys) repeatedKeys->clear();
    if (!validName(name)) return std::nullopt;
    const FileRead file = read(name);
    const std::string untouched = "what lies there can be neither read nor moved aside, and is left as it is";
    switch (file.status) {
        case FileRead::Status::Missing: return std::nullopt;
        case FileRead::Status::NotRegular:
            block(name, untouched);
            print("TABLE STORE: " + name + " " + refusalReason(file) + "; it will not be read or written over");
            return std::nullopt;
        case FileRead::Status::Unreadable:
            block(name, untouched);
            print("TABLE STORE: " + name + " " + refusalReason(file) + "; it will not be written over");
            return std::nullopt;
        case FileRead::Status::TooLarge:
            setAside(name, refusalReason(file));
            return std::nullopt;
        case FileRead::Status::Ok: break;
    }
    if (nestsDeeper(file.bytes, kMaxDepth)) {
        setAside(name, "nests deeper than " + std::to_string(kMaxDepth) + " levels");
        return std::nullopt;
    }
    JsonText parsed = parseJsonText(file.bytes);
    if (!parsed.value.is_discarded()) {
        if (repeatedKeys) *repeatedKeys = std::move(parsed.repeatedKeys);
        return std::move(parsed.value);
    }
    setAside(name, "cannot be read");
    return std::nullopt;
}

std::string TableStore::freeAsideName(const std::string& name, int& err) const {
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::string aside = name + ".bad-" + std::to_string(stamp);
    // Any entry at a name, a link that leads nowhere or round in a loop too, takes that name:
    // nothing is ever renamed over. A name that cannot even be looked at (too long for the
    // system, a folder not open) is a failure.
    if (folder_ < 0) {
        err = folderError_;
        return aside;
    }
    for (int i = 1;; ++i) {
        struct stat st {};
        if (::fstatat(folder_, aside.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            err = errno == ENOENT ? 0 : errno;
            return aside;
        }
        aside = name + ".bad-" + std::to_string(stamp) + "-" + std::to_string(i);
    }
}

void TableStore::setAside(const std::string& name, const std::string& why) {
    if (!validName(name)) return;
    int err = 0;
    const std::string aside = freeAsideName(name, err);
    if (err == 0 && ::renameat(folder_, name.c_str(), folder_, aside.c_str()) != 0) err = errno;
    if (err != 0) {
        block(name, "what lies there can be neither read nor moved aside, and is left as it is");
        print("TABLE STORE: " + name + " " + why + " and could not be moved aside: " + writeFailure(err));
        return;
    }
    syncFolder();
    print("TABLE STORE: " + name + " " + why + "; moved aside as " + aside);
}

bool TableStore::keepCopyAside(const std::string& name, const std::string& why) {
    if (!validName(name)) return false;
    const FileRead file = read(name);
    if (file.status != FileRead::Status::Ok) {
        print("TABLE STORE: " + name + " " + why + "; it " + refusalReason(file) + " when a copy was to be kept aside, and is left as it is");
        block(name, "it could not be copied aside, and is left as it is");
        return false;
    }
    int err = 0;
    const std::string aside = freeAsideName(name, err);
    if (err == 0) writeNewFile(folder_, aside, file.bytes, modeOf(folder_, name), err);
    if (err != 0) {
        block(name, "no copy of what it holds could be kept aside, and it is left as it is");
        print("TABLE STORE: " + name + " " + why + "; no copy could be kept aside (" + writeFailure(err) +
              "), so it is left as it is and not written over in this run");
        return false;
    }
    syncFolder();
    print("TABLE STORE: " + name + " " + why + "; a copy kept aside as " + aside);
    return true;
}

void TableStore::removeLeftovers(const std::vector<std::string>& tables) {
    if (folder_ < 0) return;
    // A descriptor of its own for the listing, whose place in the folder no other call moves.
    const int listed = ::openat(folder_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) return;
    DIR* entries = ::fdopendir(listed);
    if (!entries) {
        ::close(listed);
        return;
    }
    std::vector<std::string> found;
    while (const dirent* e = ::readdir(entries)) {
        const std::string entry = e->d_name;
        // Only the store's own tables make temporary files; a player's file of a like name stays.
        if (std::any_of(tables.begin(), tables.end(), [&](const std::string& t) { return validName(t) && temporaryOf(entry, t); }))
            found.push_back(entry);
    }
    ::closedir(entries);
    for (const std::string& entry : found) {
        // A folder at such a name is none of ours to empty; a link goes, never what it points to.
        struct stat st {};
        if (::fstatat(folder_, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) continue;
        if (::unlinkat(folder_, entry.c_str(), 0) == 0) print("TABLE STORE: removed " + entry + ", left by a save that was cut short");
    }
}

}  // namespace eng
