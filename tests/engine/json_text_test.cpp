/*
 * Feeds raw texts to parseJsonText and checks the two parts of its result: the value, which is
 * discarded when the text is unreadable, and the list of keys the top-level object repeats. Each
 * test walks a table of cases and puts the case's description in the failure trace.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/json_text.h"

using eng::parseJsonText;

namespace {

// The NUL is joined on as a string of length one, since a "\0" literal would convert to an empty
// string and the byte would be lost.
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.readable, !parseJsonText(c.text).value.is_discarded());
    }
    // The length is given because a string built from the bare literal would stop at the NUL and
    // hold only "x".
    EXPECT_EQ(std::string("x\0y", 3), parseJsonText(R"({"a": "x\u0000y"})").value["a"].get<std::string>());
}

TEST(JsonText, KeysTheTopLevelObjectRepeatsAreNamedOnceEach) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> repeated;
        nlohmann::json value;
    };
    // Keys are listed by when they first repeat: in b, a, a, b, a the second a comes before the
    // second b, which gives {"a", "b"}.
    const Case cases[] = {
        {"no key twice", R"({"a": 1, "b": {"a": 2}})", {}, {{"a", 1}, {"b", {{"a", 2}}}}},
        {"a key twice: the last value stays", R"({"a": 1, "b": 2, "a": 3})", {"a"}, {{"a", 3}, {"b", 2}}},
        {"keys three times and twice, in the order met", R"({"b": 1, "a": 1, "a": 2, "b": 2, "a": 3})", {"a", "b"}, {{"a", 3}, {"b", 2}}},
        {"a key twice deeper down", R"({"a": {"k": 1, "k": 2}, "b": [{"k": 1, "k": 1}]})", {}, {{"a", {{"k", 2}}}, {"b", {{{"k", 1}}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const eng::JsonText t = parseJsonText(c.text);
        EXPECT_EQ(c.repeated, t.repeatedKeys);
        EXPECT_EQ(c.value, t.value);
    }
    // The closing brace is missing, so the list must be empty although the second "a" was already
    // met.
    EXPECT_TRUE(parseJsonText(R"({"a": 1, "a": 2)").repeatedKeys.empty()) << "unreadable text names nothing";
}

}  // namespace
