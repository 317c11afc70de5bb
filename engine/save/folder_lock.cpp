#include "engine/save/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "engine/base/files.h"

namespace eng {

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

FolderLock::Result FolderLock::acquire(const std::filesystem::path& dir, std::string* why) {
    auto unavailable = [&](int err) {
        if (why) *why = describeError(err);
        return Result::Unavailable;
    };
    if (fd_ >= 0) return Result::Held;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return unavailable(ec.value());
    // Opening an existing lock file changes nothing in it, so a second game leaves the folder as
    // it found it. Never through a link: the lock file is ours, not something elsewhere.
    int fd = ::open((dir / kFileName).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) return unavailable(errno);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err == EINTR) continue;
        ::close(fd);
        if (err == EWOULDBLOCK) return Result::InUse;
        return unavailable(err);
    }
    fd_ = fd;
    return Result::Held;
}

}  // namespace eng
