#include "engine/document/layout.h"

#include <algorithm>

namespace eng {

namespace {

constexpr double kIndentPerDepth = 2.0;   // in base sizes
constexpr double kMarkerGap = 0.5;        // between a marker and its text, in base sizes
constexpr double kBlockMargin = 0.7;      // around paragraphs, lists and preformatted text
constexpr double kHeadingBefore = 0.8;    // in the heading's own size
constexpr double kHeadingAfter = 0.4;
constexpr double kItemGap = 0.3;          // between list items

struct Frag {
    std::string text;
    RunStyle style;
    double width = 0;  // measured on its own
};

// How much wider, in font sizes, a stretch of text may measure within a run than on its own: a
// glyph's ink ends short of its advance at the stretch's end, and rounding is done once a run.
constexpr double kJoinSlack = 0.25;

enum class AtomKind { Word, Space, Break };

struct Atom {
    AtomKind kind = AtomKind::Word;
    std::vector<Frag> frags;  // a word may run across style changes ("foo<b>bar</b>")
};

size_t codePointLength(const std::string& s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    return std::min(n, s.size() - i);
}

RunStyle styleFor(const HtmlBlock& block, const TextRun& run, double baseSize) {
    RunStyle st;
    st.size = baseSize * blockSizeFactor(block);
    st.bold = run.bold || block.kind == BlockKind::Heading;
    st.italic = run.italic;
    st.link = run.isLink();
    return st;
}

// Splits the runs of a block into words, spaces and forced breaks.
std::vector<Atom> atomise(const HtmlBlock& block, double baseSize) {
    std::vector<Atom> atoms;
    auto add = [&](AtomKind kind, std::string text, const RunStyle& st) {
        const bool joins = !atoms.empty() && atoms.back().kind == kind && kind != AtomKind::Break;
        if (!joins) atoms.push_back({kind, {}});
        auto& frags = atoms.back().frags;
        if (!frags.empty() && frags.back().style == st)
            frags.back().text += text;
        else
            frags.push_back({std::move(text), st, 0});
    };
    for (const auto& run : block.runs) {
        const RunStyle st = styleFor(block, run, baseSize);
        size_t i = 0;
        while (i < run.text.size()) {
            const char c = run.text[i];
            if (c == '\n') {
                add(AtomKind::Break, {}, st);
                ++i;
                continue;
            }
            const bool space = c == ' ';
            size_t j = i;
            while (j < run.text.size() && run.text[j] != '\n' && (run.text[j] == ' ') == space) ++j;
            add(space ? AtomKind::Space : AtomKind::Word, run.text.substr(i, j - i), st);
            i = j;
        }
    }
    return atoms;
}

const char* bulletFor(int depth) {
    switch (depth) {
        case 1: return "\u2022";
        case 2: return "\u25E6";
        default: return "\u25AA";
    }
}

double marginBefore(const HtmlBlock& b, double baseSize) {
    return b.kind == BlockKind::Heading ? kHeadingBefore * baseSize * blockSizeFactor(b) : kBlockMargin * baseSize;
}

double marginAfter(const HtmlBlock& b, double baseSize) {
    return b.kind == BlockKind::Heading ? kHeadingAfter * baseSize * blockSizeFactor(b) : kBlockMargin * baseSize;
}

class BlockLayout {
public:
    BlockLayout(const HtmlBlock& block, double width, double baseSize, const TextMeasurer& m, double y,
                std::vector<LaidLine>& out)
        : block_(block), base_(baseSize), measure_(m), y_(y), out_(out) {
        indent_ = std::min(listIndent(block.listDepth, baseSize), std::max(0.0, width - baseSize));
        avail_ = std::max(width - indent_, 1e-9);
        RunStyle st;
        st.size = baseSize * blockSizeFactor(block);
        st.bold = block.kind == BlockKind::Heading;
        blockStyle_ = st;
    }

    double run() {
        const bool pre = block_.kind == BlockKind::Preformatted;
        for (auto& atom : atomise(block_, base_)) {
            for (auto& f : atom.frags) f.width = measure_.width(f.text, f.style);
            switch (atom.kind) {
                case AtomKind::Break:
                    pending_.clear();
                    finishLine();
                    break;
                case AtomKind::Space:
                    // Outside <pre> a line never starts with a space.
                    if (pre || !line_.empty())
                        for (auto& f : atom.frags) pending_.push_back(std::move(f));
                    break;
                case AtomKind::Word:
                    placeWord(atom.frags);
                    break;
            }
        }
        pending_.clear();
        if (!line_.empty() || linesEmitted_ == 0) finishLine();
        return y_;
    }

private:
    // Whether the line takes `more`, measured as it is drawn: each stretch of one style as a
    // whole, since kerning and hinting make a run wider or narrower than its words apart. The
    // words' own widths settle it at once while the line is well short of full; only near the
    // end is the line measured whole.
    bool fits(const std::vector<Frag>& more) const {
        double approx = approx_, slack = slack_;
        for (const auto& f : more) {
            approx += f.width;
            slack += kJoinSlack * f.style.size;
        }
        if (approx + slack <= avail_) return true;
        double closed = 0;
        std::string text;
        RunStyle style;
        bool any = false;
        auto add = [&](const Frag& f) {
            if (any && f.style == style) {
                text += f.text;
                return;
            }
            if (any) closed += measure_.width(text, style);
            text = f.text;
            style = f.style;
            any = true;
        };
        for (const auto& f : line_) add(f);
        for (const auto& f : more) add(f);
        return (any ? closed + measure_.width(text, style) : 0) <= avail_;
    }

