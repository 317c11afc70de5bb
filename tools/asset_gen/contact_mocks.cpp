/*
 * Composes each mock screen by painting named pictures and text in back-to-front order, so the
 * order of calls in a screen decides what covers what. drawMock moves the origin to the mock's
 * corner, clips to its size and hands over to one screen function. Those functions place
 * everything through placeImage and the text helpers in units of the 640 x 360 screen. The panel
 * screens first draw the whole level scene and then veil it.
 */
#include "contact_mocks.h"

#include <cmath>
#include <vector>

#include "contact_board.h"
#include "manifest.h"

namespace assetgen {

void placeImage(cairo_t* cr, cairo_surface_t* img, double x, double y, double w, double h, double deg, double alpha,
                double exposure) {
    // A picture that could not be loaded leaves a gap instead of stopping the drawing.
    if (!img) return;
    const double iw = cairo_image_surface_get_width(img), ih = cairo_image_surface_get_height(img);
    cairo_save(cr);
    // Cairo applies these to a point in reverse: the picture is scaled about its centre, then
    // turned, then moved to (x, y). Scaling last in the code keeps the rotation free of skew when
    // w / iw and h / ih differ.
    cairo_translate(cr, x, y);
    cairo_rotate(cr, deg * M_PI / 180);
    cairo_scale(cr, w / iw, h / ih);
    // The group only needs the picture's own rectangle, not the whole sheet.
    cairo_rectangle(cr, -iw / 2, -ih / 2, iw, ih);
    cairo_clip(cr);
    // The picture is drawn in a group of its own so that the exposure tint below meets only its
    // pixels. Painted straight onto cr, the tint would also colour the background showing through
    // transparent parts.
    cairo_push_group(cr);
    cairo_set_source_surface(cr, img, -iw / 2, -ih / 2);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    if (exposure != 0) {
        // Roughly the engine's exposure effect: darken below 0, brighten above.
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
        // ATOP keeps the picture's alpha, so its outline stays as it was. Exposure -1 lays black
        // at 1 - 0.5 = 0.5 over it, which halves the brightness; -100 gives practically solid
        // black, a silhouette. Exposure 2 lays white at 0.5 * (1 - 0.25) = 0.375, and white never
        // goes above 0.5.
        if (exposure < 0)
            cairo_set_source_rgba(cr, 0, 0, 0, 1 - std::pow(2.0, exposure));
        else
            cairo_set_source_rgba(cr, 1, 1, 1, 0.5 * (1 - std::pow(2.0, -exposure)));
        cairo_paint(cr);
    }
    cairo_pop_group_to_source(cr);
    // Alpha is applied to the finished group, so picture and tint fade together.
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

namespace {

constexpr double W = kMockW, H = kMockH, cx = W / 2, cy = H / 2;

// Centres the ink of s on (x, y), or starts it at x when leftAligned. The size is reduced by a
// fifth before use, so 40 is set at 32.
void text(cairo_t* cr, const std::string& s, double x, double y, double size, double r, double g, double b, double a,
          bool leftAligned = false) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size * 0.8);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    const double left = leftAligned ? x - e.x_bearing : x - e.x_bearing - e.width / 2;
    // y_bearing runs from the baseline to the top of the ink and is negative above it. With a
    // bearing of -30 and a height of 30 the baseline lands at y + 15, which puts the middle of the
    // ink at y. Because the ink is measured, strings with descenders sit on another baseline than
    // those without.
    cairo_move_to(cr, left, y - e.y_bearing - e.height / 2);
    cairo_set_source_rgba(cr, r, g, b, a);
    cairo_show_text(cr, s.c_str());
}

// The doubled label: a pale copy and a dark copy over it.
void doubled(cairo_t* cr, const std::string& s, double px, double py, double dx, double dy, double size, double paleA,
             bool left = false) {
    text(cr, s, px, py, size, 1, 1, 1, paleA, left);
    text(cr, s, dx, dy, size, 0.1, 0.1, 0.1, 0.8, left);
}

void rect(cairo_t* cr, double x, double y, double w, double h, double r, double g, double b, double a) {
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source_rgba(cr, r, g, b, a);
    cairo_fill(cr);
}

void borderColumn(cairo_t* cr, const PictureSource& pics) {
    // H / 80 is 4.5 and rounds to 5, so the segments are centred from 40 to 440. What passes the
    // bottom of the screen is cut by the clip in drawMock.
    const int n = int(std::floor(H / 80 + 0.5));
    for (int i = 0; i <= n; ++i) placeImage(cr, pics("obramowanie_prawa.png"), W - 40, 80 * i + 40, 80, 80, 0);
}

void levelScreen(cairo_t* cr, const PictureSource& pics) {
    // The background keeps its 0.8 height ratio: at 640 wide it is 512 high, and the clip takes 76
    // off the top and the bottom.
    placeImage(cr, pics("tlo_gra_1.jpg"), cx, cy, W, 0.8 * W, 0);
    // Level 1 solved, its grid centred on the screen.
    cairo_save(cr);
    // The middle tile of the grid is at board point (80, 80), so this shift brings it to the
    // screen's centre and the first tile to (240, 100).
    cairo_translate(cr, cx - 80, cy - 80);
    std::vector<PlacedPipe> feed = levelOneFeed(), outlet = levelOneOutlet();
    feed.push_back({"i", -200, -240, 90});
    // After the outlet shift in drawLevelOneBoard, the straight at (480, 160) lands on screen at
    // (640, 340), so only its left half shows.
    for (double y : {160.0, 240.0, 320.0}) outlet.push_back({"i", 480, y, 90});
    drawLevelOneBoard(cr, pics, 1, feed, outlet);
    cairo_restore(cr);
    // The board's frame reaches up to y = 20 and the bar covers 0 to 50, so the bar has to come
    // after the board.
    placeImage(cr, pics("bar.png"), cx, 25, W, 50, 0);
    doubled(cr, "LEVEL 1", cx - 100, 25, cx - 102, 23, 48, 0.25, true);
    placeImage(cr, pics("licznik.png"), 100, 25, 200, 50, 0);
    placeImage(cr, pics("licznik_wskazowka.png"), 29, 25, 35, 35, 100);
    const double xs[] = {76, 110, 145, 180};
    const char* digits[] = {"0", "0", "1", "7"};
    for (int i = 0; i < 4; ++i) text(cr, digits[i], xs[i], 25, 40, 1, 1, 1, 1);
    placeImage(cr, pics("pauza.png"), W - 25, 25, 50, 50, 0);
}

// Takes 0 for the failed panel and 1 for the completed one; any other value gives the paused one.
void panelScreen(cairo_t* cr, const PictureSource& pics, int which) {
    levelScreen(cr, pics);
    // The veil lets 5% of the level scene through. It must come before the panel, or it would
    // darken that too.
    rect(cr, 0, 0, W, H, 0, 0, 0, 0.95);
    if (which == 0) {
        placeImage(cr, pics("UI_przegrana_tlo.png"), cx, cy, 600, 400, 0);
        doubled(cr, "FAILED", cx, cy - 40, cx - 1, cy - 41, 90, 0.1);
        placeImage(cr, pics("UI_ikona_menu.png"), cx - 145, cy + 90, 100, 100, 0);
        placeImage(cr, pics("UI_ikona_powtorz.png"), cx + 165, cy + 90, 100, 100, 0);
        // The water spans the whole screen and is painted last, over the panel and its icons.
        placeImage(cr, pics("woda_2.png"), cx, cy, W, H, 0);
    } else if (which == 1) {
        placeImage(cr, pics("UI_wygrana_tlo.png"), cx, cy, 600, 400, 0);
        doubled(cr, "COMPLETE!", cx, cy - 130, cx + 1, cy - 129, 66, 0.1);
        placeImage(cr, pics("UI_ikona_dalej.png"), cx + 165, cy + 90, 100, 100, 0);
        placeImage(cr, pics("UI_ikona_menu.png"), cx - 150, cy + 90, 100, 100, 0);
        placeImage(cr, pics("UI_ikona_powtorz.png"), cx + 10, cy + 90, 100, 100, 0);
        // Exposure -100 turns the back picture into a black silhouette, drawn at 80% behind the
        // stars.
        placeImage(cr, pics("gwiazdki_duze_tyl.png"), cx, cy - 46, 300, 210, 0, 0.8, -100);
        placeImage(cr, pics("gwiazdki_duze_2.png"), cx + 2, cy - 45, 300, 210, 0);
    } else {
        placeImage(cr, pics("UI_pauza_tlo.png"), cx, cy, 600, 400, 0);
        doubled(cr, "PAUSED", cx, cy - 40, cx - 1, cy - 41, 100, 0.1);
        placeImage(cr, pics("UI_ikona_graj.png"), cx + 10, cy + 90, 100, 100, 0);
        placeImage(cr, pics("UI_ikona_powtorz.png"), cx + 165, cy + 90, 100, 100, 0);
        placeImage(cr, pics("UI_ikona_menu.png"), cx - 150, cy + 90, 100, 100, 0);
    }
}

void startScreen(cairo_t* cr, const PictureSource& pics) {
    rect(cr, 0, 0, W, H, 0, 0, 0, 1);
    placeImage(cr, pics("scena1.png"), cx, cy, W, 0.8 * W, 0, 1, -2);
    placeImage(cr, pics("tlo_rury.png"), cx, cy, W, H, 0, 1, -2);
    // Enlarged 1.3 times the sign is 156 high, so a centre at 78 puts its top edge on the top of
    // the screen.
    placeImage(cr, pics("UI_tab_tarnvik.png"), cx, 78, 350 * 1.3, 120 * 1.3, 0);
    placeImage(cr, pics("menu_rura.png"), cx, cy + 100, 400, 365, 0);
    placeImage(cr, pics("menu_rura_j.png"), cx, cy + 100 - 108, 120, 120, 20);
    borderColumn(cr, pics);
    placeImage(cr, pics("UI_ikona_info.png"), 40, H - 160, 60, 60, 0);
    placeImage(cr, pics("UI_ikona_sklep.png"), 40, H - 100, 60, 60, 0);
    placeImage(cr, pics("UI_ikona_dzwiek_wl.png"), 40, H - 40, 60, 60, 0);
}

void menuFrameTop(cairo_t* cr, const PictureSource& pics, const std::string& title) {
    placeImage(cr, pics("bar.png"), cx, 25, W, 50, 0);
    placeImage(cr, pics("menu_poziom.png"), 25, 25, 50, 50, 0);
    doubled(cr, title, cx, 25, cx - 2, 23, 48, 0.25);
}

void storeScreen(cairo_t* cr, const PictureSource& pics) {
    rect(cr, 0, 0, W, H, 0, 0, 0, 1);
    placeImage(cr, pics("tlo_gra_3.jpg"), cx, cy, W, 0.8 * W, 0, 1, -1.5);
    borderColumn(cr, pics);
    // Middle of the area left under the 50-high bar: 50 + 310 / 2 = 205.
    const double y = 50 + (H - 50) / 2;
    for (int i = 0; i < 3; ++i) {
        // The first card is centred on the screen and spans 210 to 430. The second spans 490 to
        // 710 and is cut by the right edge at 640.
        const double x = cx + 280 * i;
        const bool sel = i == 0, locked = i == 2;
        placeImage(cr, pics(sel ? "UI_sklep_tlo.png" : "UI_sklep_tlo_nie.png"), x, y, 220, 280, 0, 1, sel ? 0 : locked ? -1 : -0.5);
        placeImage(cr, pics(pipeName(i + 1, "i")), x, y, 80, 80, 0);
        doubled(cr, "PIPE " + std::to_string(i + 1), x, y - 105, x - 2, y - 107, 42, 0.5);
        if (i > 0) doubled(cr, i == 1 ? "REACH LVL 50" : "REACH LVL 110", x, y + 62, x - 1, y + 61, 20, 0.25);
        placeImage(cr, pics(sel ? "UI_sklep_przycisk.png" : "UI_sklep_przycisk_wyl.png"), x, y + 105, 200, 50, 0, 1,
                   sel ? 0 : locked ? -1.5 : -0.5);
        const std::string status = sel ? "SELECTED" : locked ? "LOCKED" : "SELECT";
        if (sel) {
            // The selected status has dark beneath and white on top, the reverse of what doubled
            // paints, so it is built from two text calls.
            text(cr, status, x, y + 105, 26, 0, 0, 0, 0.5);
            text(cr, status, x - 1, y + 104, 26, 1, 1, 1, 0.8);
        } else {
            doubled(cr, status, x, y + 105, x - 1, y + 104, 26, 0.5);
        }
    }
    // The top bar goes on last so that it covers the upper end of the border column.
    menuFrameTop(cr, pics, "STORE");
}

void selectScreen(cairo_t* cr, const PictureSource& pics) {
    rect(cr, 0, 0, W, H, 0, 0, 0, 1);
    placeImage(cr, pics("tlo2.jpg"), cx, cy, W, 0.8 * W, 0, 1, -1);
    borderColumn(cr, pics);
    struct P {
        const char* l;
        int col, row, rot;
    };
    // The first rows of chapter 1 with levels 1 and 2 completed.
    const P pipeline[] = {{"i_w", -3, -3, 90}, {"i_w", -3, -2, 270}, {"i_w", -3, -1, 270}, {"e_w", -3, 0, 270},
                        {"b", -2, -1, 0},    {"c_w", -2, 0, 0},    {"i_w", -1, 0, 0},    {"b", 0, -1, 0},
                        {"c_w", 0, 0, 0},    {"i_w", 1, 0, 0},     {"b", 2, -1, 0},      {"c", 2, 0, 0},
                        {"e", 3, 0, 90},     {"g", 3, 1, 90},      {"a", 4, 1, 90},      {"e", 3, 2, 180},
                        {"b", 2, 1, 0},      {"x", 2, 2, 0},       {"i", 1, 2, 0},       {"b", 0, 1, 0},
                        {"x", 0, 2, 0},      {"i", -1, 2, 0},      {"b", -2, 1, 0},      {"x", -2, 2, 0},
                        {"e", -3, 2, 0},     {"g", -3, 3, 270},    {"a", -4, 3, 270}};
    // Turns a cell into the centre of its 80-unit square. Cell (0, 0) is at (320, 190) and one row
    // up is at y = 110. Pipes, stars and numbers share it, so a change here moves them together.
    auto at = [&](int col, int row, double& x, double& y) {
        x = cx + 80 * col;
        y = 50 + cy - 40 + 80 * row;
    };
    for (const P& p : pipeline) {
        double x, y;
        at(p.col, p.row, x, y);
        placeImage(cr, pics(pipeName(1, p.l)), x, y, 80, 80, p.rot);
    }
    // Column, row and the number in the star picture's name. These cells are the ones that hold a
    // "b" fitting in pipeline, and the stars are drawn over it, 15 units above its centre.
    const int heads[][3] = {{-2, -1, 3}, {0, -1, 2}, {2, -1, 0}, {2, 1, 0}, {0, 1, 0}, {-2, 1, 0}};
    for (const auto& h : heads) {
        double x, y;
        at(h[0], h[1], x, y);
        placeImage(cr, pics("gwiazdki_" + std::to_string(h[2]) + ".png"), x, y - 15, 100, 70, 0);
    }
    // Column, row and the level number written there.
    const int labels[][3] = {{-2, 0, 1}, {0, 0, 2}, {2, 0, 3}};
    for (const auto& l : labels) {
        double x, y;
        at(l[0], l[1], x, y);
        text(cr, std::to_string(l[2]), x - 1, y - 1, 30, 1, 1, 1, 0.5);
        text(cr, std::to_string(l[2]), x, y, 30, 0.2, 0.2, 0.2, 1);
    }
    placeImage(cr, pics("bar.png"), cx, 25, W, 50, 0);
    // A faint, brightened copy set off by (1, 2) goes under the darkened arrow and shows as a
    // light rim.
    placeImage(cr, pics("ikona_strzalka.png"), cx + 201, 27, 64, 64, 0, 0.1, 2);
    placeImage(cr, pics("ikona_strzalka.png"), cx + 200, 25, 64, 64, 0, 1, -2);
    placeImage(cr, pics("menu_poziom.png"), 25, 25, 50, 50, 0);
    doubled(cr, "CHAPTER 1", cx, 25, cx - 2, 23, 48, 0.25);
}

// The framed look of the level-5 prototype's panels: a plate ringed by twelve frame segments.
void framedPanel(cairo_t* cr, const PictureSource& pics) {
    levelScreen(cr, pics);
    rect(cr, 0, 0, W, H, 0, 0, 0, 0.95);
    placeImage(cr, pics("tlo_koniec_gry.jpg"), cx, cy, 400, 240, 0);
    for (int col = -2; col <= 2; ++col)
        for (int row = -1; row <= 1; ++row) {
            // Loop values start at -2 and -1 while frameSegmentAt counts from 0, hence the
            // offsets. Five by three segments of 80 make 400 x 240, the size of the plate, so the
            // outer edges meet.
            const std::string n = frameSegmentAt(row + 1, col + 2, 3, 5);
            if (!n.empty()) placeImage(cr, pics(n), cx + 80 * col, cy + 80 * row, 80, 80, 0);
        }
    doubled(cr, "COMPLETE", cx, cy - 70, cx - 1, cy - 71, 66, 0.1);
    placeImage(cr, pics("gwiazdki_duze_tyl.png"), cx + 2, cy - 18, 300, 210, 0, 0.8, -100);
    placeImage(cr, pics("gwiazdki_duze_3.png"), cx, cy - 20, 300, 210, 0, 0.8);
    placeImage(cr, pics("tabliczka_ikona_strzalka_2.png"), cx + 145, cy + 75, 80, 80, 0);
    placeImage(cr, pics("ikona_menu.png"), cx - 145, cy + 75, 80, 80, 0);
    placeImage(cr, pics("ikona_restart.png"), cx, cy + 75, 80, 80, 0);
}

}  // namespace

