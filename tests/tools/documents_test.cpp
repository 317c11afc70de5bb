// The two documents land in the resource root beside zasoby/, say what they must,
// and stay within what the game's simple HTML viewer can show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A file that cannot be opened reads as an empty string rather than an error, so a caller that
// needs the file to exist has to check that itself.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The lambda takes unsigned char because std::tolower is undefined for most negative values, which
// a plain char holding a non-ASCII byte can have.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

const std::filesystem::path kRes = TARNVIK_RES_DIR;

TEST(Documents, AreCopiedUnchangedIntoTheResourceRoot) {
    for (const char* doc : {"privacy_policy.html", "readme.html"}) {
        const auto built = kRes / doc;
        // Checked before the comparison: if both copies were missing, both would read as "" and
        // compare equal.
        ASSERT_TRUE(std::filesystem::exists(built)) << built;
        EXPECT_EQ(readFile(built), readFile(std::filesystem::path(TARNVIK_SOURCE_DIR) / "zasoby" / doc)) << doc;
    }
}

// name and attrs are lowercased so that checks can use lowercase literals; whole keeps the
// original spelling for failure messages.
struct Tag {
    std::string name, attrs, whole;
};

// The tags of a document, in order: "<a href=...>" gives name "a" and its attributes.
std::vector<Tag> tags(const std::string& text) {
    std::vector<Tag> out;
    for (size_t lt = text.find('<'); lt != std::string::npos; lt = text.find('<', lt + 1)) {
        const size_t gt = text.find('>', lt);
        if (gt == std::string::npos) break;
        std::string inner = text.substr(lt + 1, gt - lt - 1);
        // "</p>" becomes "p", so closing tags go through the same allowed list as opening ones.
        if (!inner.empty() && inner[0] == '/') inner.erase(0, 1);
        const size_t sp = inner.find_first_of(" \t\n");
        // attrs keeps its leading white space, which the search for " on" relies on to see a first
        // attribute. "<br />" gives "br" and " /", while "<br/>" gives the name "br/".
        out.push_back({lower(inner.substr(0, sp)), sp == std::string::npos ? "" : lower(inner.substr(sp)),
                       text.substr(lt, gt - lt + 1)});
    }
    return out;
}

TEST(Documents, UseOnlyWhatTheViewerShows) {
    // Headings, paragraphs, lists, links, bold and italic, and the page's own frame.
    const std::set<std::string> allowed{"!doctype", "html", "head", "meta", "title", "body", "h1", "h2", "h3", "p",
                                        "ul", "ol", "li", "a", "b", "strong", "i", "em", "br"};
    for (const char* doc : {"privacy_policy.html", "readme.html"}) {
        const std::string text = readFile(kRes / doc);
        // An unreadable document yields no tags and would otherwise pass the checks below.
        ASSERT_FALSE(text.empty()) << doc;
        for (const Tag& t : tags(text)) {
            EXPECT_TRUE(allowed.count(t.name)) << doc << ": " << t.whole;
            EXPECT_EQ(t.attrs.find("style"), std::string::npos) << doc << ": " << t.whole;
            // No script hooks such as onclick=: " on", letters, then "=".
            for (size_t on = t.attrs.find(" on"); on != std::string::npos; on = t.attrs.find(" on", on + 1)) {
                // For " onclick=" with on = 0, i starts at 3, passes the five letters of "click"
                // and stops at 8 on the '=', so the tag fails. In " on top" i stays at 3 on a
                // space, and the tag passes.
                size_t i = on + 3;
                while (i < t.attrs.size() && std::isalpha(static_cast<unsigned char>(t.attrs[i]))) ++i;
                EXPECT_FALSE(i > on + 3 && i < t.attrs.size() && t.attrs[i] == '=') << doc << ": " << t.whole;
            }
            EXPECT_EQ(t.attrs.find("javascript:"), std::string::npos) << doc << ": " << t.whole;
        }
    }
}

TEST(Documents, PrivacyPolicyNamesTheTwoFilesAdvertsNoAccountAndDeletion) {
    const std::string t = lower(readFile(kRes / "privacy_policy.html"));
    for (const char* must : {"baza_danych.json", "ustawienia.json", "advert", "account", "delete", "uninstall"})
        EXPECT_NE(t.find(must), std::string::npos) << "privacy policy lacks \"" << must << "\"";
}

TEST(Documents, ReadmeTellsHowToPlayAndCreditsTheFont) {
    const std::string t = lower(readFile(kRes / "readme.html"));
    for (const char* must : {"tap", "quarter turn", "valve", "stars", "drag", "level 50", "level 110", "bungee",
                             "david jonathan ross", "sil open font license"})
        EXPECT_NE(t.find(must), std::string::npos) << "read-me lacks \"" << must << "\"";
}

TEST(Documents, FontSitsBesideThemWhenSetupFetchedIt) {
    const auto font = kRes / "Bungee-Regular.ttf";
    if (!std::filesystem::exists(font)) GTEST_SKIP() << "font not fetched yet (scripts/setup.sh)";
    std::ifstream f(font, std::ios::binary);
    // Zero-filled, so an empty file leaves four zeros, which match neither signature.
    char magic[4] = {};
    f.read(magic, 4);
    // TrueType or OpenType outlines.
    const bool ttf = magic[0] == 0 && magic[1] == 1 && magic[2] == 0 && magic[3] == 0;
    const bool otf = std::string(magic, 4) == "OTTO";
    EXPECT_TRUE(ttf || otf);
}

}  // namespace
