/*
 * Checks which scaled copies the raster back end keeps and which hidden objects the renderer
 * leaves out. The RasterCopies tests build draw lists by hand, pass them to a RasterBackend and
 * follow its copy count and bytes, at four bytes a pixel. The Culling test starts from scene
 * objects instead and reads the commands that Renderer records, without drawing them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/media/resources.h"
#include "engine/platform/engine.h"
#include "engine/platform/testing.h"
#include "engine/render/raster_backend.h"
#include "engine/render/renderer.h"

namespace {

// One picture drawn upright at s x s pixels, held at that size since the frame before.
eng::DrawList drawnAt(const eng::PictureRef& pic, int s) {
    eng::DrawCommand c;
    c.type = eng::DrawCommand::Type::Picture;
    c.pic = pic;
    c.aligned = c.steady = true;
    c.w = c.h = s;
    c.bounds = {-1, -1, s + 1, s + 1};
    c.clip = {0, 0, 200, 200};
    return {c};
}

TEST(RasterCopies, HeldUnderTheirCapTheLeastRecentlyDrawnGoingFirst) {
    eng::PictureStore store(1, {.premultiplied = true}, 0);
    std::vector<uint32_t> px(64 * 64, 0xff808080u);
    auto pic = store.fromStraight(px.data(), 64, 64, 64);
    eng::RasterBackend rb(200, 200, store, 90000);
    const auto view = eng::ScreenView::fit(200, 200, 200, 200);
    // The second draw at 60 adds no copy but makes that one recent again, which leaves 70 the
    // oldest. The three take 59600 of the 90000 bytes allowed.
    for (int s : {60, 70, 80, 60}) rb.draw(drawnAt(pic, s), {0, 0, 0, 1}, view, true);
    EXPECT_EQ(3u, rb.copyCount());
    EXPECT_EQ((60u * 60 + 70 * 70 + 80 * 80) * 4, rb.copyBytes());
    // The copy at 100 adds 40000 bytes and would make 99600; dropping the 19600 of the copy at 70
    // brings that to 80000.
    rb.draw(drawnAt(pic, 100), {0, 0, 0, 1}, view, true);
    EXPECT_EQ((60u * 60 + 80 * 80 + 100 * 100) * 4, rb.copyBytes()) << "the copy at 70, drawn longest ago, went";
    // A frame that needs more than the cap keeps what it draws.
    rb.draw(drawnAt(pic, 190), {0, 0, 0, 1}, view, true);
    // This one copy is 144400 bytes, over the cap by itself, so all the others go and it stays.
    EXPECT_EQ(190u * 190 * 4, rb.copyBytes());
    // The draw lists above were temporaries, so this is the last handle the test holds.
    pic.reset();
    EXPECT_EQ(0u, rb.copyBytes()) << "the picture's copies go with it";
    EXPECT_EQ(0u, rb.copyCount());
}

TEST(RasterCopies, APictureLetGoBeforeItsCopiesAreDoneTakesThemAlong) {
    eng::PictureStore store(1, {.premultiplied = true}, 1);
    std::vector<uint32_t> px(64 * 64, 0xff808080u);
    auto pic = store.fromStraight(px.data(), 64, 64, 64);
    eng::RasterBackend rb(200, 200, store);
    const auto view = eng::ScreenView::fit(200, 200, 200, 200);
    {
        // The list's commands hold the picture too, so the list has to end with this block, before
        // the reset below.
        eng::DrawList list = drawnAt(pic, 60);
        list.push_back(drawnAt(pic, 70)[0]);
        rb.draw(list, {0, 0, 0, 1}, view, false);
    }
    // The copies in the making are now all that hold the picture. The one loader takes tasks in
    // order, so once a task queued after them has run, they are made.
    pic.reset();
    auto after = store.pool().submit([] {});
    while (!after->done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The counts are read after one more frame, an empty one, has gone through the back end with
    // the copies made.
    rb.draw({}, {0, 0, 0, 1}, view, false);
    EXPECT_EQ(0u, rb.copyCount());
    EXPECT_EQ(0u, rb.copyBytes());
}

TEST(Culling, WhatLiesWhollyUnderAnOpaquePictureIsNotDrawn) {
    eng::TempDir res;
    eng::FramePixels f;
    f.w = f.h = 100;
    f.px.assign(100 * 100, 0xff204080u);
    ASSERT_TRUE(eng::Engine::writePng(f, res.path() / "cover.png"));
    // Set before the image is created, since cover.png is named relative to this folder.
    eng::resources().setRoot(res.path());
    auto root = std::make_shared<eng::Group>();
    // Positions are centres: the cover spans 0 to 100 both ways and this rectangle 30 to 70,
    // wholly inside. The next spans 80 to 120 across, so 20 units stick out. The cover is added
    // last and so lies on top.
    auto under = eng::newRect(*root, 50, 50, 40, 40);
    auto partly = eng::newRect(*root, 100, 50, 40, 40);
    auto cover = eng::newImage(*root, "cover.png", 100, 100, 50, 50);
    eng::Renderer r(200, 200);
    r.setView(eng::ScreenView::fit(200, 200, 200, 200));
    // Records the scene anew on each call, so a change made to an object between calls shows in
    // the list.
    auto types = [&] {
        r.record({root.get()}, {}, {});
        std::vector<eng::DrawCommand::Type> out;
        for (auto& c : r.commands()) out.push_back(c.type);
        return out;
    };
    using T = eng::DrawCommand::Type;
    EXPECT_EQ((std::vector<T>{T::Rect, T::Picture}), types()) << "the rectangle half out from under the cover stays";
    cover->alpha = 0.99;
    EXPECT_EQ((std::vector<T>{T::Rect, T::Rect, T::Picture}), types()) << "a cover one can see through hides nothing";
    root->removeSelf();
}

}  // namespace
