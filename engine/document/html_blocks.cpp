#include "engine/document/html_blocks.h"

#include <gumbo.h>

#include <algorithm>
#include <string_view>

namespace eng {

std::string HtmlBlock::plainText() const {
    std::string s;
    for (const auto& r : runs) s += r.text;
    return s;
}

namespace {

bool isHtmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool isIgnored(GumboTag t) {
    switch (t) {
        case GUMBO_TAG_HEAD: case GUMBO_TAG_SCRIPT: case GUMBO_TAG_STYLE:
        case GUMBO_TAG_TEMPLATE: case GUMBO_TAG_TITLE:
            return true;
        default:
            return false;
    }
}

// Elements that start and end a block of their own; everything else flows inline.
bool isBlockTag(GumboTag t) {
    switch (t) {
        case GUMBO_TAG_ADDRESS: case GUMBO_TAG_ARTICLE: case GUMBO_TAG_ASIDE: case GUMBO_TAG_BLOCKQUOTE:
        case GUMBO_TAG_CENTER: case GUMBO_TAG_DD: case GUMBO_TAG_DETAILS:
        case GUMBO_TAG_DIV: case GUMBO_TAG_DL: case GUMBO_TAG_DT: case GUMBO_TAG_FIELDSET:
        case GUMBO_TAG_FIGCAPTION: case GUMBO_TAG_FIGURE: case GUMBO_TAG_FOOTER: case GUMBO_TAG_FORM:
        case GUMBO_TAG_HEADER: case GUMBO_TAG_HGROUP: case GUMBO_TAG_HR: case GUMBO_TAG_MAIN:
        case GUMBO_TAG_NAV: case GUMBO_TAG_P: case GUMBO_TAG_SECTION: case GUMBO_TAG_SUMMARY:
        case GUMBO_TAG_TABLE: case GUMBO_TAG_CAPTION: case GUMBO_TAG_TR: case GUMBO_TAG_TD:
        case GUMBO_TAG_TH:
            return true;
        default:
            return false;
    }
}

int headingLevel(GumboTag t) {
    switch (t) {
        case GUMBO_TAG_H1: return 1;
        case GUMBO_TAG_H2: return 2;
        case GUMBO_TAG_H3: return 3;
        case GUMBO_TAG_H4: return 4;
        case GUMBO_TAG_H5: return 5;
        case GUMBO_TAG_H6: return 6;
        default: return 0;
    }
}

class BlockBuilder {
public:
    std::vector<HtmlBlock> take() {
        closeBlock();
        return std::move(blocks_);
    }

    // Iterative, with the open elements on a stack of our own: a document nested thousands of
    // elements deep must not run the call stack out.
    void walk(const GumboNode* root) {
        std::vector<Frame> open;
        visit(root, TextRun{}, open);
        while (!open.empty()) {
            Frame& top = open.back();
            if (top.next < top.children->length) {
                const auto* child = static_cast<const GumboNode*>(top.children->data[top.next++]);
                const TextRun style = top.style;  // `top` may move once visit pushes
                visit(child, style, open);
                continue;
            }
            const Exit exit = top.exit;
            open.pop_back();
            leave(exit);
        }
    }

private:
    struct Context {
        BlockKind kind = BlockKind::Paragraph;
        int level = 0;
    };
    struct Item {
        bool ordered = false;
        int number = 0;
        bool markerPending = true;
    };
    struct List {
        bool ordered = false;
        int count = 0;
    };
    // What an element undoes once its children are done.
    enum class Exit { None, Block, Preformatted, List, Item };
    struct Frame {
        const GumboVector* children;
        unsigned next = 0;
        TextRun style;
        Exit exit = Exit::None;
    };

    void visit(const GumboNode* node, const TextRun& style, std::vector<Frame>& open) {
        switch (node->type) {
            case GUMBO_NODE_DOCUMENT:
                open.push_back({&node->v.document.children, 0, style, Exit::None});
                break;
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_CDATA:
            case GUMBO_NODE_WHITESPACE:
                addText(node->v.text.text, style);
                break;
            case GUMBO_NODE_ELEMENT:
                enterElement(node->v.element, style, open);
                break;
            case GUMBO_NODE_COMMENT:
            case GUMBO_NODE_TEMPLATE:
                break;
        }
    }

