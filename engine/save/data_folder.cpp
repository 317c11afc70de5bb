/*
 * Turns a path into a descriptor plus an errno value, then judges deletion from the descriptor
 * alone.
 */
#include "engine/save/data_folder.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <system_error>

namespace eng {

OpenedFolder openDataFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return {-1, ec.value()};
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) return {fd, 0};
    const int err = errno;
    if (err != EACCES) return {-1, err};
    // O_PATH needs no read permission on the folder; err stays EACCES even on success, which tells
    // FolderLock::acquire not to try locking.
    const int pathOnly = ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return {pathOnly, err};
}

bool folderDeleted(int folder) {
    struct stat st {};
    // A negative descriptor or failed fstat counts as not deleted.
    return folder >= 0 && ::fstat(folder, &st) == 0 && st.st_nlink == 0;
}

}  // namespace eng
