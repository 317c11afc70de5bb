/*
 * Lays out the FAILED, COMPLETE and PAUSED panels around the centre of the content area. framed
 * gives them the same plate, title places and ring, so they differ in name, title, title size and
 * buttons.
 */
#include "prototypes/framed_panels.h"

#include <utility>

namespace tarnvik {

namespace {

// The outer ring of a 5 x 3 grid of 80 x 80 cells over the plate; the middle row's three inner
// cells stay open.
std::vector<PanelPiece> frameRing(double cx, double cy) {
    // x and y are cell centres: the left column at cx - 160 spans cx - 200 to cx - 120. Five
    // columns and three rows thus cover the 400 x 240 plate exactly.
    auto at = [](const char* image, double x, double y) { return PanelPiece{image, x, y, 80, 80}; };
    return {
        at("zasoby/obramowanie_lewy_rog.png", cx - 160, cy - 80),
        at("zasoby/obramowanie_gora.png", cx - 80, cy - 80),
        at("zasoby/obramowanie_gora.png", cx, cy - 80),
        at("zasoby/obramowanie_gora.png", cx + 80, cy - 80),
        at("zasoby/obramowanie_prawy_gorny_rog.png", cx + 160, cy - 80),
        at("zasoby/obramowanie_prawa.png", cx + 160, cy),
        at("zasoby/obramowanie_lewa.png", cx - 160, cy),
        at("zasoby/obramowanie_lewy_dolny_rog.png", cx - 160, cy + 80),
        at("zasoby/obramowanie_dol.png", cx - 80, cy + 80),
        at("zasoby/obramowanie_dol.png", cx, cy + 80),
        at("zasoby/obramowanie_dol.png", cx + 80, cy + 80),
        at("zasoby/obramowanie_prawy_dolny_rog.png", cx + 160, cy + 80),
    };
}

// The title sits at cy - 70, within the ring's top row, which spans cy - 120 to cy - 40. The
// second title place is one unit up and left of the first.
PanelLook framed(const char* name, const char* title, double size, double cx, double cy, std::vector<PanelButtonLook> buttons) {
    return {name, "zasoby/tlo_koniec_gry.jpg", title, size, {cx, cy - 70}, {cx - 1, cy - 71}, std::move(buttons), 400, 240,
            frameRing(cx, cy)};
}

}  // namespace

// Places are worked out once from W and H, so another content area needs another call. With W =
// 800, cx is 400: the FAILED buttons stand at x 320 and 480, the COMPLETE ones at 255, 400 and
// 545.
PanelLooks framedPanelLooks(double W, double H, const FramedButtonPictures& pictures) {
    const double cx = W / 2, cy = H / 2;
    const char *menu = pictures.menu, *retry = pictures.retry;
    return {
        framed("panel_failed", "FAILED", 66, cx, cy,
               {{menu, cx - 80, "failed_menu", 20, 80}, {retry, cx + 80, "failed_retry", 20, 80}}),
        framed("panel_complete", "COMPLETE", 66, cx, cy,
               {{"zasoby/tabliczka_ikona_strzalka_2.png", cx + 145, "complete_next", 75, 80},
                {menu, cx - 145, "complete_menu", 75, 80},
                {retry, cx, "complete_retry", 75, 80}}),
        framed("panel_paused", "PAUSED", 70, cx, cy,
               {{pictures.resume, cx, "paused_resume", 20, 100, 0.8},
                {retry, cx + 120, "paused_retry", 20, 100, 0.8},
                {menu, cx - 120, "paused_menu", 20, 100, 1}}),
        {{cx + 2, cy - 18}, {cx, cy - 20}, 0.8},
    };
}

}  // namespace tarnvik