    void placeWord(std::vector<Frag>& word) {
        std::vector<Frag> spaced = pending_;
        spaced.insert(spaced.end(), word.begin(), word.end());
        if (!line_.empty() && !fits(spaced) && hasWord_) {
            pending_.clear();  // the space at a wrap is not shown
            finishLine();
        }
        for (auto& f : pending_) push(std::move(f));
        pending_.clear();
        if (fits(word)) {
            for (auto& f : word) push(std::move(f));
        } else {
            breakWord(word);
        }
        hasWord_ = true;
    }

    // A word wider than the line is cut between code points, filling each line.
    void breakWord(const std::vector<Frag>& word) {
        for (const auto& f : word) {
            auto cut = [&](size_t from, size_t to) {
                std::string text = f.text.substr(from, to - from);
                const double w = measure_.width(text, f.style);
                return std::vector<Frag>{{std::move(text), f.style, w}};
            };
            size_t i = 0;
            while (i < f.text.size()) {
                size_t end = i + codePointLength(f.text, i);
                if (!fits(cut(i, end)) && !line_.empty()) {
                    finishLine();
                    continue;
                }
                // At least one code point goes on every line, so the loop always advances.
                while (end < f.text.size()) {
                    const size_t next = end + codePointLength(f.text, end);
                    if (!fits(cut(i, next))) break;
                    end = next;
                }
                push(cut(i, end)[0]);
                i = end;
            }
        }
    }

    void push(Frag f) {
        approx_ += f.width;
        slack_ += kJoinSlack * f.style.size;
        line_.push_back(std::move(f));
    }

    void finishLine() {
        LaidLine line;
        line.y = y_;
        line.height = 0;
        if (linesEmitted_ == 0 && block_.hasMarker) {
            RunStyle ms = blockStyle_;
            const std::string text = block_.ordered ? std::to_string(block_.number) + "." : bulletFor(block_.listDepth);
            const double w = measure_.width(text, ms);
            line.runs.push_back({text, ms, std::max(0.0, indent_ - kMarkerGap * base_ - w), w});
            line.height = measure_.lineHeight(ms);
        }
        double x = indent_;
        for (size_t i = 0; i < line_.size();) {
            std::string text = line_[i].text;
            const RunStyle st = line_[i].style;
            size_t j = i + 1;
            for (; j < line_.size() && line_[j].style == st; ++j) text += line_[j].text;
            const double w = measure_.width(text, st);
            line.runs.push_back({std::move(text), st, x, w});
            line.height = std::max(line.height, measure_.lineHeight(st));
            x += w;
            i = j;
        }
        if (line.height == 0) line.height = measure_.lineHeight(blockStyle_);
        y_ += line.height;
        out_.push_back(std::move(line));
        line_.clear();
        approx_ = slack_ = 0;
        hasWord_ = false;
        ++linesEmitted_;
    }

    const HtmlBlock& block_;
    double base_;
    const TextMeasurer& measure_;
    double y_;
    std::vector<LaidLine>& out_;
    double indent_ = 0;
    double avail_ = 0;
    RunStyle blockStyle_;
    std::vector<Frag> line_;
    std::vector<Frag> pending_;
    // The line so far: its words' and spaces' own widths added up, and how much wider it may be
    // when measured whole.
    double approx_ = 0, slack_ = 0;
    bool hasWord_ = false;
    int linesEmitted_ = 0;
};

}  // namespace

double blockSizeFactor(const HtmlBlock& block) {
    if (block.kind != BlockKind::Heading) return 1.0;
    static constexpr double factors[] = {2.0, 1.5, 1.25, 1.1, 1.0, 0.9};
    return factors[std::clamp(block.headingLevel, 1, 6) - 1];
}

double listIndent(int depth, double baseSize) { return std::max(0, depth) * kIndentPerDepth * baseSize; }

DocumentLayout layoutDocument(const std::vector<HtmlBlock>& blocks, double width, double baseSize,
                              const TextMeasurer& measure) {
    DocumentLayout doc;
    double y = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (i > 0) {
            const HtmlBlock& prev = blocks[i - 1];
            const HtmlBlock& cur = blocks[i];
            y += prev.listDepth > 0 && cur.listDepth > 0
                     ? kItemGap * baseSize
                     : std::max(marginAfter(prev, baseSize), marginBefore(cur, baseSize));
        }
        y = BlockLayout(blocks[i], width, baseSize, measure, y, doc.lines).run();
    }
    doc.height = y;
    return doc;
}

}  // namespace eng
