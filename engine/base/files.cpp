#include "engine/base/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

namespace eng {

std::string describeError(int err) {
    switch (err) {
        case ENAMETOOLONG: return "its path is too long for the system";
        case ELOOP: return "its path loops through symbolic links";
        default: return std::strerror(err);
    }
}

std::string refusalReason(const FileRead& r) {
    switch (r.status) {
        case FileRead::Status::Missing: return "does not exist";
        case FileRead::Status::NotRegular: return "is not a regular file";
        case FileRead::Status::TooLarge: return "is larger than " + std::to_string(r.limit) + " bytes";
        case FileRead::Status::Unreadable: return "cannot be read: " + r.error;
        case FileRead::Status::Ok: break;
    }
    return "was read";
}

namespace {

// Opens `name` in the folder of the descriptor `folder` for reading if it is a regular file,
// without waiting on what it is; -1, with `r` saying why, otherwise. `st` is what the open file is.
int openRegular(int folder, const std::filesystem::path& name, FileRead& r, struct stat& st) {
    // Without O_NONBLOCK, opening a named pipe waits for a writer, for ever if none comes.
    int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        r.status = errno == ENOENT || errno == ENOTDIR ? FileRead::Status::Missing : FileRead::Status::Unreadable;
        r.error = describeError(errno);
        return -1;
    }
    if (::fstat(fd, &st) != 0) {
        r.status = FileRead::Status::Unreadable;
        r.error = describeError(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        r.status = FileRead::Status::NotRegular;
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads from `fd` into `r.bytes` until the file ends or `most` bytes are in; a failed read leaves
// none, with the system's reason.
void readUpTo(int fd, FileRead& r, std::size_t most) {
    char buf[65536];
    while (r.bytes.size() < most) {
        ssize_t n = ::read(fd, buf, std::min(sizeof buf, most - r.bytes.size()));
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            r.status = FileRead::Status::Unreadable;
            r.error = describeError(errno);
            r.bytes.clear();
            return;
        }
        r.bytes.append(buf, static_cast<size_t>(n));
    }
}

// Up to `most` bytes of the regular file `name` in `folder`; `whole`: a larger one is refused unread.
FileRead readRegular(int folder, const std::filesystem::path& name, std::size_t most, bool whole) {
    FileRead r;
    r.limit = most;
    struct stat st {};
    int fd = openRegular(folder, name, r, st);
    if (fd < 0) return r;
    const std::size_t size = static_cast<std::size_t>(st.st_size);
    if (whole && size > most) {
        r.status = FileRead::Status::TooLarge;
        ::close(fd);
        return r;
    }
    r.status = FileRead::Status::Ok;
    try {
        r.bytes.reserve(std::min(size, most));
        readUpTo(fd, r, whole && most < SIZE_MAX ? most + 1 : most);
    } catch (const std::bad_alloc&) {
        // Refused as a file that cannot be read is: every reader of outside files answers it so.
        std::string().swap(r.bytes);
        r.status = FileRead::Status::Unreadable;
        r.error.clear();
        try {
            r.error = "ran out of memory while it was read";
        } catch (const std::bad_alloc&) {
        }
    }
    // A file that grows while it is read is held to the same cap as one that was large.
    if (whole && r.status == FileRead::Status::Ok && r.bytes.size() > most) {
        r.status = FileRead::Status::TooLarge;
        r.bytes.clear();
    }
    ::close(fd);
    return r;
}

}  // namespace

FileRead readRegularFile(const std::filesystem::path& path, std::size_t maxBytes) { return readRegular(AT_FDCWD, path, maxBytes, true); }

FileRead readRegularFileAt(int folder, const std::filesystem::path& name, std::size_t maxBytes) {
    return readRegular(folder, name, maxBytes, true);
}

FileRead readFileStart(const std::filesystem::path& path, std::size_t bytes) { return readRegular(AT_FDCWD, path, bytes, false); }

}  // namespace eng
