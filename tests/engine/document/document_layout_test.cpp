#include <gtest/gtest.h>

#include <sstream>

#include "engine/document/layout.h"

using namespace eng;

namespace {

size_t codePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Every code point is half the font size wide; a line is 1.25 font sizes high.
TextMeasurer fakeMeasurer() {
    TextMeasurer m;
    m.width = [](const std::string& t, const RunStyle& s) { return codePoints(t) * s.size * 0.5; };
    m.lineHeight = [](const RunStyle& s) { return s.size * 1.25; };
    return m;
}

constexpr double kBase = 10;  // so a character is 5 units wide and a line 12.5 high

TextRun run(const std::string& text, bool bold = false, bool italic = false, const std::string& href = "") {
    TextRun r;
    r.text = text;
    r.bold = bold;
    r.italic = italic;
    r.href = href;
    return r;
}

HtmlBlock paragraph(const std::string& text) {
    HtmlBlock b;
    b.runs.push_back(run(text));
    return b;
}

std::string lineText(const LaidLine& line) {
    std::string s;
    for (const auto& r : line.runs) s += r.text;
    return s;
}

std::vector<std::string> lineTexts(const DocumentLayout& d) {
    std::vector<std::string> out;
    for (const auto& l : d.lines) out.push_back(lineText(l));
    return out;
}

double lineRight(const LaidLine& l) { return l.runs.empty() ? 0 : l.runs.back().x + l.runs.back().width; }

TEST(DocumentLayout, WrapsGreedilyWithinTheWidth) {
    const std::string text =
        "It was the best of times it was the worst of times it was the age of wisdom it was the age of "
        "foolishness it was the epoch of belief";
    for (double width : {60.0, 85.0, 123.0, 200.0, 333.0}) {
        SCOPED_TRACE(width);
        const auto doc = layoutDocument({paragraph(text)}, width, kBase, fakeMeasurer());
        std::vector<std::string> words;
        std::istringstream in(text);
        for (std::string w; in >> w;) words.push_back(w);

        std::string joined;
        size_t wordIndex = 0;
        for (size_t i = 0; i < doc.lines.size(); ++i) {
            const std::string t = lineText(doc.lines[i]);
            ASSERT_FALSE(t.empty());
            EXPECT_NE(t.front(), ' ');
            EXPECT_NE(t.back(), ' ');
            EXPECT_LE(lineRight(doc.lines[i]), width);
            EXPECT_DOUBLE_EQ(doc.lines[i].y, i * 12.5);
            wordIndex += std::count(t.begin(), t.end(), ' ') + 1;
            // Greedy: the next line's first word would not have fitted on this one.
            if (i + 1 < doc.lines.size()) {
                const std::string& next = words[wordIndex];
                EXPECT_GT(lineRight(doc.lines[i]) + 5 * (1 + next.size()), width) << t << " | " << next;
            }
            joined += (i ? " " : "") + t;
        }
        EXPECT_EQ(joined, text);
        EXPECT_DOUBLE_EQ(doc.height, doc.lines.size() * 12.5);
    }
}

TEST(DocumentLayout, OverLongWordIsCutBetweenCodePoints) {
    // 26 letters at 5 units in a 50-unit line: 10 + 10 + 6, the short word after it joins the last piece.
    auto doc = layoutDocument({paragraph("abcdefghijklmnopqrstuvwxyz ok")}, 50, kBase, fakeMeasurer());
    EXPECT_EQ(lineTexts(doc), (std::vector<std::string>{"abcdefghij", "klmnopqrst", "uvwxyz ok"}));

    // Two-byte letters are never split inside a code point.
    doc = layoutDocument({paragraph("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9")}, 12, kBase, fakeMeasurer());
    EXPECT_EQ(lineTexts(doc), (std::vector<std::string>{"\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9", "\xC3\xA9"}));

    // Narrower than one character: still one per line, and the layout ends.
    doc = layoutDocument({paragraph("abc")}, 2, kBase, fakeMeasurer());
    EXPECT_EQ(lineTexts(doc), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(DocumentLayout, WordsSpanningStylesStayTogetherAndRunsLineUp) {
    HtmlBlock b;
    b.runs = {run("aaaa "), run("foo", false, false, "x"), run("bar", true), run(" baz qux", false, true)};
    const auto doc = layoutDocument({b}, 40, kBase, fakeMeasurer());  // 8 characters a line
    ASSERT_EQ(lineTexts(doc), (std::vector<std::string>{"aaaa", "foobar", "baz qux"}));
    const auto& second = doc.lines[1].runs;
    ASSERT_EQ(second.size(), 2u);
    EXPECT_TRUE(second[0].style.link);
    EXPECT_TRUE(second[1].style.bold);
    EXPECT_DOUBLE_EQ(second[0].x, 0);
    EXPECT_DOUBLE_EQ(second[1].x, second[0].width);
    EXPECT_TRUE(doc.lines[2].runs[0].style.italic);
}

TEST(DocumentLayout, ForcedBreaksMakeLinesButATrailingOneDoesNot) {
    auto doc = layoutDocument({paragraph("a\n\nb\n")}, 100, kBase, fakeMeasurer());
    EXPECT_EQ(lineTexts(doc), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_DOUBLE_EQ(doc.height, 3 * 12.5);
    doc = layoutDocument({paragraph("\n")}, 100, kBase, fakeMeasurer());
    EXPECT_EQ(doc.lines.size(), 1u);
}

TEST(DocumentLayout, PreformattedKeepsLeadingSpaces) {
    HtmlBlock b = paragraph("  x  y\n    z");
    b.kind = BlockKind::Preformatted;
    const auto doc = layoutDocument({b}, 200, kBase, fakeMeasurer());
    EXPECT_EQ(lineTexts(doc), (std::vector<std::string>{"  x  y", "    z"}));
}

TEST(DocumentLayout, ListsIndentPerDepthWithMarkersBeforeTheText) {
    auto item = [](const std::string& text, int depth, bool marker, bool ordered, int number) {
        HtmlBlock b = paragraph(text);
        b.kind = BlockKind::ListItem;
        b.listDepth = depth;
        b.hasMarker = marker;
        b.ordered = ordered;
        b.number = number;
        return b;
    };
    const std::vector<HtmlBlock> blocks{item("one two three", 1, true, true, 12), item("inner", 2, true, false, 1),
                                        item("cont", 1, false, false, 0)};
    const double width = 20 + 5 * 9;  // at depth 1 nine characters fit
    const auto doc = layoutDocument(blocks, width, kBase, fakeMeasurer());
    ASSERT_EQ(doc.lines.size(), 4u);

    const double indent1 = listIndent(1, kBase), indent2 = listIndent(2, kBase);
    EXPECT_GT(indent2, indent1);
    EXPECT_GT(indent1, 0);

    // First line: marker "12." ends before the text, which starts at the indent.
    const auto& first = doc.lines[0].runs;
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].text, "12.");
    EXPECT_GE(first[0].x, 0);
    EXPECT_LT(first[0].x + first[0].width, indent1);
    EXPECT_DOUBLE_EQ(first[1].x, indent1);
    EXPECT_EQ(first[1].text, "one two");
    // The wrapped line of the item aligns with its text, not with the marker.
    ASSERT_EQ(doc.lines[1].runs.size(), 1u);
    EXPECT_DOUBLE_EQ(doc.lines[1].runs[0].x, indent1);
    // Nested item: its own bullet, deeper indent.
    ASSERT_EQ(doc.lines[2].runs.size(), 2u);
    EXPECT_NE(doc.lines[2].runs[0].text, "\u2022");  // nested bullets differ from the top level
    EXPECT_GT(doc.lines[2].runs[0].x, indent1 - 1);
    EXPECT_DOUBLE_EQ(doc.lines[2].runs[1].x, indent2);
    // Continuation of an item: indented, no marker.
    ASSERT_EQ(doc.lines[3].runs.size(), 1u);
    EXPECT_DOUBLE_EQ(doc.lines[3].runs[0].x, indent1);
}

TEST(DocumentLayout, BlocksAreSpacedAndHeadingsAreLarger) {
    HtmlBlock h1 = paragraph("Title");
    h1.kind = BlockKind::Heading;
    h1.headingLevel = 1;
    HtmlBlock h3 = h1;
    h3.headingLevel = 3;
    HtmlBlock li = paragraph("item");
    li.kind = BlockKind::ListItem;
    li.listDepth = 1;
    li.hasMarker = true;
    const std::vector<HtmlBlock> blocks{h1, paragraph("p1"), paragraph("p2"), li, li, h3};
    const auto doc = layoutDocument(blocks, 500, kBase, fakeMeasurer());
    ASSERT_EQ(doc.lines.size(), 6u);
    const auto& L = doc.lines;

    EXPECT_TRUE(L[0].runs[0].style.bold);
    EXPECT_GT(L[0].runs[0].style.size, kBase);
    EXPECT_GT(L[0].height, L[1].height);
    EXPECT_GT(L[0].runs[0].style.size, L[5].runs[0].style.size);
    EXPECT_GT(L[5].runs[0].style.size, kBase);

    auto gap = [&](size_t i) { return L[i].y - (L[i - 1].y + L[i - 1].height); };
    for (size_t i = 1; i < L.size(); ++i) EXPECT_GT(gap(i), 0) << i;
    EXPECT_DOUBLE_EQ(gap(2), gap(3));  // paragraph to paragraph equals paragraph to list
    EXPECT_LT(gap(4), gap(2));         // items of one list sit closer than paragraphs
    EXPECT_GT(gap(5), gap(2));         // a heading takes more room above it
    EXPECT_DOUBLE_EQ(L[0].y, 0);
    EXPECT_DOUBLE_EQ(doc.height, L.back().y + L.back().height);
}

TEST(DocumentLayout, EmptyDocumentHasNoHeight) {
    const auto doc = layoutDocument({}, 100, kBase, fakeMeasurer());
    EXPECT_TRUE(doc.lines.empty());
    EXPECT_DOUBLE_EQ(doc.height, 0);
}

}  // namespace