std::string drawMock(cairo_t* cr, const PictureSource& pics, int i, double x, double y) {
    static const char* captions[kMockCount] = {"level scene", "FAILED panel with the water", "COMPLETE! panel, two stars",
                                               "PAUSED panel", "start screen", "store", "level select, chapter 1",
                                               "framed COMPLETE panel of the prototype"};
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The clip is set after the move, so it lies at the mock's own corner. Screens draw past their
    // borders and rely on it to keep off their neighbours; the restore below lifts it again.
    cairo_rectangle(cr, 0, 0, W, H);
    cairo_clip(cr);
    switch (i) {
        case 0: levelScreen(cr, pics); break;
        case 1: panelScreen(cr, pics, 0); break;
        case 2: panelScreen(cr, pics, 1); break;
        case 3: panelScreen(cr, pics, 2); break;
        case 4: startScreen(cr, pics); break;
        case 5: storeScreen(cr, pics); break;
        case 6: selectScreen(cr, pics); break;
        default: framedPanel(cr, pics); break;
    }
    cairo_restore(cr);
    // i indexes the captions unchecked, so it must be 0 to kMockCount - 1. A new mock needs a
    // caption and a case together: raising the count alone leaves a null entry, which must not be
    // made into a string.
    return captions[i];
}

}  // namespace assetgen
