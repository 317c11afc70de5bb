#pragma once
// Reading files that come from outside the program (the save, the settings, level layouts).
//
// Whatever lies at the path, the read returns at once: a named pipe, a device or a folder in a
// file's place would otherwise block the reader or fail half way through; such a thing is reported
// as not a regular file and nothing is read from it.
#include <filesystem>
#include <string>

namespace eng {

struct FileRead {
    enum class Status { Ok, Missing, NotRegular, Unreadable };
    Status status = Status::Missing;
    std::string bytes;  // the whole file when Ok
    std::string error;  // the system's reason when Unreadable
};

FileRead readRegularFile(const std::filesystem::path& path);

}  // namespace eng
