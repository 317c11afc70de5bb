#pragma once
// The data folder as a descriptor. Every read, write, listing and removal in the data folder goes
// through the descriptor of the folder opened at start (the `*at` calls), never through its path:
// a folder renamed or moved while the game plays (a player tidying up, a sync tool, a link at its
// name pointed elsewhere) keeps the game's saves, and a folder made anew at the old name is
// another folder, which this game never writes in. A folder deleted while the game plays takes no
// more files: the system refuses to make any in it, and nothing is made in its place.
#include <filesystem>

namespace eng {

struct OpenedFolder {
    int fd = -1;  // the folder's descriptor, or -1 when it could not be opened at all
    int err = 0;  // the system's reason it could not be opened (or only as a path), or 0
};

// Opens `dir`, made first if missing. A folder the process may enter but not list (no read
// permission) is opened as a path only, `err` saying why: files can be made, read, renamed and
// removed in it, but it can be neither locked, synced nor listed.
OpenedFolder openDataFolder(const std::filesystem::path& dir);

// True when the folder of the descriptor has been deleted: no name leads to it any more.
bool folderDeleted(int folder);

}  // namespace eng
