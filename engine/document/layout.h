#pragma once
// Places document blocks into lines of a given width. Knows nothing about fonts: the caller
// measures text, so the layout can be tested with a fake measurer.
#include <functional>
#include <string>
#include <vector>

#include "engine/document/html_blocks.h"

namespace eng {

struct RunStyle {
    double size = 14;  // font size in content units
    bool bold = false;
    bool italic = false;
    bool link = false;  // drawn in the link colour and underlined; does not change the measure
    bool operator==(const RunStyle&) const = default;
};

struct TextMeasurer {
    std::function<double(const std::string& text, const RunStyle& style)> width;
    std::function<double(const RunStyle& style)> lineHeight;
};

struct PlacedRun {
    std::string text;
    RunStyle style;
    double x = 0;      // from the left edge of the layout width
    double width = 0;
};

struct LaidLine {
    double y = 0;  // top edge, from the top of the layout
    double height = 0;
    std::vector<PlacedRun> runs;  // left to right; a list marker comes first
};

struct DocumentLayout {
    std::vector<LaidLine> lines;
    double height = 0;  // from the top of the first line to the bottom of the last
};

// Font size of a block relative to the base size (headings are larger).
double blockSizeFactor(const HtmlBlock& block);

// Indentation of the text of a block at the given list depth.
double listIndent(int depth, double baseSize);

DocumentLayout layoutDocument(const std::vector<HtmlBlock>& blocks, double width, double baseSize,
                              const TextMeasurer& measure);

}  // namespace eng
