// A resource's name has one spelling, which every name of it comes to, and no name leaves the
// resource folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/console.h"
#include "engine/media/resources.h"
#include "engine/platform/testing.h"

namespace {

// No root is set and no folder is made here, so `inne/..` has to cancel out in the text alone:
// `inne/../zasoby/./tlo.jpg` loses `inne` with its `..`, then the `.`.
TEST(ResourceNames, EverySpellingOfAFileComesToOne) {
    for (const char* spelling : {"zasoby/tlo.jpg", "zasoby/./tlo.jpg", "zasoby/.//./tlo.jpg", "./zasoby/tlo.jpg", "zasoby//tlo.jpg",
                                 "zasoby/inne/../tlo.jpg", "inne/../zasoby/./tlo.jpg"})
        EXPECT_EQ("zasoby/tlo.jpg", eng::Resources::normalName(spelling)) << spelling;
}

TEST(ResourceNames, ANameThatLeavesTheFolderOrNamesNoFileIsRefused) {
    const struct {
        // A std::string and not a pointer, so that a name can hold a NUL: the length 19 counts the
        // 14 characters of `zasoby/tlo.jpg`, the NUL and `.png`, where a plain literal would end
        // at the NUL.
        std::string name;
        const char* why;
    } cases[] = {
        {"../tlo.jpg", "lies outside the resource folder"},
        {"zasoby/../../tlo.jpg", "lies outside the resource folder"},
        {"/etc/passwd", "lies outside the resource folder"},
        {"", "is empty"},
        {".", "names no file"},
        {"zasoby/", "names no file"},
        {"zasoby/tlo.jpg/..", "names no file"},
        {std::string("zasoby/tlo.jpg\0.png", 19), "holds a NUL byte"},
        {std::string(eng::Resources::kMaxNameBytes + 1, 'a'), "is too long for a resource's name"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ("", eng::Resources::normalName(c.name, &why)) << eng::echoed(c.name, 40);
        EXPECT_EQ(c.why, why) << eng::echoed(c.name, 40);
    }
}

TEST(ResourceNames, EverySpellingOfAPictureIsDrawnFromOneVariant) {
    eng::TempDir res;
    std::filesystem::create_directories(res.path() / "zasoby");
    res.write("zasoby/x@4x.png", "");
    eng::Resources r;
    r.setRoot(res.path());
    r.setPixelsPerUnit(3);
    // There is no folder `y`, so `y/..` must be gone from the name before the disk is asked. The
    // empty file is enough, as the variant is chosen by name.
    for (const char* spelling : {"zasoby/x.png", "zasoby/./x.png", "zasoby//./x.png", "zasoby/y/../x.png"})
        EXPECT_EQ("zasoby/x@4x.png", r.variantName(spelling)) << spelling;
}

}  // namespace
