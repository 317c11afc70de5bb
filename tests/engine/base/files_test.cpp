#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/base/files.h"
#include "engine/platform/testing.h"

using namespace eng;

// The cap is what keeps a huge or endless file from costing seconds and memory at every start:
// a file at the cap is read whole, one byte over is refused without its bytes.
TEST(RegularFileReader, ReadsUpToTheCapAndRefusesMore) {
    TempDir d;
    d.write("at.txt", std::string(100, 'x'));
    d.write("over.txt", std::string(101, 'x'));
    const FileRead at = readRegularFile(d.path() / "at.txt", 100);
    EXPECT_EQ(FileRead::Status::Ok, at.status);
    EXPECT_EQ(100u, at.bytes.size());
    const FileRead over = readRegularFile(d.path() / "over.txt", 100);
    EXPECT_EQ(FileRead::Status::TooLarge, over.status);
    EXPECT_TRUE(over.bytes.empty());
    EXPECT_EQ(FileRead::Status::Missing, readRegularFile(d.path() / "none.txt", 0).status)
        << "a missing file stays missing, whatever the cap";
}

// Endless devices are no regular files, so they are refused before a byte is read.
TEST(RegularFileReader, DevicesAreRefusedUnread) {
    EXPECT_EQ(FileRead::Status::NotRegular, readRegularFile("/dev/zero").status);
    TempDir d;
    std::filesystem::create_symlink("/dev/zero", d.path() / "zero.html");
    EXPECT_EQ(FileRead::Status::NotRegular, readRegularFile(d.path() / "zero.html").status);
}

// A file's start is read whatever its size; what is no regular file is refused as by the reader.
TEST(RegularFileReader, TheStartOfAFileIsReadWhateverItsSize) {
    TempDir d;
    d.write("long.bin", std::string(100, 'a') + std::string(1000, 'b'));
    d.write("short.bin", "abc");
    const FileRead start = readFileStart(d.path() / "long.bin", 100);
    EXPECT_EQ(FileRead::Status::Ok, start.status);
    EXPECT_EQ(std::string(100, 'a'), start.bytes);
    EXPECT_EQ("abc", readFileStart(d.path() / "short.bin", 100).bytes);
    EXPECT_EQ(FileRead::Status::NotRegular, readFileStart("/dev/zero", 100).status);
    EXPECT_EQ(FileRead::Status::Missing, readFileStart(d.path() / "none.bin", 100).status);
}

// A path the system refuses for its length or its links names the cause rather than a bare
// "cannot be opened".
TEST(RegularFileReader, PathFaultsAreNamed) {
    TempDir d;
    std::filesystem::create_symlink("loop.json", d.path() / "loop.json");
    const FileRead loop = readRegularFile(d.path() / "loop.json");
    EXPECT_EQ(FileRead::Status::Unreadable, loop.status);
    EXPECT_EQ("its path loops through symbolic links", loop.error);
    const FileRead longName = readRegularFile(d.path() / std::string(300, 'n'));
    EXPECT_EQ(FileRead::Status::Unreadable, longName.status);
    EXPECT_EQ("its path is too long for the system", longName.error);
}

// Every reader words a refusal with the same phrase after the file's name; the cap named is the
// one the read was held to.
TEST(RegularFileReader, RefusalsAreWordedAlike) {
    TempDir d;
    d.write("big.txt", std::string(11, 'x'));
    std::filesystem::create_symlink("loop", d.path() / "loop");
    const struct {
        FileRead read;
        const char* reason;
    } cases[] = {
        {readRegularFile(d.path() / "none.txt"), "does not exist"},
        {readRegularFile("/dev/zero"), "is not a regular file"},
        {readRegularFile(d.path() / "big.txt", 10), "is larger than 10 bytes"},
        {readRegularFile(d.path() / "loop"), "cannot be read: its path loops through symbolic links"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.reason, refusalReason(c.read));
}
