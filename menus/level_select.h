#pragma once
// The level-select screen of one chapter, `menu_wybierz_poziom_<c>`: the pipeline picture in a
// vertical scroll view, brought to the chapter's progress from the save record at every build,
// junctions that open their levels, and arrows to the neighbouring chapters.
#include "engine/media/audio.h"
#include "engine/scene/scenes.h"
#include "menus/chapter_table.h"
#include "menus/level_select_picture.h"

namespace tarnvik {

class LevelSelect : public eng::Scene {
public:
    explicit LevelSelect(int chapterNumber);
    void create(eng::Group& view, const eng::Params& params) override;
    void destroy() override;

    // The star image for best move count m against one junction's bounds: 1 to 3 stars.
    static int stars(long long moves, StarBounds b);
    // What the page of a chapter picks by the save's progress (its junctions, links and stars), on
    // a fresh save or as the save stands (eng::PicturePicker): what a window asks for ahead of it.
    static eng::ScenePictureNames picks(int chapterNumber, bool fresh);

private:
    void unlockWalk();
    void onJunctionTap(int junction);
    void buildArrows(eng::Group& view);

    Chapter chapter_;
    Picture picture_;
    eng::SoundHandle click_, junctionSound_;
};

}  // namespace tarnvik
