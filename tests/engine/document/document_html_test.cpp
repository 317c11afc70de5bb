/*
 * Feeds HTML strings to parseHtmlBlocks and checks the flat list of blocks it returns. A table of
 * small inputs pins down how white space, entities and hidden elements turn into text, with the
 * expected strings compared through plainText(). Generated inputs of many thousands of tags check
 * that parsing stays quick and loses no text. The remaining tests look inside the blocks, at
 * heading levels, list depth and numbering, and the styled runs a block's text is split into.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/document/html_blocks.h"

using eng::BlockKind;
using eng::HtmlBlock;
using eng::parseHtmlBlocks;

namespace {

std::vector<std::string> texts(const std::vector<HtmlBlock>& blocks) {
    std::vector<std::string> out;
    for (const auto& b : blocks) out.push_back(b.plainText());
    return out;
}

// `name` becomes part of the test's name, so it must be unique in the table and made of letters,
// digits or underscores. `blocks` holds the expected texts in document order.
struct TextCase {
    const char* name;
    const char* html;
    std::vector<std::string> blocks;
};

class HtmlText : public testing::TestWithParam<TextCase> {};

TEST_P(HtmlText, ExtractsBlockTexts) {
    const TextCase& c = GetParam();
    // Whole lists are compared, so an extra empty block fails a case just as a wrong text does.
    EXPECT_EQ(texts(parseHtmlBlocks(c.html)), c.blocks);
}

// White space collapses across tag boundaries, so "a <b> b</b>" gives "a b", while no-break spaces
// stay as they are. In the preformatted case the newline right after <pre> is dropped, the last
// one stays, and the tab starting a line comes out as eight spaces. Literals such as "\xC3\xA9"
// "AB" are split because a hex escape runs on through every hex digit after it and would swallow
// the A and B.
INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlText,
    testing::Values(
        TextCase{"collapse", "<p>  one \n\t two   three  </p>", {"one two three"}},
        TextCase{"acrossInlineTags", "<p>a <b> b</b> <i> c </i>d</p>", {"a b c d"}},
        TextCase{"wordAcrossTags", "<p>foo<b>bar</b>baz</p>", {"foobarbaz"}},
        TextCase{"lineBreak", "<p>one <br>  two<br/>three</p>", {"one\ntwo\nthree"}},
        TextCase{"entities", "<p>a &amp; b &lt;c&gt; &eacute;&#x41;&#66; &quot;q&quot;</p>",
                 {"a & b <c> \xC3\xA9" "AB \"q\""}},
        TextCase{"nbspKept", "<p>a&nbsp;&nbsp;b &nbsp; c</p>", {"a\xC2\xA0\xC2\xA0" "b \xC2\xA0 c"}},
        TextCase{"scriptStyleHead",
                 "<html><head><title>T</title><style>p{color:red}</style><script>var x=1;</script></head>"
                 "<body><script>alert('x')</script><p>shown</p><style>.a{}</style><!-- hidden --></body></html>",
                 {"shown"}},
        TextCase{"anonymousBlocks", "loose text<div>in div<p>in p</p>after p</div>tail", {"loose text", "in div", "in p", "after p", "tail"}},
        TextCase{"emptyBlocksDropped", "<p> </p><p></p><div>\n</div><p>x</p>", {"x"}},
        TextCase{"unclosedParagraphs", "<p>one<p>two<b>bold", {"one", "twobold"}},
        TextCase{"preformatted", "<pre>\n  a  b\n\tc\n</pre>", {"  a  b\n        c\n"}},
        TextCase{"svgIgnored", "<p>x<svg><text>no</text></svg>y</p>", {"xy"}}),
    [](const testing::TestParamInfo<TextCase>& i) { return i.param.name; });

// `n` must not be negative: the cast would turn it into an enormous size to reserve.
std::string repeat(const std::string& s, int n) {
    std::string out;
    out.reserve(s.size() * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Documents no one writes but anyone can put in a document's place. Each once ran the call stack
// out in the walk or kept the parser busy for minutes; now each parses at once and keeps its text.
TEST(HtmlBlocks, DeeplyNestedDocumentsParseQuicklyAndKeepTheirText) {
    std::string misnested, attributes = "<p";
    // Each <b> is still open when its paragraph ends, so HTML's rules reopen it in the next one,
    // and the nesting grows with every paragraph. The differing ids matter: of identical open
    // formatting elements the standard keeps just three, which would keep the nesting shallow.
    for (int i = 0; i < 20000; ++i) misnested += "<p><b id=" + std::to_string(i) + "></p>";
    // The names all differ, so none is dropped as a duplicate. A quoted '>' does not end the tag;
    // code that took it for the end would let attribute text leak into the result.
    for (int i = 0; i < 100000; ++i) attributes += " a" + std::to_string(i) + "='>'";
    struct Case {
        const char* name;
        std::string html;
    };
    const Case cases[] = {
        {"blocks", repeat("<div>", 40000) + "deep text" + repeat("</div>", 40000)},
        {"inline", repeat("<b>", 200000) + "deep text"},
        {"lists", repeat("<ul><li>", 40000) + "deep text"},
        {"misnested formatting", misnested + "deep text"},
        // Seconds for the parser, each attribute checked against those before it.
        {"one tag of many attributes", attributes + "><b>deep text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The inputs are built before the clock starts, so the limit covers parsing alone.
        const auto started = std::chrono::steady_clock::now();
        const auto blocks = parseHtmlBlocks(c.html);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        EXPECT_LT(seconds, 5);
        // The number of blocks is left open; joined together they must hold the text once and
        // nothing besides.
        std::string all;
        for (const auto& b : blocks) all += b.plainText();
        EXPECT_EQ("deep text", all);
    }
}

TEST(HtmlBlocks, MarkupPastTheTagBudgetIsFlattenedIntoText) {
    auto word = [](size_t i) { return std::string("w").append(std::to_string(i)); };
    std::string html, words;
    // 3000 paragraphs make 6000 tags, well past the budget. Opening and closing tags both count,
    // so 2048 tags cover paragraphs 0 to 1023.
    for (size_t i = 0; i < 3000; ++i) {
        html += "<p>" + word(i) + "</p>";
        words += word(i);
    }
    // Past the budget <script> is dropped like any other tag and its content stays as text, unlike
    // in the scriptStyleHead case. The lone '<' begins no tag and is kept.
    html += "<script>never shown</script> x < y <!-- z -->";
    const auto blocks = parseHtmlBlocks(html);
    // The first 2048 tags make their paragraphs; the text after them is all there, in order, and
    // the comment is left out with the rest of the markup.
    ASSERT_GT(blocks.size(), 1024u);
    for (size_t i = 0; i < 1024; ++i) ASSERT_EQ(word(i), blocks[i].plainText());
    std::string all;
    for (const auto& b : blocks) all += b.plainText();
    // EXPECT_TRUE with the last 40 characters keeps a failure from printing both texts, nearly
    // 14,000 characters each.
    EXPECT_TRUE(all == words + "never shown x < y") << "ends in " << all.substr(all.size() - std::min<size_t>(all.size(), 40));
}

TEST(HtmlBlocks, HeadingsCarryTheirLevel) {
    const auto blocks = parseHtmlBlocks("<h1>A</h1><h2>B</h2><h3>C</h3><h4>D</h4><h5>E</h5><h6>F</h6><p>G</p>");
    ASSERT_EQ(blocks.size(), 7u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(blocks[i].kind, BlockKind::Heading);
        EXPECT_EQ(blocks[i].headingLevel, i + 1);
        // The letter follows from the index: i = 2 is the h3, holding "C".
        EXPECT_EQ(blocks[i].plainText(), std::string(1, char('A' + i)));
    }
    EXPECT_EQ(blocks[6].kind, BlockKind::Paragraph);
    EXPECT_EQ(blocks[6].headingLevel, 0);
}

TEST(HtmlBlocks, NestedListsKeepDepthNumbersAndContinuations) {
    const auto blocks = parseHtmlBlocks(
        "<ol><li>first</li>"
        "<li>second<ul><li>inner a</li><li>inner b<ol><li>deep</li></ol></li></ul>after inner</li>"
        "<li><p>third</p><p>more of third</p></li></ol>"
        "<p>outside</p>");
    struct Expect {
        std::string text;
        BlockKind kind;
        int depth;
        bool marker;
        bool ordered;
        int number;
    };
    // Each list counts for itself, and text resuming after an inner list takes no number: "third"
    // is 3 although two inner lists and "after inner" come before it.
    const std::vector<Expect> want{
        {"first", BlockKind::ListItem, 1, true, true, 1},
        {"second", BlockKind::ListItem, 1, true, true, 2},
        {"inner a", BlockKind::ListItem, 2, true, false, 1},
        {"inner b", BlockKind::ListItem, 2, true, false, 2},
        {"deep", BlockKind::ListItem, 3, true, true, 1},
        {"after inner", BlockKind::ListItem, 1, false, false, 0},
        {"third", BlockKind::ListItem, 1, true, true, 3},
        {"more of third", BlockKind::ListItem, 1, false, false, 0},
        {"outside", BlockKind::Paragraph, 0, false, false, 0},
    };
    ASSERT_EQ(blocks.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(want[i].text);
        EXPECT_EQ(blocks[i].plainText(), want[i].text);
        EXPECT_EQ(blocks[i].kind, want[i].kind);
        EXPECT_EQ(blocks[i].listDepth, want[i].depth);
        EXPECT_EQ(blocks[i].hasMarker, want[i].marker);
        // `ordered` and `number` are compared just where they apply, so the 2 given for the
        // bulleted "inner b" is never checked.
        if (want[i].marker) {
            EXPECT_EQ(blocks[i].ordered, want[i].ordered);
            if (want[i].ordered) {
                EXPECT_EQ(blocks[i].number, want[i].number);
            }
        }
    }
}

TEST(HtmlBlocks, RunsCarryBoldItalicAndLinks) {
    const auto blocks = parseHtmlBlocks(
        "<p>See <a href=\"https://example.org/x\">the <b>site</b></a> <strong><em>now</em></strong>"
        " <a name=\"anchor\">plain</a> <a href=\"\">empty</a></p>");
    ASSERT_EQ(blocks.size(), 1u);
    const auto& runs = blocks[0].runs;
    struct Expect {
        std::string text;
        bool bold, italic;
        std::string href;
    };
    // A run ends where bold, italic or link target changes, not at every tag. The anchor without
    // an href changes none of these, so " plain " is one run with the spaces on both sides, while
    // an empty href still makes a link, to "#".
    const std::vector<Expect> want{
        {"See ", false, false, ""},
        {"the ", false, false, "https://example.org/x"},
        {"site", true, false, "https://example.org/x"},
        {" ", false, false, ""},
        {"now", true, true, ""},
        {" plain ", false, false, ""},
        {"empty", false, false, "#"},
    };
    ASSERT_EQ(runs.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(runs[i].text, want[i].text);
        EXPECT_EQ(runs[i].bold, want[i].bold);
        EXPECT_EQ(runs[i].italic, want[i].italic);
        EXPECT_EQ(runs[i].href, want[i].href);
    }
}

TEST(HtmlBlocks, PreformattedBlocksKeepTheirKindAndInlineStyles) {
    const auto blocks = parseHtmlBlocks("<pre>x  <b>y</b>\n z</pre>");
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].kind, BlockKind::Preformatted);
    // Three runs come from the change to bold and back; the line break starts no run of its own
    // but stays at the head of the third.
    ASSERT_EQ(blocks[0].runs.size(), 3u);
    EXPECT_EQ(blocks[0].runs[0].text, "x  ");
    EXPECT_TRUE(blocks[0].runs[1].bold);
    EXPECT_EQ(blocks[0].runs[2].text, "\n z");
}

}  // namespace
