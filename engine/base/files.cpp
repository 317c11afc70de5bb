#include "engine/base/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

FileRead readRegularFile(const std::filesystem::path& path, std::size_t maxBytes) { return readRegularFileAt(AT_FDCWD, path, maxBytes); }

FileRead readRegularFileAt(int folder, const std::filesystem::path& name, std::size_t maxBytes) {
    FileRead r;
    r.limit = maxBytes;
    // Without O_NONBLOCK, opening a named pipe waits for a writer, for ever if none comes.
    int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        r.status = errno == ENOENT || errno == ENOTDIR ? FileRead::Status::Missing : FileRead::Status::Unreadable;
        r.error = describeError(errno);
        return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        r.status = FileRead::Status::Unreadable;
        r.error = describeError(errno);
        ::close(fd);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.status = FileRead::Status::NotRegular;
        ::close(fd);
        return r;
    }
    if (static_cast<std::size_t>(st.st_size) > maxBytes) {
        r.status = FileRead::Status::TooLarge;
        ::close(fd);
        return r;
    }
    r.status = FileRead::Status::Ok;
    r.bytes.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            r.status = FileRead::Status::Unreadable;
            r.error = describeError(errno);
            r.bytes.clear();
            break;
        }
        r.bytes.append(buf, static_cast<size_t>(n));
        // A file that grows while it is read is held to the same cap as one that was large.
        if (r.bytes.size() > maxBytes) {
            r.status = FileRead::Status::TooLarge;
            r.bytes.clear();
            break;
        }
    }
    ::close(fd);
    return r;
}

}  // namespace eng
