#include "engine/save/store.h"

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

// Makes `path` anew (never through a link, never into a file another name shares), writes `data`
// into it and syncs it. On failure nothing is left at the path and `err` holds the reason; EEXIST
// when something already lay there. `mode` gives the permission bits, unless the process's mask
// should shape them as for any new file.
bool writeNewFile(const std::filesystem::path& path, const std::string& data, std::optional<mode_t> mode, int& err) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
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
    if (!ok) ::unlink(path.c_str());
    return ok;
}

// The permission bits of the regular file at `path`, if one lies there.
std::optional<mode_t> modeOf(const std::filesystem::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return st.st_mode & 07777;
}

// A rename or a new name is durable only once the folder itself is synced.
void syncFolder(const std::filesystem::path& dir) {
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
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

bool TableStore::save(const nlohmann::json& table, const std::string& name) {
    if (!validName(name)) {
        print("TABLE STORE: refused to write an invalid file name");
        return false;
    }
    if (auto b = blocked_.find(name); b != blocked_.end()) {
        print("TABLE STORE: not writing " + name + ": " + b->second);
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    const auto target = dir_ / name;
    const std::string data = table.dump(1) + "\n";
    // A player who made the file private keeps it private.
    const std::optional<mode_t> mode = modeOf(target);
    // Each write has a name of its own: whatever lies at another's (a folder, a leftover, a save of
    // another process under way) neither blocks it nor is renamed over the save in its place.
    static std::atomic<unsigned long> writes{0};
    std::filesystem::path tmp;
    int err = 0;
    bool ok = false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmp = dir_ / ("." + name + kTemporaryMark + "-" + std::to_string(::getpid()) + "-" + std::to_string(++writes));
        ok = writeNewFile(tmp, data, mode, err);
        if (ok || err != EEXIST) break;
    }
    if (ok && std::rename(tmp.c_str(), target.c_str()) != 0) {
        err = errno;
        ok = false;
        ::unlink(tmp.c_str());
    }
    if (!ok) {
        print("TABLE STORE: could not write " + name + ": " + describeError(err));
        return false;
    }
    syncFolder(dir_);
    return true;
}

std::optional<nlohmann::json> TableStore::load(const std::string& name, std::vector<std::string>* repeatedKeys) {
    if (repeatedKeys) repeatedKeys->clear();
    if (!validName(name)) return std::nullopt;
    auto target = dir_ / name;
    const FileRead file = readRegularFile(target);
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

std::filesystem::path TableStore::freeAsideName(const std::string& name, std::error_code& ec) const {
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    auto aside = dir_ / (name + ".bad-" + std::to_string(stamp));
    // Any entry at a name, a link that leads nowhere or round in a loop too, takes that name:
    // nothing is ever renamed over. A name that cannot even be looked at (too long for the
    // system) is a failure.
    for (int i = 1;; ++i) {
        // A free name also comes with an error code (no such file); any other code is a failure.
        const auto there = std::filesystem::symlink_status(aside, ec).type();
        if (there == std::filesystem::file_type::not_found) {
            ec.clear();
            return aside;
        }
        if (ec) return aside;
        aside = dir_ / (name + ".bad-" + std::to_string(stamp) + "-" + std::to_string(i));
    }
}

void TableStore::setAside(const std::string& name, const std::string& why) {
    if (!validName(name)) return;
    std::error_code ec;
    const auto aside = freeAsideName(name, ec);
    if (!ec) std::filesystem::rename(dir_ / name, aside, ec);
    if (ec) {
        block(name, "what lies there can be neither read nor moved aside, and is left as it is");
        print("TABLE STORE: " + name + " " + why + " and could not be moved aside: " + describeError(ec.value()));
        return;
    }
    syncFolder(dir_);
    print("TABLE STORE: " + name + " " + why + "; moved aside as " + aside.filename().string());
}

bool TableStore::keepCopyAside(const std::string& name, const std::string& why) {
    if (!validName(name)) return false;
    const auto target = dir_ / name;
    const FileRead file = readRegularFile(target);
    if (file.status != FileRead::Status::Ok) {
        print("TABLE STORE: " + name + " " + why + "; it " + refusalReason(file) + " when a copy was to be kept aside, and is left as it is");
        block(name, "it could not be copied aside, and is left as it is");
        return false;
    }
    std::error_code ec;
    const auto aside = freeAsideName(name, ec);
    int err = 0;
    if (ec) err = ec.value();
    else writeNewFile(aside, file.bytes, modeOf(target), err);
    if (err != 0) {
        block(name, "no copy of what it holds could be kept aside, and it is left as it is");
        print("TABLE STORE: " + name + " " + why + "; no copy could be kept aside (" + describeError(err) +
              "), so it is left as it is and not written over in this run");
        return false;
    }
    syncFolder(dir_);
    print("TABLE STORE: " + name + " " + why + "; a copy kept aside as " + aside.filename().string());
    return true;
}

void TableStore::removeLeftovers(const std::vector<std::string>& tables) {
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(dir_, ec); !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        // Only the store's own tables make temporary files; a player's file of a like name stays.
        if (std::none_of(tables.begin(), tables.end(), [&](const std::string& t) { return validName(t) && temporaryOf(entry, t); })) continue;
        // A folder at such a name is none of ours to empty; a link goes, never what it points to.
        std::error_code typeEc;
        const auto type = it->symlink_status(typeEc).type();
        if (typeEc || (type != std::filesystem::file_type::regular && type != std::filesystem::file_type::symlink)) continue;
        if (::unlink(it->path().c_str()) == 0) print("TABLE STORE: removed " + entry + ", left by a save that was cut short");
    }
}

}  // namespace eng
