/*
 * Drives the consent gate from first launch to the player's answer: what it draws, which settings
 * records let a launch past it, how its buttons follow a touch, and what Agree and Cancel leave on
 * disk. Most tests run the game in-process through a harness and send it taps or single touch
 * phases, then read the scene name, the console and the data folder. Where the end of the process
 * or a failing disk write matters, the tests run the real binary with a script and judge it by
 * exit code, output and files. The button coordinates below are shared by both ways.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/records.h"
#include "app/web_view.h"
#include "app_support.h"
#include "engine/document/document_view.h"
#include "engine/media/font_lookup.h"
#include "support/game.h"

using nlohmann::json;
using tarnvik::test::Game;

namespace {

// Content area of the default 1920 x 1080 headless screen.
constexpr double W = 640, H = 360, cx = W / 2, cy = H / 2;
// Centres of the two buttons in content units: Agree at (410, 335), Cancel at (230, 335). Each
// button is 120 x 50, so Cancel spans x 170 to 290 and Agree 350 to 410 + 60 = 470, which leaves x
// = 320 as a gap that hits neither. If the layout moves, these must move with it, or the taps
// miss.
constexpr double agreeX = cx + 90, cancelX = cx - 90, buttonY = H - 25;

// Null once the gate has been removed, whereas a gate that is merely hidden is still found.
// gateShown is false in both cases, so tests that must tell them apart use this.
eng::Object* gate(eng::Harness& h) { return h.find("consent_gate"); }
using apptest::gateShown;

// With std::nullopt the data folder starts without a settings file; a string becomes the file's
// contents as it stands, so it may be broken JSON on purpose.
tarnvik::test::GameOptions withSettings(std::optional<std::string> settings) {
    tarnvik::test::GameOptions o;
    o.settings = std::move(settings);
    return o;
}

// What Agree must write. It is compared as a whole, so an extra field fails as surely as a missing
// one, and the version has to be the text "4", not the number.
const json kAccepted = {{"pierwsze_uruchomienie", false}, {"zaakceptowano_regulamin", true}, {"regulamin_wersja", "4"}};

TEST(ConsentGate, FirstLaunchShowsTheGateAndAgreeStartsTheGame) {
    // Declared outside the inner block so that the folder outlives the first game, which is
    // destroyed at the block's end before the second launch opens the same folder.
    eng::TempDir data;
    {
        auto h = apptest::launch(data.path());
        h->step(3);
        ASSERT_TRUE(gateShown(*h));
        EXPECT_EQ(&h->engine().overlayLayer(), gate(*h)->parent());
        // Nothing of the game has started behind the gate.
        EXPECT_EQ("", h->scene());
        EXPECT_FALSE(h->engine().ads().initialised());
        EXPECT_TRUE(data.files().empty());
        // The consent document lies over the panel.
        ASSERT_EQ(1u, h->engine().documents().size());
        auto doc = h->engine().documents()[0];
        EXPECT_TRUE(doc->visible());
        // On the 640 x 360 area this is x 64, y 81, 512 wide and 198 high, the same rectangle the
        // two panel shapes have in LooksAsTabled.
        EXPECT_DOUBLE_EQ(cx - 0.4 * W, doc->rect().x);
        EXPECT_DOUBLE_EQ(cy - 0.275 * H, doc->rect().y);
        EXPECT_DOUBLE_EQ(0.8 * W, doc->rect().w);
        EXPECT_DOUBLE_EQ(0.55 * H, doc->rect().h);
        EXPECT_NE(std::string::npos, doc->path().find("privacy_policy.html"));
        EXPECT_EQ(doc, tarnvik::webView());
        auto shots = std::filesystem::path(TARNVIK_BINARY_DIR) / "test-shots";
        EXPECT_TRUE(h->shot(shots / "consent_gate.png"));

        // One tap must do it all at once: the checks up to the scene name run without a further
        // step.
        h->tap(agreeX, buttonY);
        EXPECT_FALSE(gateShown(*h));
        EXPECT_FALSE(doc->visible());
        EXPECT_EQ(doc, tarnvik::webView()) << "the hidden view stays referred to";
        EXPECT_EQ(kAccepted, json::parse(data.read("ustawienia.json")));
        EXPECT_TRUE(data.exists("baza_danych.json"));
        // The new save has as many top-level fields as the record made by
        // apptest::soundSaveRecord.
        EXPECT_EQ(6u, json::parse(data.read("baza_danych.json")).size());
        EXPECT_TRUE(h->consoleHas("BRAK DANYCH TWORZE NOWE"));
        EXPECT_TRUE(h->engine().ads().initialised());

        // The start screen cross-fades in over 3000 ms, from the step after the tap.
        auto& scenes = h->engine().scenes();
        EXPECT_EQ("menu_ekran_start", h->scene());
        // The scene is named right after the tap, but its view is looked up only after this step,
        // from which the fade is timed.
        h->step();
        ASSERT_TRUE(scenes.loaded("menu_ekran_start"));
        eng::Group* view = scenes.loaded("menu_ekran_start")->view();
        ASSERT_TRUE(view);
        // Half of 3000 ms gives alpha 0.5; the tolerance of 0.02 stands for 60 ms of fade, which
        // absorbs rounding to whole frames. The next wait brings the total to 2900 ms, still
        // fading, and the last one passes 3000 ms by one frame of a 60 Hz clock.
        h->stepMs(1500);
        EXPECT_NEAR(0.5, view->alpha, 0.02);
        h->stepMs(1400);
        EXPECT_TRUE(scenes.transitioning());
        EXPECT_LT(view->alpha, 1);
        h->stepMs(100 + 1000.0 / 60);
        EXPECT_FALSE(scenes.transitioning());
        EXPECT_EQ(1, view->alpha);
        // Touches no longer reach the hidden gate.
        h->tap(cancelX, buttonY);
        EXPECT_FALSE(h->engine().quitRequested());
    }
    // The next launch with the same folder goes straight to the start screen.
    auto h = apptest::launch(data.path());
    // A null pointer is asked for rather than gateShown being false, since a gate left hidden in
    // the overlay would pass that weaker check.
    EXPECT_EQ(nullptr, gate(*h)) << "the gate is removed, never shown";
    EXPECT_TRUE(h->engine().documents().empty());
    EXPECT_EQ(nullptr, tarnvik::webView());
    EXPECT_EQ("menu_ekran_start", h->scene());
    EXPECT_FALSE(h->consoleHas("BRAK DANYCH TWORZE NOWE"));
    EXPECT_TRUE(h->consoleHas("DANE SA WCZYTUJE..."));
    EXPECT_TRUE(apptest::settle(*h, "menu_ekran_start"));
}

TEST(ConsentGate, LooksAsTabled) {
    Game g(withSettings(std::nullopt));
    auto* gateGroup = static_cast<eng::Group*>(gate(*g.h));
    ASSERT_TRUE(gateGroup);
    const auto& k = gateGroup->children();
    // The tables below index the children directly, so the count must be exact before they are
    // read. Rows 0, 2, 3, 4 and 6 are rectangles and 1, 5 and 7 are texts, which accounts for all
    // eight.
    ASSERT_EQ(8u, k.size());
    // Rectangles in drawing order: left, top, width, height, colour, alpha.
    struct RectRow {
        size_t at;
        eng::Rect box;
        eng::Color fill;
        double alpha;
    } rects[] = {
        {0, {0, 0, W, H}, {0.2f, 0.2f, 0.2f, 1}, 1},
        {2, {cx - 0.4 * W, cy - 0.275 * H, 0.8 * W, 0.55 * H}, {1, 1, 1, 1}, 0.2},
        {3, {cx - 0.4 * W, cy - 0.275 * H, 0.8 * W, 0.55 * H}, {0.1f, 0.1f, 0.1f, 1}, 0.7},
        {4, {cx + 150 - 120, H - 50, 120, 50}, {1, 0.5f, 0, 1}, 1},
        {6, {cx - 150, H - 50, 120, 50}, {0.8f, 0.8f, 0.8f, 1}, 1},
    };
    for (const auto& r : rects) {
        SCOPED_TRACE(r.at);
        // The kind is asserted first because the static_cast that follows checks nothing.
        ASSERT_EQ(eng::Kind::Rect, k[r.at]->kind());
        auto* rect = static_cast<eng::RectShape*>(k[r.at].get());
        eng::Rect b = rect->contentBounds();
        EXPECT_NEAR(r.box.x, b.x, 1e-9);
        EXPECT_NEAR(r.box.y, b.y, 1e-9);
        EXPECT_NEAR(r.box.w, b.w, 1e-9);
        EXPECT_NEAR(r.box.h, b.h, 1e-9);
        EXPECT_FALSE(rect->hasGradient);
        EXPECT_FLOAT_EQ(r.fill.r, rect->fill.r);
        EXPECT_FLOAT_EQ(r.fill.g, rect->fill.g);
        EXPECT_FLOAT_EQ(r.fill.b, rect->fill.b);
        // Translucency belongs to the object's alpha, tested next; the fill colour itself stays
        // opaque.
        EXPECT_FLOAT_EQ(1, rect->fill.a);
        EXPECT_DOUBLE_EQ(r.alpha, rect->alpha);
    }
    // Texts: white, in the system font; the heading hangs from y = 10, the labels are centred.
    struct TextRow {
        size_t at;
        const char* text;
        double size, x, y;
        // Says what y means: the top edge of the text's bounds when true, their vertical centre
        // when false. x is the horizontal centre either way.
        bool topEdge;
    } texts[] = {
        {1, "Before using, you must accept the following conditions:", 16, cx, 10, true},
        {5, "Agree", 24, cx + 90, H - 25, false},
        {7, "Cancel", 24, cx - 90, H - 25, false},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.text);
        ASSERT_EQ(eng::Kind::Text, k[t.at]->kind());
        auto* text = static_cast<eng::Text*>(k[t.at].get());
        EXPECT_EQ(t.text, text->text());
        EXPECT_EQ(eng::kSystemFont, text->font());
        EXPECT_DOUBLE_EQ(t.size, text->fontSize());
        eng::Rect b = text->contentBounds();
        EXPECT_NEAR(t.x, b.x + b.w / 2, 1e-9);
        EXPECT_NEAR(t.y, t.topEdge ? b.y : b.y + b.h / 2, 1e-9);
        EXPECT_FLOAT_EQ(1, text->color.r);
        EXPECT_FLOAT_EQ(1, text->color.g);
        EXPECT_FLOAT_EQ(1, text->color.b);
        EXPECT_DOUBLE_EQ(1, text->alpha);
    }
}

TEST(ConsentGate, OnlyTheCurrentVersionRecordedAsAcceptedPassesTheGate) {
    struct Case {
        const char* what;
        std::optional<std::string> settings;
        bool passes;
    } cases[] = {
        {"no settings file", std::nullopt, false},
        {"version 4 accepted", R"({"pierwsze_uruchomienie": false, "zaakceptowano_regulamin": true, "regulamin_wersja": "4"})", true},
        {"only the two fields that count", R"({"zaakceptowano_regulamin": true, "regulamin_wersja": "4"})", true},
        {"version 3 accepted", R"({"zaakceptowano_regulamin": true, "regulamin_wersja": "3"})", false},
        {"version 4 not accepted", R"({"zaakceptowano_regulamin": false, "regulamin_wersja": "4"})", false},
        {"acceptance missing", R"({"pierwsze_uruchomienie": false, "regulamin_wersja": "4"})", false},
        {"version as the number 4", R"({"zaakceptowano_regulamin": true, "regulamin_wersja": 4})", false},
        {"acceptance as the text true", R"({"zaakceptowano_regulamin": "true", "regulamin_wersja": "4"})", false},
        {"acceptance as 1", R"({"zaakceptowano_regulamin": 1, "regulamin_wersja": "4"})", false},
        {"not an object", R"(["4", true])", false},
        {"unparseable", "{\"zaakceptowano_regulamin\": true, \"regulamin_wersja\": \"4\"", false},
    };
    // Each row gets a Game of its own, and so a fresh data folder; a record written by Agree in
    // one row cannot let the next one through.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Game g(withSettings(c.settings));
        g.h->step();
        EXPECT_EQ(c.passes, !gateShown(*g.h));
        EXPECT_EQ(c.passes ? "menu_ekran_start" : "", g.h->scene());
        // The save file appears only when the start sequence has run, so it must be absent while
        // the gate waits.
        EXPECT_EQ(c.passes, g.data.exists("baza_danych.json"));
        if (c.passes) continue;
        // Agree writes the current version, whatever the file held.
        g.h->tap(agreeX, buttonY);
        EXPECT_EQ(kAccepted, json::parse(g.data.read("ustawienia.json")));
        EXPECT_EQ("menu_ekran_start", g.h->scene());
    }
}

// A file that cannot be parsed, or parses to something that is not a record.
TEST(ConsentGate, SettingsFileWithoutARecordIsKeptAside) {
    // The first text is cut off in mid-object; the other three are valid JSON but not objects, so
    // a check for parse errors alone would not catch them.
    for (const std::string& broken : {std::string("{\"regulamin_wersja\": \"4\", "), std::string("null"), std::string("4"),
                                     std::string(R"(["4", true])")}) {
        SCOPED_TRACE(broken);
        Game g(withSettings(broken));
        ASSERT_TRUE(gateShown(*g.h));
        // Only the prefix is fixed here, as the rest of the name is left open. The contents must
        // survive byte for byte, under a name the console reports.
        const std::string aside = apptest::asideFile(g.data, "ustawienia.json.bad-");
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(broken, g.data.read(aside));
        EXPECT_FALSE(g.data.exists("ustawienia.json"));
        EXPECT_TRUE(apptest::consoleMentions(*g.h, aside));
    }
}

TEST(ConsentGate, ButtonsActWhereTheTouchEnds) {
    Game g(withSettings(std::nullopt));
    auto& h = *g.h;
    auto* cancel = static_cast<eng::RectShape*>(h.find("consent_cancel"));
    auto* agree = static_cast<eng::RectShape*>(h.find("consent_agree"));
    ASSERT_TRUE(cancel && agree);

    // Pressed: dimmed; moved: back to full.
    h.touch(eng::TouchPhase::Began, cancelX, buttonY);
    EXPECT_DOUBLE_EQ(0.5, cancel->alpha);
    h.touch(eng::TouchPhase::Moved, cancelX + 5, buttonY);
    EXPECT_DOUBLE_EQ(1, cancel->alpha);
    // Slides off and lifts beside the button: nothing happens.
    h.touch(eng::TouchPhase::Moved, cx, buttonY - 60);
    h.touch(eng::TouchPhase::Ended, cx, buttonY - 60);
    EXPECT_FALSE(h.engine().quitRequested());
    EXPECT_TRUE(gateShown(h));

    // A cancelled touch does nothing either.
    h.touch(eng::TouchPhase::Began, agreeX, buttonY);
    EXPECT_DOUBLE_EQ(0.5, agree->alpha);
    h.touch(eng::TouchPhase::Cancelled, agreeX, buttonY);
    EXPECT_DOUBLE_EQ(1, agree->alpha);
    EXPECT_TRUE(gateShown(h));
    EXPECT_FALSE(g.data.exists("ustawienia.json"));

    // Begins on Cancel and lifts over Agree: the terms are accepted.
    h.touch(eng::TouchPhase::Began, cancelX, buttonY);
    h.touch(eng::TouchPhase::Moved, agreeX, buttonY);
    h.touch(eng::TouchPhase::Ended, agreeX, buttonY);
    // Had the button where the touch began acted, this would be a quit; the button under the
    // finger at the end decides.
    EXPECT_FALSE(h.engine().quitRequested());
    EXPECT_FALSE(gateShown(h));
    EXPECT_EQ(kAccepted, json::parse(g.data.read("ustawienia.json")));
    EXPECT_EQ("menu_ekran_start", h.scene());
    EXPECT_EQ(1, apptest::count(h.console(), "DANE SA WCZYTUJE...")) << "the start sequence runs once";
}

// Presses that leave a button, whose later phases therefore never reach it: it must not stay
// dimmed, and nothing may happen.
TEST(ConsentGate, PressThatLeavesAButtonUndimsItAndDoesNothing) {
    struct Case {
        const char* what;
        double x, y;
        eng::TouchPhase last;
    } cases[] = {
        {"lifted beside the buttons", cx, buttonY, eng::TouchPhase::Ended},
        {"lifted over the document", cx, cy, eng::TouchPhase::Ended},
        {"lifted outside the content area", cancelX, H + 40, eng::TouchPhase::Ended},
        {"cancelled beside the buttons", cx, buttonY, eng::TouchPhase::Cancelled},
    };
    // One game serves all the presses, so a press that left something behind, such as a dimmed
    // button or a remembered touch, would upset the ones after it.
    Game g(withSettings(std::nullopt));
    auto& h = *g.h;
    for (const char* name : {"consent_cancel", "consent_agree"}) {
        auto* button = static_cast<eng::RectShape*>(h.find(name));
        ASSERT_TRUE(button);
        const double x = std::string(name) == "consent_cancel" ? cancelX : agreeX;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(name) + ", " + c.what);
            h.touch(eng::TouchPhase::Began, x, buttonY);
            EXPECT_DOUBLE_EQ(0.5, button->alpha);
            // This move is the moment the button has to recover: the position is already off it,
            // and the last phase goes to that same place.
            h.touch(eng::TouchPhase::Moved, c.x, c.y);
            EXPECT_DOUBLE_EQ(1, button->alpha);
            h.touch(c.last, c.x, c.y);
            EXPECT_DOUBLE_EQ(1, button->alpha);
            EXPECT_FALSE(h.engine().quitRequested());
            EXPECT_TRUE(gateShown(h));
        }
        // Cancelled without moving at all.
        h.touch(eng::TouchPhase::Began, x, buttonY);
        // The cancel is reported at the document's centre with no move before it, so the button
        // must undim without having seen the finger leave.
        h.touch(eng::TouchPhase::Cancelled, cx, cy);
        EXPECT_DOUBLE_EQ(1, button->alpha);
    }
    EXPECT_TRUE(g.data.files().empty());
}

TEST(ConsentGate, CancelQuitsWritingNothing) {
    Game g(withSettings(std::nullopt));
    g.h->tap(cancelX, buttonY);
    EXPECT_TRUE(g.h->engine().quitRequested());
    EXPECT_EQ(0, g.h->engine().exitCode());
    EXPECT_TRUE(g.data.files().empty());
    EXPECT_EQ("", g.h->scene());
}

TEST(ConsentGate, CancelEndsTheGameProcessWithCodeZero) {
    eng::TempDir work, data;
    // Kept in the work folder, not the data folder, which has to stay empty for the checks below.
    auto marker = work.path() / "after_cancel.png";
    auto script = work.path() / "cancel.txt";
    {
        // The block closes the stream, so that the script is fully on disk before the game reads
        // it; opening it again further down replaces the old contents.
        std::ofstream s(script);
        // The exit code is 0 whether Cancel quits or the script runs out, so the picture taken
        // after the tap is what tells the two apart.
        s << "wait 300\ntap " << cancelX << " " << buttonY << "\nwait 500\nshot " << marker.string() << "\n";
    }
    EXPECT_EQ(0, apptest::runGame(data.path(), script));
    EXPECT_FALSE(std::filesystem::exists(marker)) << "the run must end at Cancel, not at the script's end";
    EXPECT_TRUE(data.files().empty()) << "Cancel writes nothing, not even a file for the folder's lock";

    // The same script without the tap runs to its end (so the marker proves the quit).
    {
        std::ofstream s(script);
        s << "wait 300\nwait 500\nshot " << marker.string() << "\n";
    }
    EXPECT_EQ(0, apptest::runGame(data.path(), script));
    EXPECT_TRUE(std::filesystem::exists(marker));
    EXPECT_TRUE(data.files().empty()) << "the gate alone writes nothing";
}

}  // namespace

namespace {

TEST(ConsentGate, AgreeWhoseWriteFailsStartsTheGameAndAsksAgainNextLaunch) {
    eng::TempDir data, work;
    // The settings' write meets a full disk; the save's does not.
    const std::string marker = (work.path() / "started.png").string();
    // The fault is preloaded into a process of its own, hence the real binary. Error 28 is ENOSPC
    // on Linux, and it strikes only paths holding the settings' temporary name, so the save is
    // written normally. The wait of 3500 ms outlasts the 3000 ms fade before the picture is taken.
    const apptest::BinaryRun run =
        apptest::runBinary(data.path(), "wait 500\ntap " + std::to_string(agreeX) + " " + std::to_string(buttonY) + "\nwait 3500\nshot " + marker + "\n", "",
                           apptest::faultEnvironment("write:28", ".ustawienia.json.tmp"));
    ASSERT_EQ(0, run.rc) << run.out;
    EXPECT_EQ(1u, apptest::linesWith(run.out, "TABLE STORE: could not write ustawienia.json: No space left on device").size()) << run.out;
    EXPECT_FALSE(data.exists("ustawienia.json"));
    EXPECT_NE(std::string::npos, run.out.find("BRAK DANYCH TWORZE NOWE")) << "the game started: " << run.out;
    EXPECT_TRUE(std::filesystem::exists(marker)) << "and went on";
    EXPECT_TRUE(data.exists("baza_danych.json"));
    EXPECT_EQ((std::vector<std::string>{"baza_danych.json"}), data.files()) << "no temporary file is left";
    // This launch runs without the fault, on a folder that holds a save but no settings: having a
    // save does not count as consent.
    auto h = apptest::launch(data.path());
    h->step();
    EXPECT_TRUE(gateShown(*h));
}

}  // namespace
