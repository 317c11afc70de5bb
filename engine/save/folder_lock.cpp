#include "engine/save/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/base/files.h"
#include "engine/save/data_folder.h"

namespace eng {

namespace {

// flock without waiting, tried again when a signal cuts it short; 0 or the reason it failed.
int lockNow(int fd) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        if (errno != EINTR) return errno;
    return 0;
}

// True when another process holds the old lock file in the folder `dirFd`: a game of an earlier
// version plays there. Otherwise the file is removed, if it is a file or a link (never what a link
// points to); anything else at its name is none of ours and stays.
bool oldGamePlaying(int dirFd) {
    struct stat st {};
    if (::fstatat(dirFd, FolderLock::kOldFileName, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (S_ISREG(st.st_mode)) {
        const int fd = ::openat(dirFd, FolderLock::kOldFileName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        // Held while it is unlinked, so that no game of that version takes it in between.
        if (fd >= 0 && lockNow(fd) == EWOULDBLOCK) {
            ::close(fd);
            return true;
        }
        ::unlinkat(dirFd, FolderLock::kOldFileName, 0);
        if (fd >= 0) ::close(fd);
    } else if (S_ISLNK(st.st_mode)) {
        ::unlinkat(dirFd, FolderLock::kOldFileName, 0);
    }
    return false;
}

}  // namespace

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

FolderLock::Result FolderLock::acquire(const std::filesystem::path& dir, std::string* why) {
    auto unavailable = [&](int err) {
        if (why) *why = describeError(err);
        return Result::Unavailable;
    };
    if (fd_ >= 0) return held_ ? Result::Held : Result::Unavailable;
    const OpenedFolder folder = openDataFolder(dir);
    if (folder.fd < 0) return unavailable(folder.err);
    // A folder that cannot be locked is played on all the same, through its descriptor.
    if (folder.err != 0) {
        fd_ = folder.fd;
        return unavailable(folder.err);
    }
    if (const int err = lockNow(folder.fd); err != 0) {
        if (err == EWOULDBLOCK) {
            ::close(folder.fd);
            return Result::InUse;
        }
        fd_ = folder.fd;
        return unavailable(err);
    }
    if (oldGamePlaying(folder.fd)) {
        ::close(folder.fd);
        return Result::InUse;
    }
    fd_ = folder.fd;
    held_ = true;
    return Result::Held;
}

}  // namespace eng
