#pragma once
// Reading files that come from outside the program (the save, the settings, level layouts,
// documents, scripts).
//
// Whatever lies at the path, the read returns at once: a named pipe, a device or a folder in a
// file's place would otherwise block the reader or fail half way through; such a thing is reported
// as not a regular file and nothing is read from it. A file larger than the caller's cap is not
// read either: our own files are a few kilobytes, and a huge one would only cost seconds and
// memory at every start before being refused anyway.
#include <cstddef>
#include <filesystem>
#include <string>

namespace eng {

// Well above any file the game writes or ships (the largest is some 20 KB).
inline constexpr std::size_t kMaxFileBytes = 1 << 20;

struct FileRead {
    enum class Status { Ok, Missing, NotRegular, TooLarge, Unreadable };
    Status status = Status::Missing;
    std::string bytes;  // the whole file when Ok
    std::string error;  // the system's reason when Unreadable
    std::size_t limit = kMaxFileBytes;  // the cap the read was held to
};

FileRead readRegularFile(const std::filesystem::path& path, std::size_t maxBytes = kMaxFileBytes);
// The same for `name` in the folder of the descriptor `folder` (an openat descriptor), wherever
// that folder now lies.
FileRead readRegularFileAt(int folder, const std::filesystem::path& name, std::size_t maxBytes = kMaxFileBytes);
// The first `bytes` of a regular file (the whole of a shorter one), refused as readRegularFile
// refuses what is no regular file: for a file whose start says what it holds.
FileRead readFileStart(const std::filesystem::path& path, std::size_t bytes);

// The system's reason for an errno, in words a player's log can carry. ENAMETOOLONG and ELOOP
// get words of their own, since "cannot be opened" hides that the path itself is at fault.
std::string describeError(int err);

// Why a read returned no bytes, as words that follow the file's name in a log line ("is not a
// regular file", "cannot be read: Permission denied"), so that every reader words a refusal alike.
std::string refusalReason(const FileRead& r);

}  // namespace eng
