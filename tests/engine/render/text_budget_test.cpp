// A text is rendered whole into one picture: one long or large enough would take gigabytes (an
// install's font with glyphs drawn far larger than asked, say). Its picture is weighed before it
// is rendered; one past the budget is left out with one line, and every other text still draws.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/display.h"
#include "../engine_fixture.h"

namespace {

class TextBudget : public EngineTest {};

// Lit pixels of the frame in the rows [y0, y1).
int lit(const eng::FramePixels& f, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < f.w; ++x) n += (f.at(x, y) & 0xffffff) != 0;
    return n;
}

TEST_F(TextBudget, ATextWhosePictureWouldPassTheBudgetIsLeftOutWithOneLine) {
    // 1920 x 1080 pixels, three to a unit: at size 100 a line is some 410 pixels high, and a
    // thousand letters some 200,000 wide.
    const std::string huge(1000, 'W');
    const std::string line = "WARNING: cannot draw the text \"" + huge.substr(0, 40);
    eng::newText(layer(), huge, 320, 90, "Bungee-Regular.ttf", 100);
    eng::newText(layer(), huge, 320, 90, "Bungee-Regular.ttf", 100);
    eng::newText(layer(), "PAUSED", 320, 270, "Bungee-Regular.ttf", 40);
    const eng::FramePixels first = h.grab();
    h.grab();
    int lines = 0;
    std::string said;
    for (const std::string& l : h.console())
        if (l.rfind(line, 0) == 0) ++lines, said = l;
    EXPECT_EQ(1, lines) << "once, for both texts and every frame";
    EXPECT_NE(std::string::npos, said.find("in Bungee-Regular.ttf: would be drawn ")) << said;
    EXPECT_NE(std::string::npos, said.find("pixels, more than a text may take (16777216 pixels)")) << said;
    EXPECT_EQ(0, lit(first, 0, 540)) << "the long text is left out";
    EXPECT_GT(lit(first, 540, 1080), 1000) << "the short one draws";
}

}  // namespace
