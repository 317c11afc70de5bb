#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>
#include <unistd.h>

#include "engine/base/files.h"
#include "engine/document/document_view.h"
#include "engine/media/font_lookup.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Content units to pixels by a scale alone, the view's top-left corner at the target's.
ScreenView scaled(double scale) {
    ScreenView v;
    v.scale = scale;
    return v;
}

const char* kSample = R"(<!DOCTYPE html>
<html><head><title>Privacy</title><style>body { color: red; }</style>
<script>document.write("never shown")</script></head>
<body>
<h1>Privacy policy</h1>
<p>This game keeps its progress <b>only on your device</b>. It sends <i>nothing</i> anywhere,
and the document you read is a local file &mdash; see <a href="https://example.org/privacy">our page</a>.</p>
<h2>What is stored</h2>
<ul>
  <li>Levels finished and stars earned</li>
  <li>Settings:
    <ul><li>sound on or off</li><li>the accepted terms version</li></ul>
  </li>
</ul>
<h3>Your choices</h3>
<ol><li>Agree to play.</li><li>Cancel to leave; nothing is written.</li></ol>
<p>Questions&nbsp;are welcome.</p>
</body></html>)";

class DocumentViewTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    static void TearDownTestSuite() { TTF_Quit(); }

    void TearDown() override {
        for (const auto& p : files_) fs::remove(p);
    }

    std::string writeFile(const std::string& name, const std::string& content) {
        const fs::path p = fs::path(testing::TempDir()) / (std::to_string(::getpid()) + "_" + name);
        std::ofstream(p, std::ios::binary) << content;
        files_.push_back(p);
        return p.string();
    }

    std::string longDocument(int paragraphs) {
        std::string html = "<h1>Long</h1>";
        for (int i = 0; i < paragraphs; ++i) html += "<p>Paragraph " + std::to_string(i) + " with a few words.</p>";
        return writeFile("long.html", html);
    }

    std::vector<fs::path> files_;
};

// A software renderer drawing into an RGBA surface; no video subsystem is needed.
struct Canvas {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;

    Canvas(int w, int h, SDL_Color fill = {0, 0, 0, 0}) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
        SDL_SetRenderDrawColor(renderer, fill.r, fill.g, fill.b, fill.a);
        SDL_RenderClear(renderer);
        SDL_RenderFlush(renderer);
    }
    ~Canvas() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    SDL_Color at(int x, int y) const {
        const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // Counts the pixels that differ from `bg`, inside and outside a pixel rectangle.
    std::pair<int, int> changed(SDL_Rect inside, SDL_Color bg) const {
        int in = 0, out = 0;
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x) {
                const SDL_Color c = at(x, y);
                if (c.r == bg.r && c.g == bg.g && c.b == bg.b && c.a == bg.a) continue;
                const bool isIn = x >= inside.x && x < inside.x + inside.w && y >= inside.y && y < inside.y + inside.h;
                ++(isIn ? in : out);
            }
        return {in, out};
    }
};

TEST(SystemFont, FindsRegularAndBoldSansFaces) {
    const std::string regular = systemFontPath();
    const std::string bold = systemFontPath(true);
    ASSERT_FALSE(regular.empty());
    ASSERT_FALSE(bold.empty());
    EXPECT_TRUE(fs::is_regular_file(regular));
    EXPECT_TRUE(fs::is_regular_file(bold));
    EXPECT_NE(regular, bold);
    EXPECT_EQ(systemFontPath(), regular);
    // The slanted faces are separate files here; where a system has none the lookup is empty.
    const std::string italic = systemFontPath(false, true), boldItalic = systemFontPath(true, true);
    EXPECT_TRUE(fs::is_regular_file(italic));
    EXPECT_TRUE(fs::is_regular_file(boldItalic));
    EXPECT_EQ(std::set<std::string>({regular, bold, italic, boldItalic}).size(), 4u);
}

