/*
 * Drives a scripted advert service and document views through the engine fixture, and checks which
 * of advert, document and display objects gets a touch. The advert tests set the script's delays
 * and outcome, start the service, then step the frame loop, since events arrive there and not
 * inside the calls. State such as what is showing is read straight after a call, while phases are
 * read after a step.
 */
#include <gtest/gtest.h>

#include "engine/document/document_view.h"
#include "../engine_fixture.h"

using namespace eng;

namespace {

class Ads : public EngineTest {
protected:
    std::vector<AdEvent> events;
    // The script's init delay is set before this call in each test that uses it. The listener
    // appends to the fixture's list, so events stay in the order they came.
    void init() {
        ads().init([this](const AdEvent& e) { events.push_back(e); }, "app", false);
    }
    // An error is marked with a trailing "!", so a failed load reads "failed!" and one comparison
    // checks order, phase and outcome.
    std::vector<std::string> phases() const {
        std::vector<std::string> out;
        for (auto& e : events) out.push_back(e.phase + (e.isError ? "!" : ""));
        return out;
    }
};

TEST_F(Ads, InitThenLoadThenShowAndCloseOnTheFrameLoop) {
    ads().script.initDelayMs = 200;
    ads().script.loadDelayMs = 1000;
    init();
    EXPECT_TRUE(events.empty()) << "events come on the frame loop, not inside the call";
    h.stepMs(200);
    ASSERT_EQ((std::vector<std::string>{"init"}), phases());
    ads().load("interstitial", "unit");
    ads().load("interstitial", "unit");  // joins the load under way
    // One load delay after both calls, a single "loaded" has come: the second call added no event
    // of its own.
    h.stepMs(1000);
    EXPECT_EQ((std::vector<std::string>{"init", "loaded"}), phases());
    EXPECT_EQ("interstitial", events.back().type);
    EXPECT_TRUE(ads().isLoaded("interstitial"));
    ads().show("interstitial", "unit");
    ads().show("interstitial", "unit");  // ignored while on screen
    EXPECT_EQ(1, ads().shows());
    EXPECT_TRUE(ads().showing("interstitial"));
    EXPECT_FALSE(ads().isLoaded("interstitial")) << "showing uses the advert up";
    h.step();
    EXPECT_EQ("displayed", events.back().phase);
}

TEST_F(Ads, InterstitialCoversTheGameUntilItsCloseButtonIsTapped) {
    ads().script.initDelayMs = 0;
    ads().script.loadDelayMs = 0;
    init();
    h.step();
    ads().load("interstitial", "unit");
    h.step();
    int gameTaps = 0;
    // Centred at (320, 180) and 640 x 360 in size, the button reaches from (0, 0) to (640, 360),
    // so both taps below fall within it.
    auto button = newRect(layer(), 320, 180, 640, 360);
    button->addTapListener([&](const TapEvent&) {
        ++gameTaps;
        return true;
    });
    ads().show("interstitial");
    h.tap(320, 180);
    EXPECT_EQ(0, gameTaps);
    // The close button is hit 30 units in from the top right corner. The advert is down at once;
    // its "closed" event needs the next step.
    h.tap(640 - 30, 30);
    EXPECT_FALSE(ads().showing("interstitial"));
    h.step();
    EXPECT_EQ("closed", events.back().phase);
    h.tap(320, 180);
    EXPECT_EQ(1, gameTaps);
}

TEST_F(Ads, ScriptedFailureAndUninitialisedService) {
    // This early load is dropped, not queued: after init below, the phases hold only "init" and
    // the failure of the second load.
    ads().load("interstitial", "unit");
    h.stepMs(3000);
    EXPECT_TRUE(events.empty()) << "nothing before init";
    ads().script.initDelayMs = 0;
    ads().script.loadSucceeds = false;
    ads().script.loadDelayMs = 100;
    init();
    h.step();
    ads().load("interstitial", "unit");
    h.stepMs(100);
    EXPECT_EQ((std::vector<std::string>{"init", "failed!"}), phases());
    EXPECT_FALSE(ads().isLoaded("interstitial"));
    ads().show("interstitial");
    EXPECT_FALSE(ads().showing("interstitial"));
}

class Docs : public EngineTest {};

TEST_F(Docs, DocumentTakesTouchesInsideItsRectAndLetsOthersThrough) {
    TempDir dir;
    // The long text makes the page taller than its 100 unit view, so that there is something to
    // scroll.
    dir.write("doc.html", "<h1>Title</h1><p>" + std::string(2000, 'x') + " words words words</p>");
    std::string err;
    auto doc = e().openDocument((dir.path() / "doc.html").string(), Rect{100, 100, 200, 100}, &err);
    ASSERT_TRUE(doc) << err;
    int under = 0, outside = 0;
    auto below = newRect(layer(), 200, 150, 100, 50);
    below->addTouchListener([&](const TouchEvent&) {
        ++under;
        return true;
    });
    auto side = newRect(layer(), 500, 150, 100, 50);
    side->addTouchListener([&](const TouchEvent&) {
        ++outside;
        return true;
    });
    // The finger goes up from y 180 to 120, inside the document's rectangle all the way, which
    // scrolls the page down.
    h.drag(200, 180, 200, 120, 100);
    EXPECT_EQ(0, under) << "the document lies above every display object";
    EXPECT_GT(doc->scrollY(), 0);
    h.tap(500, 150);
    // One tap reaches the listener twice, as its touch begins and as it ends.
    EXPECT_EQ(2, outside);
    // Hidden, the document stays open but takes no touches, so the next tap gets through to the
    // object beneath.
    doc->setVisible(false);
    h.tap(200, 150);
    EXPECT_EQ(2, under);
    e().removeDocument(doc);
    EXPECT_TRUE(e().documents().empty());
}

TEST_F(Docs, AdvertAboveADocumentTakesItsOwnTouches) {
    TempDir dir;
    dir.write("doc.html", "<p>" + std::string(3000, 'x') + "</p>");
    // A document over the whole screen, the advert's close button included.
    auto doc = e().openDocument((dir.path() / "doc.html").string(), Rect{0, 0, e().W(), e().H()});
    ASSERT_TRUE(doc);
    ads().script.initDelayMs = 0;
    ads().script.loadDelayMs = 0;
    ads().init([](const AdEvent&) {}, "app", false);
    h.step();
    ads().load("interstitial", "unit");
    h.step();
    ads().show("interstitial", "unit");
    ASSERT_TRUE(ads().showing("interstitial"));
    h.drag(300, 300, 300, 100, 200);
    EXPECT_EQ(0, doc->scrollY()) << "the document lies under the advert";
    h.tap(e().W() - 30, 30);
    EXPECT_FALSE(ads().showing("interstitial"));
    // The same drag as before, so the advert's going is what makes the difference.
    h.drag(300, 300, 300, 100, 200);
    EXPECT_GT(doc->scrollY(), 0) << "with the advert gone the document takes touches again";
}

}  // namespace