    void enterElement(const GumboElement& el, TextRun style, std::vector<Frame>& open) {
        // Foreign content (inline SVG, MathML) carries no document text.
        if (el.tag_namespace != GUMBO_NAMESPACE_HTML || isIgnored(el.tag)) return;
        const GumboTag tag = el.tag;
        switch (tag) {
            case GUMBO_TAG_B: case GUMBO_TAG_STRONG:
                style.bold = true;
                break;
            case GUMBO_TAG_I: case GUMBO_TAG_EM: case GUMBO_TAG_CITE: case GUMBO_TAG_VAR: case GUMBO_TAG_DFN:
                style.italic = true;
                break;
            case GUMBO_TAG_A:
                if (const GumboAttribute* href = gumbo_get_attribute(&el.attributes, "href"))
                    style.href = href->value[0] ? href->value : "#";
                break;
            case GUMBO_TAG_BR:
                lineBreak(style);
                return;
            default:
                break;
        }

        Exit exit = Exit::None;
        if (const int level = headingLevel(tag)) {
            beginBlock({BlockKind::Heading, level});
            exit = Exit::Block;
        } else if (tag == GUMBO_TAG_PRE || tag == GUMBO_TAG_LISTING || tag == GUMBO_TAG_PLAINTEXT) {
            ++preDepth_;
            beginBlock({BlockKind::Preformatted, 0});
            exit = Exit::Preformatted;
        } else if (tag == GUMBO_TAG_UL || tag == GUMBO_TAG_OL || tag == GUMBO_TAG_MENU) {
            closeBlock();
            // An item that opens straight into a nested list loses its own marker: the nested
            // item's marker stands on that line.
            if (!items_.empty()) items_.back().markerPending = false;
            lists_.push_back({tag == GUMBO_TAG_OL, 0});
            exit = Exit::List;
        } else if (tag == GUMBO_TAG_LI) {
            closeBlock();
            Item item;
            if (!lists_.empty()) {
                item.ordered = lists_.back().ordered;
                item.number = ++lists_.back().count;
            }
            items_.push_back(item);
            beginBlock({BlockKind::Paragraph, 0});
            exit = Exit::Item;
        } else if (isBlockTag(tag)) {
            beginBlock({BlockKind::Paragraph, 0});
            exit = Exit::Block;
        }
        open.push_back({&el.children, 0, std::move(style), exit});
    }

    void beginBlock(Context ctx) {
        closeBlock();
        contexts_.push_back(ctx);
    }

    void leave(Exit exit) {
        switch (exit) {
            case Exit::None:
                break;
            case Exit::Block:
                closeBlock();
                contexts_.pop_back();
                break;
            case Exit::Preformatted:
                closeBlock();
                contexts_.pop_back();
                --preDepth_;
                break;
            case Exit::List:
                closeBlock();
                lists_.pop_back();
                break;
            case Exit::Item:
                closeBlock();
                contexts_.pop_back();
                items_.pop_back();
                break;
        }
    }

    void openBlock() {
        if (open_) return;
        open_ = true;
        current_ = HtmlBlock{};
        const Context ctx = contexts_.empty() ? Context{} : contexts_.back();
        current_.kind = ctx.kind;
        current_.headingLevel = ctx.level;
        current_.listDepth = static_cast<int>(lists_.size());
        if (current_.kind == BlockKind::Paragraph && current_.listDepth > 0) current_.kind = BlockKind::ListItem;
        if (!items_.empty() && items_.back().markerPending) {
            current_.hasMarker = true;
            current_.ordered = items_.back().ordered;
            current_.number = items_.back().number;
            items_.back().markerPending = false;
        }
        pendingSpace_ = false;
        atLineStart_ = true;
        column_ = 0;
    }

    void closeBlock() {
        if (!open_) return;
        open_ = false;
        pendingSpace_ = false;
        bool any = false;
        for (const auto& r : current_.runs) any = any || !r.text.empty();
        if (any) blocks_.push_back(std::move(current_));
    }

    void append(const std::string& text, const TextRun& style) {
        if (current_.runs.empty() || !current_.runs.back().sameStyle(style)) {
            TextRun run = style;
            run.text.clear();
            current_.runs.push_back(std::move(run));
        }
        current_.runs.back().text += text;
    }

    void lineBreak(const TextRun& style) {
        openBlock();
        pendingSpace_ = false;  // a space before a break is not shown
        append("\n", style);
        atLineStart_ = true;
        column_ = 0;
    }

    void addText(const std::string& text, const TextRun& style) {
        if (preDepth_ > 0) {
            addPreformatted(text, style);
            return;
        }
        std::string word;
        auto flush = [&] {
            if (word.empty()) return;
            if (pendingSpace_) append(" ", spaceStyle_);
            pendingSpace_ = false;
            append(word, style);
            word.clear();
            atLineStart_ = false;
        };
        for (char c : text) {
            if (isHtmlSpace(c)) {
                flush();
                // Spaces collapse into one, and none is kept at the start of a line.
                if (open_ && !atLineStart_ && !pendingSpace_) {
                    pendingSpace_ = true;
                    spaceStyle_ = style;
                }
            } else {
                openBlock();
                word += c;
            }
        }
        flush();
    }