TEST_F(DocumentViewTest, OpensALocalFileAndLaysItOut) {
    const std::string path = writeFile("sample.html", kSample);
    DocumentStyle style;
    std::string error;
    auto view = DocumentView::open(path, {100, 50, 400, 300}, style, &error);
    ASSERT_TRUE(view) << error;
    EXPECT_EQ(view->path(), path);
    EXPECT_TRUE(view->visible());
    EXPECT_DOUBLE_EQ(view->scrollY(), 0);
    ASSERT_FALSE(view->blocks().empty());
    EXPECT_EQ(view->blocks().front().plainText(), "Privacy policy");
    for (const auto& b : view->blocks()) EXPECT_EQ(b.plainText().find("never shown"), std::string::npos);
    EXPECT_DOUBLE_EQ(view->contentHeight(), view->layout().height + 2 * style.padding);
    // Every line fits the width inside the padding.
    for (const auto& line : view->layout().lines)
        for (const auto& run : line.runs) EXPECT_LE(run.x + run.width, 400 - 2 * style.padding + 1e-9) << run.text;
}

TEST_F(DocumentViewTest, MissingFilesAreRefusedWithAReason) {
    std::string error;
    const std::string missing = (fs::path(testing::TempDir()) / "no_such_document.html").string();
    EXPECT_FALSE(DocumentView::open(missing, {0, 0, 100, 100}, {}, &error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;

    // A failed load into an existing view leaves what it shows untouched.
    const std::string path = writeFile("kept.html", "<p>kept</p>");
    auto view = DocumentView::open(path, {0, 0, 100, 100}, {});
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->load(missing));
    EXPECT_EQ(view->path(), path);
    ASSERT_EQ(view->blocks().size(), 1u);
    EXPECT_EQ(view->blocks()[0].plainText(), "kept");
}

// What lies in a document's place but is no document must neither block, nor fill the memory, nor
// stop the game: the view says the document is unavailable instead.
TEST_F(DocumentViewTest, RefusedFilesShowThatTheDocumentIsUnavailable) {
    const fs::path dir = fs::path(testing::TempDir()) / (std::to_string(::getpid()) + "_refused");
    fs::create_directories(dir / "folder.html");
    fs::create_symlink("/dev/zero", dir / "zero.html");
    std::ofstream(dir / "huge.html") << std::string(kMaxFileBytes + 1, 'x');
    std::ofstream(dir / "unreadable.html") << "<p>secret</p>";
    fs::permissions(dir / "unreadable.html", fs::perms::none);
    struct Case {
        const char* file;
        const char* reason;
    };
    std::vector<Case> cases = {{"folder.html", "is not a regular file"},
                               {"zero.html", "is not a regular file"},
                               {"huge.html", "is larger than 1048576 bytes"}};
    // Root reads whatever the permissions say.
    if (::geteuid() != 0) cases.push_back({"unreadable.html", "cannot be read: Permission denied"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = (dir / c.file).string();
        auto view = DocumentView::open(writeFile("before.html", "<p>before</p>"), {0, 0, 300, 200}, {});
        ASSERT_TRUE(view);
        std::string error;
        EXPECT_FALSE(view->load(path, &error));
        EXPECT_EQ(path + " " + c.reason, error);
        EXPECT_TRUE(view->unavailable());
        EXPECT_EQ(path, view->path());
        ASSERT_EQ(1u, view->blocks().size());
        EXPECT_EQ("document unavailable", view->blocks()[0].plainText());
        EXPECT_EQ(1u, view->layout().lines.size());
        // Opened straight away, the same.
        error.clear();
        auto opened = DocumentView::open(path, {0, 0, 300, 200}, {}, &error);
        ASSERT_TRUE(opened) << error;
        EXPECT_TRUE(opened->unavailable());
        EXPECT_EQ(path + " " + c.reason, error);
        // A readable document afterwards is shown as ever.
        EXPECT_TRUE(view->load(writeFile("after.html", "<p>after</p>")));
        EXPECT_FALSE(view->unavailable());
        EXPECT_EQ("after", view->blocks().at(0).plainText());
    }
    fs::permissions(dir / "unreadable.html", fs::perms::owner_all);
    fs::remove_all(dir);
}

TEST_F(DocumentViewTest, EmptyViewShowsNothingUntilLoaded) {
    auto view = DocumentView::empty({0, 0, 200, 100}, {});
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->blocks().empty());
    EXPECT_TRUE(view->path().empty());
    EXPECT_DOUBLE_EQ(view->maxScroll(), 0);
    Canvas canvas(200, 100);
    view->render(canvas.renderer, scaled(1));
    SDL_RenderFlush(canvas.renderer);
    EXPECT_EQ(canvas.changed({0, 0, 200, 100}, {0, 0, 0, 0}).first, 0);

    ASSERT_TRUE(view->load(writeFile("later.html", "<p>later</p>")));
    EXPECT_EQ(view->blocks().size(), 1u);
}

TEST_F(DocumentViewTest, DraggingScrollsAndClampsAtBothEnds) {
    auto view = DocumentView::open(longDocument(40), {50, 50, 300, 200}, {});
    ASSERT_TRUE(view);
    const double max = view->maxScroll();
    ASSERT_GT(max, 500);
    EXPECT_DOUBLE_EQ(max, view->contentHeight() - 200);

    auto touch = [&](TouchPhase phase, double y, int64_t id = 1) {
        return view->onTouch({phase, 100, y, 100, 150, id});
    };
    EXPECT_TRUE(touch(TouchPhase::Began, 150));
    EXPECT_TRUE(touch(TouchPhase::Moved, 100));
    EXPECT_DOUBLE_EQ(view->scrollY(), 50);
    EXPECT_TRUE(touch(TouchPhase::Moved, -5000));  // far outside the rect: still this view's touch
    EXPECT_DOUBLE_EQ(view->scrollY(), max);
    EXPECT_TRUE(touch(TouchPhase::Moved, 5000));
    EXPECT_DOUBLE_EQ(view->scrollY(), 0);
    EXPECT_TRUE(touch(TouchPhase::Moved, 20));
    EXPECT_TRUE(touch(TouchPhase::Ended, 30));
    EXPECT_DOUBLE_EQ(view->scrollY(), 120);

    // A new drag goes on from where the last one left the content.
    EXPECT_TRUE(touch(TouchPhase::Began, 200, 2));
    EXPECT_TRUE(touch(TouchPhase::Moved, 190, 2));
    EXPECT_DOUBLE_EQ(view->scrollY(), 130);
    EXPECT_TRUE(touch(TouchPhase::Cancelled, 190, 2));

    // Loading another document starts at its top.
    ASSERT_TRUE(view->load(writeFile("short.html", "<p>short</p>")));
    EXPECT_DOUBLE_EQ(view->scrollY(), 0);
    EXPECT_DOUBLE_EQ(view->maxScroll(), 0);
    EXPECT_TRUE(touch(TouchPhase::Began, 150, 3));
    EXPECT_TRUE(touch(TouchPhase::Moved, 0, 3));
    EXPECT_DOUBLE_EQ(view->scrollY(), 0);
}

TEST_F(DocumentViewTest, TakesOnlyTouchesThatBeginInsideWhileVisible) {
    auto view = DocumentView::open(longDocument(40), {50, 50, 300, 200}, {});
    ASSERT_TRUE(view);

    // Began outside (left, right edge exclusive, above): none of its phases are taken.
    for (auto [x, y] : {std::pair{49.0, 100.0}, {350.0, 100.0}, {100.0, 49.0}, {100.0, 250.0}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        EXPECT_FALSE(view->onTouch({TouchPhase::Began, x, y, x, y, 7}));
        EXPECT_FALSE(view->onTouch({TouchPhase::Moved, 100, 100, x, y, 7}));
        EXPECT_FALSE(view->onTouch({TouchPhase::Ended, 100, 100, x, y, 7}));
    }
    EXPECT_DOUBLE_EQ(view->scrollY(), 0);
    EXPECT_TRUE(view->onTouch({TouchPhase::Began, 50, 50, 50, 50, 8}));  // top-left corner is inside
    EXPECT_TRUE(view->onTouch({TouchPhase::Ended, 50, 50, 50, 50, 8}));

    // Hidden: nothing is taken and nothing scrolls.
    view->setVisible(false);
    EXPECT_FALSE(view->visible());
    EXPECT_FALSE(view->onTouch({TouchPhase::Began, 100, 150, 100, 150, 9}));
    EXPECT_FALSE(view->onTouch({TouchPhase::Moved, 100, 0, 100, 150, 9}));
    EXPECT_DOUBLE_EQ(view->scrollY(), 0);

    // Hidden in the middle of a drag: the rest of that touch passes through.
    view->setVisible(true);
    EXPECT_TRUE(view->onTouch({TouchPhase::Began, 100, 150, 100, 150, 10}));
    EXPECT_TRUE(view->onTouch({TouchPhase::Moved, 100, 140, 100, 150, 10}));
    view->setVisible(false);
    view->setVisible(true);
    EXPECT_FALSE(view->onTouch({TouchPhase::Moved, 100, 0, 100, 150, 10}));
    EXPECT_DOUBLE_EQ(view->scrollY(), 10);
}

TEST_F(DocumentViewTest, DrawsTextOnlyInsideItsRect) {
    auto view = DocumentView::open(longDocument(30), {40, 30, 240, 160}, {});
    ASSERT_TRUE(view);
    const SDL_Color bg{0, 0, 255, 255};
    // The view's offset (a letterboxed screen) moves the text and its clip with everything else.
    for (auto [offX, offY, scale] : {std::tuple{0.0, 0.0, 1.0}, {0.0, 0.0, 2.0}, {0.0, 0.0, 0.75}, {33.0, 71.0, 1.5}}) {
        for (double fraction : {0.0, 0.37, 1.0}) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << " offset " << offX << "," << offY << " scroll " << fraction);
            // Scroll by a drag to the wanted share of the range.
            const double target = fraction * view->maxScroll();
            view->onTouch({TouchPhase::Began, 100, 100, 100, 100, 1});
            view->onTouch({TouchPhase::Ended, 100, 100 - (target - view->scrollY()), 100, 100, 1});
            ASSERT_NEAR(view->scrollY(), target, 1e-9);

            Canvas canvas(static_cast<int>(400 * scale + offX), static_cast<int>(260 * scale + offY), bg);
            ScreenView placed = scaled(scale);
            placed.offX = offX;
            placed.offY = offY;
            view->render(canvas.renderer, placed);
            SDL_RenderFlush(canvas.renderer);
            EXPECT_FALSE(SDL_RenderIsClipEnabled(canvas.renderer));  // the caller's clip state is restored
            const SDL_Rect px{static_cast<int>(std::lround(40 * scale + offX)), static_cast<int>(std::lround(30 * scale + offY)),
                              static_cast<int>(std::lround(240 * scale)), static_cast<int>(std::lround(160 * scale))};
            const auto [in, out] = canvas.changed(px, bg);
            EXPECT_GT(in, 200 * scale * scale);
            EXPECT_EQ(out, 0);
            // No background: most of the rect still shows what lay beneath.
            EXPECT_LT(in, px.w * px.h / 3);
            if (fraction == 0) {
                // The padding band above the first line is untouched at the top of the document.
                const int band = static_cast<int>(10 * scale) - 1;
                for (int y = px.y; y < px.y + band; ++y)
                    for (int x = px.x; x < px.x + px.w; ++x) ASSERT_EQ(canvas.at(x, y).b, 255) << x << "," << y;
            }
        }
    }
}

