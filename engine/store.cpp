#include "engine/store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "engine/console.h"
#include "engine/files.h"
#include "engine/json_text.h"

namespace eng {

bool TableStore::validName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

namespace {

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

// True when lists and objects nest deeper than `limit` anywhere in the text. Brackets inside texts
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
    if (blocked_.count(name)) {
        print("TABLE STORE: not writing " + name + ": what lies there can be neither read nor moved aside, and is left as it is");
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    auto target = dir_ / name;
    auto tmp = dir_ / ("." + name + ".tmp");
    std::string data = table.dump(1) + "\n";
    // Whatever lies at the temporary name is the leftover of a save cut short, or was put there:
    // its name goes (a link itself, never what it points to), and the file is made anew, so the
    // save never writes through a link or into a file that another name shares.
    ::unlink(tmp.c_str());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    const bool created = fd >= 0;
    bool ok = created && writeAll(fd, data) && ::fsync(fd) == 0;
    int err = errno;
    if (created && ::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && std::rename(tmp.c_str(), target.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        // Only a file this save made is removed: what stopped the open is not ours.
        if (created) ::unlink(tmp.c_str());
        print("TABLE STORE: could not write " + name + ": " + describeError(err));
        return false;
    }
    // The rename is durable only once the folder itself is synced.
    int dfd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

std::optional<nlohmann::json> TableStore::load(const std::string& name, std::vector<std::string>* repeatedKeys) {
    if (repeatedKeys) repeatedKeys->clear();
    if (!validName(name)) return std::nullopt;
    auto target = dir_ / name;
    const FileRead file = readRegularFile(target);
    switch (file.status) {
        case FileRead::Status::Missing: return std::nullopt;
        case FileRead::Status::NotRegular:
            blocked_.insert(name);
            print("TABLE STORE: " + name + " " + refusalReason(file) + "; it will not be read or written over");
            return std::nullopt;
        case FileRead::Status::Unreadable:
            blocked_.insert(name);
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

void TableStore::setAside(const std::string& name, const std::string& why) {
    if (!validName(name)) return;
    auto target = dir_ / name;
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    auto aside = dir_ / (name + ".bad-" + std::to_string(stamp));
    // Any entry at a name, a link that leads nowhere or round in a loop too, takes that name:
    // nothing is ever renamed over. A name that cannot even be looked at (too long for the
    // system) leaves the file where it is.
    std::error_code ec;
    for (int i = 1;; ++i) {
        // A free name also comes with an error code (no such file); any other code is a failure.
        const auto there = std::filesystem::symlink_status(aside, ec).type();
        if (there == std::filesystem::file_type::not_found) {
            ec.clear();
            break;
        }
        if (ec) break;
        aside = dir_ / (name + ".bad-" + std::to_string(stamp) + "-" + std::to_string(i));
    }
    if (!ec) std::filesystem::rename(target, aside, ec);
    if (ec) {
        blocked_.insert(name);
        print("TABLE STORE: " + name + " " + why + " and could not be moved aside: " + describeError(ec.value()));
    }
    else print("TABLE STORE: " + name + " " + why + "; moved aside as " + aside.filename().string());
}

}  // namespace eng