    void addPreformatted(const std::string& text, const TextRun& style) {
        if (text.empty()) return;
        openBlock();
        std::string out;
        for (char c : text) {
            if (c == '\r') continue;
            if (c == '\t') {
                const int n = 8 - column_ % 8;
                out.append(n, ' ');
                column_ += n;
            } else if (c == '\n') {
                out += c;
                column_ = 0;
            } else {
                out += c;
                // Count code points, not bytes, so tabs line up after non-ASCII text.
                if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++column_;
            }
        }
        append(out, style);
        atLineStart_ = false;
    }

    std::vector<HtmlBlock> blocks_;
    HtmlBlock current_;
    bool open_ = false;
    bool pendingSpace_ = false;
    TextRun spaceStyle_;
    bool atLineStart_ = true;
    int column_ = 0;
    int preDepth_ = 0;
    std::vector<Context> contexts_;
    std::vector<List> lists_;
    std::vector<Item> items_;
};

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Where the parser could see a start or an end tag. Counted wherever it stands (in a comment, a
// script or an attribute too), so the count is never below the parser's own.
bool opensTag(std::string_view s, size_t i) {
    if (i + 1 < s.size() && isAsciiLetter(s[i + 1])) return true;
    return i + 2 < s.size() && s[i + 1] == '/' && isAsciiLetter(s[i + 2]);
}

// Just past the '>' that ends a tag opened at `lt`, looking at `most` bytes at most; npos when
// there is none among them. A quote mark right after an '=' opens a value, which may hold a '>',
// as the parser has it; a run of tags that never close costs no more than their number times
// `most`.
size_t tagEnd(std::string_view s, size_t lt, size_t most = std::string_view::npos) {
    const size_t end = lt + std::min(s.size() - lt, most);
    char quote = 0, last = 0;
    for (size_t i = lt + 1; i < end; ++i) {
        const char c = s[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if ((c == '"' || c == '\'') && last == '=') {
            quote = c;
        } else if (c == '>') {
            return i + 1;
        }
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f') last = c;
    }
    return std::string_view::npos;
}

// The HTML parser's tree building costs time in proportion to the open elements and the
// formatting elements for every tag, so a document of some thousands of nested or misnested
// tags takes it minutes; and each attribute of a tag is checked against all those before it, so
// one tag of some ten thousand attributes takes it seconds. Our documents have a few dozen tags,
// none of more than a hundred bytes: past kMaxTags, or from a tag longer than kMaxTagBytes on,
// the markup is left out and only the text goes on, flattened into the element open at that point.
constexpr size_t kMaxTags = 2048;
constexpr size_t kMaxTagBytes = 1024;

std::string withinTagBudget(std::string_view html) {
    size_t tags = 0, cut = 0;
    for (cut = html.find('<'); cut != std::string_view::npos; cut = html.find('<', cut + 1))
        if (opensTag(html, cut) && (++tags > kMaxTags || (tagEnd(html, cut, kMaxTagBytes + 1) == std::string_view::npos &&
                                                           html.size() - cut > kMaxTagBytes)))
            break;
    if (cut == std::string_view::npos) return std::string(html);
    std::string out(html.substr(0, cut));
    // From here on no '<' reaches the parser, so it can open nothing more.
    for (size_t i = cut; i < html.size();) {
        const size_t lt = html.find('<', i);
        out.append(html.substr(i, lt == std::string_view::npos ? std::string_view::npos : lt - i));
        if (lt == std::string_view::npos) break;
        const char next = lt + 1 < html.size() ? html[lt + 1] : '\0';
        if (opensTag(html, lt) || next == '!' || next == '?' || next == '/') {
            const size_t end = tagEnd(html, lt);
            i = end == std::string_view::npos ? html.size() : end;
        } else {
            out += "&lt;";
            i = lt + 1;
        }
    }
    return out;
}

}  // namespace

std::vector<HtmlBlock> parseHtmlBlocks(const std::string& html) {
    const std::string bounded = withinTagBudget(html);
    GumboOptions options = kGumboDefaultOptions;
    // Each parse error keeps a copy of the open elements: in a deep document they alone take
    // time and memory growing with the square of its depth. Nothing here reads them.
    options.max_errors = 0;
    GumboOutput* out = gumbo_parse_with_options(&options, bounded.data(), bounded.size());
    BlockBuilder builder;
    builder.walk(out->document);
    gumbo_destroy_output(&options, out);
    return builder.take();
}

}  // namespace eng