TEST_F(DocumentViewTest, HiddenViewDrawsNothing) {
    auto view = DocumentView::open(writeFile("a.html", "<p>text</p>"), {0, 0, 200, 100}, {});
    ASSERT_TRUE(view);
    view->setVisible(false);
    Canvas canvas(200, 100);
    view->render(canvas.renderer, scaled(1));
    SDL_RenderFlush(canvas.renderer);
    EXPECT_EQ(canvas.changed({0, 0, 200, 100}, {0, 0, 0, 0}).first, 0);
}

TEST_F(DocumentViewTest, LinksAreColouredAndUnderlinedPlainTextIsNot) {
    DocumentStyle style;
    style.text = {1, 1, 1, 1};
    style.link = {1, 0.75f, 0.3f, 1};
    struct Case {
        const char* html;
        SDL_Color colour;
        bool underlined;
    };
    for (const Case& c : {Case{"<p><a href=\"x\">linkedwords</a></p>", {255, 191, 77, 255}, true},
                          Case{"<p>plainwords</p>", {255, 255, 255, 255}, false}}) {
        SCOPED_TRACE(c.html);
        auto view = DocumentView::open(writeFile("link.html", c.html), {0, 0, 300, 60}, style);
        ASSERT_TRUE(view);
        Canvas canvas(300, 60);
        view->render(canvas.renderer, scaled(2));  // the rect covers only the top-left quarter at this scale
        SDL_RenderFlush(canvas.renderer);
        int opaque = 0, longestRow = 0;
        for (int y = 0; y < 60; ++y) {
            int row = 0;
            for (int x = 0; x < 300; ++x) {
                const SDL_Color p = canvas.at(x, y);
                if (p.a == 255) {
                    ++opaque;
                    EXPECT_EQ(p.r, c.colour.r);
                    EXPECT_EQ(p.g, c.colour.g);
                    EXPECT_EQ(p.b, c.colour.b);
                }
                row = p.a > 128 ? row + 1 : 0;
                longestRow = std::max(longestRow, row);
            }
        }
        EXPECT_GT(opaque, 50);
        const double textPx = view->layout().lines.at(0).runs.at(0).width * 2;
        if (c.underlined)
            EXPECT_GT(longestRow, 0.8 * textPx);
        else
            EXPECT_LT(longestRow, 0.3 * textPx);
    }
}

