#pragma once
// Turns an HTML document into a flat list of styled text blocks for the document view.
// Only what a plain text document needs survives: headings, paragraphs, list items,
// preformatted text, line breaks, bold, italic and links. Scripts, styles and the head
// are dropped; nothing is fetched or run.
#include <string>
#include <vector>

namespace eng {

// A stretch of text in one style. A '\n' inside the text is a forced line break.
struct TextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    std::string href;  // non-empty inside a link
    bool isLink() const { return !href.empty(); }
    bool sameStyle(const TextRun& o) const { return bold == o.bold && italic == o.italic && href == o.href; }
};

enum class BlockKind { Paragraph, Heading, ListItem, Preformatted };

struct HtmlBlock {
    BlockKind kind = BlockKind::Paragraph;
    int headingLevel = 0;    // 1..6 for headings, 0 otherwise
    int listDepth = 0;       // list nesting around the block: 0 outside lists, 1 in a top-level list
    bool hasMarker = false;  // the first block of a list item carries its bullet or number
    bool ordered = false;    // the marker is a number rather than a bullet
    int number = 0;          // the item's ordinal in an ordered list, from 1
    std::vector<TextRun> runs;

    std::string plainText() const;
};

// Parses with a full HTML5 parser, so malformed markup is repaired the way browsers do.
// Whitespace is collapsed as HTML does outside <pre>; entities are decoded. Markup past the
// first 2048 tags, or from a tag longer than 1 KB on, is dropped and its text kept, so that no
// document costs the parser minutes.
std::vector<HtmlBlock> parseHtmlBlocks(const std::string& html);

}  // namespace eng
