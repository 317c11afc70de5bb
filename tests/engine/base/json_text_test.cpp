#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/base/json_text.h"

using eng::parseJsonText;
using nlohmann::json;

namespace {

std::string withNul(const std::string& before, const std::string& after) { return before + std::string(1, '\0') + after; }

// One whole value with white space around it passes; anything else after it, a NUL above all
// (which the parser alone would take for the end), makes the text unreadable.
TEST(JsonText, OnlyWhiteSpaceMayFollowTheValue) {
    struct Case {
        const char* what;
        std::string text;
        bool readable;
    };
    const Case cases[] = {
        {"an object amid white space", " \t\r\n{\"a\": 1}\n \t", true},
        {"a NUL escaped inside a text", R"({"a": "x\u0000y"})", true},
        {"a NUL and a second object", withNul("{\"a\": 1}", " {\"a\": 2}"), false},
        {"a NUL alone after the value", withNul("{\"a\": 1}\n", ""), false},
        {"a NUL before the value", withNul("", "{\"a\": 1}"), false},
        {"a NUL inside a text", withNul("{\"a\": \"x", "y\"}"), false},
        {"a second value", "{\"a\": 1} {\"a\": 2}", false},
        {"a stray letter", "[1, 2] x", false},
        {"nothing at all", "", false},
        {"white space alone", " \n\t", false},
        {"a list never closed", "[1, [2, 3]", false},
        {"an object cut off after its key", "{\"a\": ", false},
        {"a bare number", " 12.5 ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.readable, !parseJsonText(c.text).value.is_discarded());
    }
    EXPECT_EQ(std::string("x\0y", 3), parseJsonText(R"({"a": "x\u0000y"})").value["a"].get<std::string>());
}

TEST(JsonText, KeysTheTopLevelObjectRepeatsAreNamedOnceEach) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> repeated;
        json value;
    };
    const Case cases[] = {
        {"no key twice", R"({"a": 1, "b": {"a": 2}})", {}, {{"a", 1}, {"b", {{"a", 2}}}}},
        {"a key twice: the last value stays", R"({"a": 1, "b": 2, "a": 3})", {"a"}, {{"a", 3}, {"b", 2}}},
        {"keys three times and twice, in the order met", R"({"b": 1, "a": 1, "a": 2, "b": 2, "a": 3})", {"a", "b"}, {{"a", 3}, {"b", 2}}},
        {"a key twice deeper down", R"({"a": {"k": 1, "k": 2}, "b": [{"k": 1, "k": 1}]})", {}, {{"a", {{"k", 2}}}, {"b", {{{"k", 1}}}}}},
        {"a list replaced by an object", R"({"a": [1, [2]], "a": {"b": []}})", {"a"}, {{"a", {{"b", json::array()}}}}},
        {"objects in a top-level list", R"([{"a": 1, "a": 2}, {"a": 3}])", {}, json::array({{{"a", 2}}, {{"a", 3}}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const eng::JsonText t = parseJsonText(c.text);
        EXPECT_EQ(c.repeated, t.repeatedKeys);
        EXPECT_EQ(c.value, t.value);
    }
    EXPECT_TRUE(parseJsonText(R"({"a": 1, "a": 2)").repeatedKeys.empty()) << "unreadable text names nothing";
}

// Every kind of value, at every depth, comes out as the parser's own plain reading gives it.
TEST(JsonText, TheValueIsThePlainReadingOfTheText) {
    const char* texts[] = {
        R"({"n": null, "t": true, "f": false, "i": -7, "u": 18446744073709551615, "d": 2.5e-3, "s": "\u00e9\n"})",
        R"([[], {}, [[[]]], [{"a": [1, {"b": {}}]}], "x", 0])",
        R"({"": {"": [""]}, "a": [{}, [], null]})",
        "\"text alone\"",
        "null",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const eng::JsonText t = parseJsonText(text);
        EXPECT_EQ(json::parse(text), t.value);
        EXPECT_EQ(json::parse(text).dump(), t.value.dump()) << "the same kinds of number, too";
    }
}

// The fastest of a few parses of each text, in seconds, the texts taken in turn so that a busy
// moment of the machine falls on all of them alike.
std::vector<double> parseSeconds(const std::vector<std::string>& texts) {
    std::vector<double> best(texts.size(), 1e9);
    for (int run = 0; run < 5; ++run)
        for (size_t i = 0; i < texts.size(); ++i) {
            const auto started = std::chrono::steady_clock::now();
            const eng::JsonText t = parseJsonText(texts[i]);
            best[i] = std::min(best[i], std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
            EXPECT_FALSE(t.value.is_discarded());
        }
    return best;
}

// A text sixteen times as long takes about sixteen times as long to read (the test allows four
// times that, for the machine's moods), whatever it is made of: the shapes below once took time
// growing with the square of their length, some 250 times as long.
TEST(JsonText, ParseTimeGrowsInProportionToTheText) {
    struct Case {
        const char* what;
        const char *open, *element, *close;  // the element's "%" is where its number goes
        bool twice;                           // the elements given again after the first n
    };
    const Case cases[] = {
        {"a list of empty objects", "[", "{}", "]", false},
        {"an object of empty objects", "{", "\"k%\":{}", "}", false},
        {"empty objects in a member of the top-level object", "{\"a\":[", "{}", "]}", false},
        {"every top-level key given twice", "{", "\"k%\":0", "}", true},
    };
    // The case's text of n elements (2n when given twice).
    auto text = [](const Case& c, int n) {
        std::string s = c.open;
        for (int i = 0; i < (c.twice ? 2 * n : n); ++i) {
            if (i) s += ',';
            for (const char* e = c.element; *e; ++e)
                if (*e == '%') s += std::to_string(i % n);
                else s += *e;
        }
        return s += c.close;
    };
    const int n = 2000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto seconds = parseSeconds({text(c, n), text(c, 16 * n)});
        EXPECT_LT(seconds[1], 64 * seconds[0]) << seconds[0] << " s for " << n << " elements, " << seconds[1] << " s for " << 16 * n;
    }
    EXPECT_EQ(size_t(n), parseJsonText(text(cases[3], n)).repeatedKeys.size());
}

}  // namespace