TEST_F(DocumentViewTest, RebuildsItsTexturesWhenTheScaleChanges) {
    const std::string path = writeFile("sample.html", kSample);
    auto drawn = [](DocumentView& v, double scale) {
        auto canvas = std::make_unique<Canvas>(static_cast<int>(420 * scale), static_cast<int>(320 * scale));
        v.render(canvas->renderer, scaled(scale));
        SDL_RenderFlush(canvas->renderer);
        const auto* s = canvas->surface;
        return std::vector<Uint8>(static_cast<Uint8*>(s->pixels), static_cast<Uint8*>(s->pixels) + s->pitch * s->h);
    };
    auto fresh = DocumentView::open(path, {10, 10, 400, 300}, {});
    auto reused = DocumentView::open(path, {10, 10, 400, 300}, {});
    ASSERT_TRUE(fresh && reused);
    const auto once = drawn(*fresh, 1);
    const auto big = drawn(*reused, 2);
    EXPECT_NE(big.size(), once.size());
    EXPECT_EQ(drawn(*reused, 1), once);

    // Textures released before their renderer goes away are built again for the next one.
    {
        Canvas first(420, 320);
        fresh->render(first.renderer, scaled(1));
        fresh->releaseTextures();
    }
    EXPECT_EQ(drawn(*fresh, 1), once);
}

