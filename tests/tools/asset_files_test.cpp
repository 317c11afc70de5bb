// Every picture the generator lists is in the build's zasoby/ at its base size,
// with each "@2x" / "@4x" variant at exactly twice / four times that size.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../../tools/asset_gen/manifest.h"
#include "image_probe.h"

namespace {

using assetgen::imageList;
using assetgen::variantName;

TEST(AssetFiles, EveryListedPictureHasItsBaseSizeAndScaledVariants) {
    const auto entries = imageList();
    ASSERT_FALSE(entries.empty());
    for (const auto& entry : entries) {
        for (int scale = 1; scale <= 4; scale *= 2) {
            const auto path = probe::zasoby() / variantName(entry.name, scale);
            if (scale > entry.maxScale) {
                EXPECT_FALSE(std::filesystem::exists(path)) << path << " is not promised but exists";
                continue;
            }
            const probe::Image img = probe::load(path);
            ASSERT_GT(img.w, 0) << "missing or unreadable: " << path;
            EXPECT_EQ(img.w, entry.w * scale) << path;
            EXPECT_EQ(img.h, entry.h * scale) << path;
        }
    }
}

TEST(AssetFiles, ListNamesAreUnique) {
    std::set<std::string> seen;
    for (const auto& entry : imageList()) EXPECT_TRUE(seen.insert(entry.name).second) << entry.name;
}

// Names that the game builds from patterns (skin, letter, number) rather than
// writing them out, expanded here on their own so a gap in the generator's
// list shows up.
TEST(AssetFiles, PatternNamesTheGameBuildsExist) {
    std::vector<std::string> names;
    const char* tileAndNetwork[] = {"i", "l", "m", "n", "e", "r", "d", "g", "h", "p", "a", "o", "j", "k", "b2",
                                    "a_wskazowka", "zasilanie_silnik", "bum_1", "bum_2", "bum_3", "bum_4", "bum_5",
                                    "bum_6"};
    for (int skin = 1; skin <= 3; ++skin)
        for (const char* l : tileAndNetwork) names.push_back("rura_" + std::to_string(skin) + "_" + l + ".png");
    for (const char* l : {"b", "x", "c", "c_w", "f", "f_w", "i_w", "e_w", "g_w", "d_w"})
        names.push_back(std::string("rura_1_") + l + ".png");
    for (int n = 1; n <= 3; ++n) {
        names.push_back("tlo_gra_" + std::to_string(n) + ".jpg");
        names.push_back("para_" + std::to_string(n) + ".png");
        names.push_back("gwiazdki_duze_" + std::to_string(n) + ".png");
    }
    for (int n = 0; n <= 3; ++n) names.push_back("gwiazdki_" + std::to_string(n) + ".png");
    for (const char* f : {"gora", "dol", "lewa", "prawa", "lewy_rog", "prawy_gorny_rog", "lewy_dolny_rog",
                          "prawy_dolny_rog"})
        names.push_back(std::string("obramowanie_") + f + ".png");
    for (const auto& n : names) EXPECT_TRUE(std::filesystem::exists(probe::zasoby() / n)) << n;
}

TEST(AssetFiles, PipePicturesAreTilesAndThePumpMotorIsTwoTilesWide) {
    for (const auto& entry : imageList()) {
        if (entry.name.rfind("rura_", 0) != 0) continue;
        const bool motor = entry.name.find("zasilanie_silnik") != std::string::npos;
        EXPECT_EQ(entry.w, motor ? 160 : 80) << entry.name;
        EXPECT_EQ(entry.h, motor ? 160 : 80) << entry.name;
    }
}

}  // namespace
