// A text is rendered whole into one picture: one long or large enough would take gigabytes (an
// install's font with glyphs drawn far larger than asked, say). Its picture is weighed before it
// is rendered; one past the budget is left out with one line, and every other text still draws.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/media/picture_store.h"
#include "engine/media/resources.h"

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

// The texts' pictures held at once have a share of the pictures' budget: with a font whose glyphs
// all come out huge, a tour of every scene peaked at 1.7 GB. Past the share a text is left out
// with its line; the share comes back as texts go.
TEST_F(TextBudget, TheTextsHeldAtOnceTakeNoMoreThanTheirShare) {
    // Eighty letters at size 100, each text the same letters in another order (so of one size):
    // some 16,000 x 500 pixels each, over 25 MB once premultiplied.
    auto text = [](int k) { return std::string(k, 'W') + "A" + std::string(79 - k, 'W'); };
    int w = 0, ht = 0;
    ASSERT_EQ(0, TTF_SizeUTF8(eng::resources().font("Bungee-Regular.ttf", 300), text(1).c_str(), &w, &ht));
    const size_t each = size_t(w) * ht * 4, share = eng::PictureStore::kHeldTextBytesCap;
    const int fit = static_cast<int>(share / each), made = fit + 3;
    ASSERT_GE(fit, 2);
    const std::string past = "its picture would take the texts held at once past " + std::to_string(share >> 20) + " MB";
    std::vector<std::shared_ptr<eng::Text>> texts;
    for (int k = 1; k <= made; ++k) texts.push_back(eng::newText(layer(), text(k), 320, 10 * k, "Bungee-Regular.ttf", 100));
    h.grab();
    h.grab();
    std::vector<std::string> refused;
    for (const std::string& l : h.console())
        if (l.find(past) != std::string::npos) refused.push_back(l);
    ASSERT_EQ(3u, refused.size()) << "those past the share, each once however many frames";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(0u, refused[i].rfind("WARNING: cannot draw the text \"" + text(fit + 1 + i).substr(0, 40), 0)) << refused[i];
    // Those drawn go, and their share with them: two new texts draw.
    for (auto& t : texts) t->removeSelf();
    texts.clear();
    h.grab();
    const size_t lines = h.console().size();
    eng::newText(layer(), text(0), 320, 90, "Bungee-Regular.ttf", 100);
    eng::newText(layer(), text(79), 320, 270, "Bungee-Regular.ttf", 100);
    const eng::FramePixels after = h.grab();
    EXPECT_EQ(lines, h.console().size()) << h.console().back();
    EXPECT_GT(lit(after, 0, 540), 1000);
    EXPECT_GT(lit(after, 540, 1080), 1000);
}

}  // namespace