// Where ink lies across the rows [y0, y1) of a canvas: each stretch of columns with any pixel
// more than half opaque, as [first, last] column.
std::vector<std::pair<int, int>> inkSpans(const Canvas& c, int y0, int y1) {
    std::vector<std::pair<int, int>> spans;
    for (int x = 0; x < c.surface->w; ++x) {
        bool ink = false;
        for (int y = y0; y < y1 && !ink; ++y) ink = c.at(x, y).a > 128;
        if (!ink) continue;
        if (!spans.empty() && spans.back().second == x - 1) spans.back().second = x;
        else spans.push_back({x, x});
    }
    return spans;
}

// A space where the style changes is as wide on screen as a space between two words of one style,
// at the fractional scales of phone screens as at whole ones. Each word is one "l": the gaps
// between the glyphs' ink are the spaces. Thirty words of one style come first, so that a run
// whose drawn width strays from its laid-out one moves the word after it by several pixels.
TEST_F(DocumentViewTest, SpacesBetweenRunsOfTwoStylesAreAsWideAsInsideARun) {
    std::string words;
    for (int i = 0; i < 30; ++i) words += "l ";
    struct Case {
        const char* what;
        std::string html;
    };
    const Case cases[] = {
        {"into a link", "<p>" + words + "<a href=\"#\">l</a></p>"},
        {"out of a link", "<p><a href=\"#\">" + words + "</a>l</p>"},
        {"into bold", "<p>" + words + "<b>l</b></p>"},
        {"out of bold", "<p><b>" + words + "</b>l</p>"},
        {"into italic", "<p>" + words + "<i>l</i></p>"},
        {"out of italic", "<p><i>" + words + "</i>l</p>"},
    };
    for (const Case& c : cases) {
        const std::string path = writeFile("spaces.html", c.html);
        for (double scale : {1.6875, 1.667, 3.0}) {
            SCOPED_TRACE(testing::Message() << c.what << " at " << scale << " pixels a unit");
            DocumentStyle style;
            style.pixelsPerUnit = scale;
            auto view = DocumentView::open(path, {0, 0, 600, 60}, style);
            ASSERT_TRUE(view);
            ASSERT_EQ(1u, view->layout().lines.size());
            Canvas canvas(static_cast<int>(600 * scale), static_cast<int>(60 * scale));
            view->render(canvas.renderer, scaled(scale));
            SDL_RenderFlush(canvas.renderer);
            // Above the baseline, where a link's underline does not reach.
            const LaidLine& line = view->layout().lines[0];
            const int top = static_cast<int>((10 + line.y + 0.2 * line.height) * scale);
            const auto spans = inkSpans(canvas, top, top + static_cast<int>(0.4 * line.height * scale));
            ASSERT_EQ(31u, spans.size());
            std::vector<int> inside;
            for (size_t i = 1; i < 30; ++i) inside.push_back(spans[i].first - spans[i - 1].second);
            std::sort(inside.begin(), inside.end());
            EXPECT_LE(inside.back() - inside.front(), 1);
            EXPECT_NEAR(spans[30].first - spans[29].second, inside[inside.size() / 2], 1);
        }
    }
}

