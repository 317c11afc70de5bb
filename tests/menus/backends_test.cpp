// A level-select page scrolled part way, drawn by both back ends: the scroll view clips its page
// at the view's top edge in the rasteriser and in SDL's renderer alike.
#include "menus_support.h"
#include "support/frames.h"

namespace {

TEST(MenuBackends, ClippedLevelSelectPage) {
    menutest::MenuRig rig;
    rig.enter("menu_wybierz_poziom_1");
    auto& sv = dynamic_cast<eng::ScrollView&>(rig.obj("level_scroll"));
    // The title bar lies over the view's top edge; without it the edge shows.
    rig.obj("title_bar").isVisible = false;
    auto before = rig.e().capture(eng::Backend::Raster);
    sv.scrollTo(0, 150);
    rig.h().step();
    auto p = frames::capture(rig.e(), "level_select_scrolled");
    // The band where the page passes under the view's top edge.
    const auto& v = rig.e().screenView();
    frames::Region edge{0, static_cast<int>(v.toPixels(0, sv.y - 20).y), p.raster.w, static_cast<int>(v.toPixels(0, sv.y + 40).y)};
    frames::expectAgree(p, edge);
    EXPECT_GT(frames::difference(before, p.raster, frames::whole(before)).mean, 4 * frames::difference(p.raster, p.textures, frames::whole(before)).mean)
        << "the page moved";
}

}  // namespace
