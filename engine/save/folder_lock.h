#pragma once
// One game at a time on a data folder. Two games on one folder would each write their own record
// over the other's, and a win of one would vanish at the other's next save; so the second one
// started does not play. The lock is an advisory lock on the folder itself, taken through a
// descriptor of it: no file is made for it, nothing put at any name in the folder can stand in
// for it or take it away, it holds on a read-only folder, and the system drops it when the
// process ends, however it ends: a game that crashed never leaves its folder locked.
#include <filesystem>
#include <string>

namespace eng {

class FolderLock {
public:
    enum class Result {
        Held,         // this process holds the folder
        InUse,        // another process holds it
        Unavailable,  // no lock could be taken at all (a folder that cannot be opened, a file system without locks)
    };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock of `dir` (made if missing) without waiting; `why` receives the system's reason
    // when the result is Unavailable. A folder that another process holds is left exactly as it is.
    // Once the folder is held, the lock file of earlier versions goes, unless a game of such a
    // version still holds it: then that game is playing, and the folder is in use.
    Result acquire(const std::filesystem::path& dir, std::string* why = nullptr);
    bool held() const { return held_; }
    // The descriptor of the folder, open until the lock is destroyed: held, or opened but not
    // lockable (Unavailable with a folder); -1 otherwise. The game's every file operation in the
    // data folder goes through it (see data_folder.h), so that they stay with the folder the lock
    // is on wherever it is moved.
    int folder() const { return fd_; }

    // The lock file earlier versions of the game kept in the folder.
    static constexpr const char* kOldFileName = ".tarnvik.lock";

private:
    int fd_ = -1;
    bool held_ = false;
};

}  // namespace eng