// Renders the sample over the dark panel the game puts beneath the view, for a person to look at.
TEST_F(DocumentViewTest, WritesASamplePicture) {
    const double scale = 1.5;
    const Rect rect{48, 72, 384, 176};  // 0.8W x 0.55H centred in a 480 x 320 content area
    auto view = DocumentView::open(writeFile("sample.html", kSample), rect, {});
    ASSERT_TRUE(view);
    Canvas canvas(static_cast<int>(480 * scale), static_cast<int>(320 * scale), {51, 51, 51, 255});
    SDL_SetRenderDrawColor(canvas.renderer, 33, 33, 33, 255);
    const SDL_Rect panel{72, 108, 576, 264};
    SDL_RenderFillRect(canvas.renderer, &panel);
    view->render(canvas.renderer, scaled(scale));
    view->onTouch({TouchPhase::Began, 100, 200, 100, 200, 1});
    view->onTouch({TouchPhase::Ended, 100, 200 - 1e6, 100, 200, 1});  // to the end, in a second copy below
    Canvas scrolled(static_cast<int>(480 * scale), static_cast<int>(320 * scale), {51, 51, 51, 255});
    SDL_SetRenderDrawColor(scrolled.renderer, 33, 33, 33, 255);
    SDL_RenderFillRect(scrolled.renderer, &panel);
    view->render(scrolled.renderer, scaled(scale));
    SDL_RenderFlush(canvas.renderer);
    SDL_RenderFlush(scrolled.renderer);

    SDL_Surface* both = SDL_CreateRGBSurfaceWithFormat(0, canvas.surface->w, canvas.surface->h * 2, 32,
                                                       SDL_PIXELFORMAT_RGBA32);
    SDL_Rect lower{0, canvas.surface->h, canvas.surface->w, canvas.surface->h};
    SDL_SetSurfaceBlendMode(canvas.surface, SDL_BLENDMODE_NONE);
    SDL_SetSurfaceBlendMode(scrolled.surface, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(canvas.surface, nullptr, both, nullptr);
    SDL_BlitSurface(scrolled.surface, nullptr, both, &lower);
    std::filesystem::create_directories(std::string(TARNVIK_BINARY_DIR) + "/shots");
    EXPECT_EQ(IMG_SavePNG(both, (std::string(TARNVIK_BINARY_DIR) + "/shots/document_view_sample.png").c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(both);
}

}  // namespace
