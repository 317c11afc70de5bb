#pragma once
// One game at a time on a data folder. Two games on one folder would each write their own record
// over the other's, and a win of one would vanish at the other's next save; so the second one
// started does not play. The lock is an advisory lock on a file in the folder, which the system
// drops when the process ends, however it ends: a game that crashed never leaves its folder locked.
#include <filesystem>
#include <string>

namespace eng {

class FolderLock {
public:
    enum class Result {
        Held,         // this process holds the folder
        InUse,        // another process holds it
        Unavailable,  // no lock could be taken at all (a read-only folder, a file system without locks)
    };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock of `dir` (made if missing) without waiting; `why` receives the system's reason
    // when the result is Unavailable. A folder that another process holds is left exactly as it is.
    Result acquire(const std::filesystem::path& dir, std::string* why = nullptr);
    bool held() const { return fd_ >= 0; }

    // The lock file's name in the folder.
    static constexpr const char* kFileName = ".tarnvik.lock";

private:
    int fd_ = -1;
};

}  // namespace eng
