#include "engine/document/html_blocks.h"

#include <gumbo.h>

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

    void walk(const GumboNode* node, const TextRun& style) {
        switch (node->type) {
            case GUMBO_NODE_DOCUMENT:
                walkChildren(&node->v.document.children, style);
                break;
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_CDATA:
            case GUMBO_NODE_WHITESPACE:
                addText(node->v.text.text, style);
                break;
            case GUMBO_NODE_ELEMENT:
                walkElement(node->v.element, style);
                break;
            case GUMBO_NODE_COMMENT:
            case GUMBO_NODE_TEMPLATE:
                break;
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

    void walkChildren(const GumboVector* children, const TextRun& style) {
        for (unsigned i = 0; i < children->length; ++i) walk(static_cast<const GumboNode*>(children->data[i]), style);
    }

    void walkElement(const GumboElement& el, TextRun style) {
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

        if (const int level = headingLevel(tag)) {
            block(el, style, {BlockKind::Heading, level});
        } else if (tag == GUMBO_TAG_PRE || tag == GUMBO_TAG_LISTING || tag == GUMBO_TAG_PLAINTEXT) {
            ++preDepth_;
            block(el, style, {BlockKind::Preformatted, 0});
            --preDepth_;
        } else if (tag == GUMBO_TAG_UL || tag == GUMBO_TAG_OL || tag == GUMBO_TAG_MENU) {
            closeBlock();
            // An item that opens straight into a nested list loses its own marker: the nested
            // item's marker stands on that line.
            if (!items_.empty()) items_.back().markerPending = false;
            lists_.push_back({tag == GUMBO_TAG_OL, 0});
            walkChildren(&el.children, style);
            closeBlock();
            lists_.pop_back();
        } else if (tag == GUMBO_TAG_LI) {
            closeBlock();
            Item item;
            if (!lists_.empty()) {
                item.ordered = lists_.back().ordered;
                item.number = ++lists_.back().count;
            }
            items_.push_back(item);
            block(el, style, {BlockKind::Paragraph, 0});
            items_.pop_back();
        } else if (isBlockTag(tag)) {
            block(el, style, {BlockKind::Paragraph, 0});
        } else {
            walkChildren(&el.children, style);
        }
    }

    void block(const GumboElement& el, const TextRun& style, Context ctx) {
        closeBlock();
        contexts_.push_back(ctx);
        walkChildren(&el.children, style);
        closeBlock();
        contexts_.pop_back();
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

}  // namespace

std::vector<HtmlBlock> parseHtmlBlocks(const std::string& html) {
    GumboOutput* out = gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size());
    BlockBuilder builder;
    builder.walk(out->document, TextRun{});
    gumbo_destroy_output(&kGumboDefaultOptions, out);
    return builder.take();
}

}  // namespace eng
