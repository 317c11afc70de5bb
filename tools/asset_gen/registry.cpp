/*
 * Ties picture file names to the functions that paint them. build() fills one map from the
 * manifest's letter lists, from small tables and from numbered loops, and pictureRegistry() hands
 * out that map. Nothing is drawn here: a caller looks up a name and runs the stored function on a
 * Canvas. Names are assigned with operator[], so a name entered twice silently keeps the later
 * function.
 */
#include "registry.h"

#include <utility>

#include "manifest.h"
#include "pictures.h"

namespace assetgen {

namespace {

std::map<std::string, DrawFn> build() {
    std::map<std::string, DrawFn> m;
    for (int skin = 1; skin <= kSkinCount; ++skin) {
        // The closures outlive these loops, so skin and letter are captured by value.
        // drawPipeLetter() throws std::invalid_argument for a letter it has no branch for, and
        // that shows only when the picture is drawn, not while the map is built; a new tile letter
        // therefore needs a branch there too.
        for (const auto& l : tileLetters()) m[pipeName(skin, l)] = [skin, l](Canvas& c) { drawPipeLetter(c, skin, l); };
        for (const auto& l : networkLetters())
            m[pipeName(skin, l)] = [skin, l](Canvas& c) { drawNetworkPicture(c, skin, l); };
        m[pipeName(skin, "zasilanie_silnik")] = [skin](Canvas& c) { drawPumpMotor(c, skin); };
    }
    // Entered for skin 1 only, hence outside the skin loop.
    for (const auto& l : pipelineLetters()) m[pipeName(1, l)] = [l](Canvas& c) { drawPipeLetter(c, 1, l); };
    // This fixed name gets the same drawing as the loop's motor entry for skin 1.
    m["rura_zasilanie_silnik.png"] = [](Canvas& c) { drawPumpMotor(c, 1); };

    for (const char* f : {"obramowanie_gora.png", "obramowanie_dol.png", "obramowanie_lewa.png", "obramowanie_prawa.png",
                          "obramowanie_lewy_rog.png", "obramowanie_prawy_gorny_rog.png", "obramowanie_lewy_dolny_rog.png",
                          "obramowanie_prawy_dolny_rog.png"}) {
        // The file name is all that tells drawFrameSegment() which segment is wanted, so a rename
        // here has to be matched there.
        const std::string name = f;
        m[name] = [name](Canvas& c) { drawFrameSegment(c, name); };
    }
    // Pictures that a routine of their own draws.
    const std::pair<const char*, void (*)(Canvas&)> single[] = {
        // level scene
        {"bar.png", drawBar},
        {"licznik.png", drawCounterPanel},
        {"licznik_wskazowka.png", drawTimeNeedle},
        {"linia_licznik.png", drawCounterLine},
        {"maska.png", drawDigitMask},
        {"pauza.png", drawPauseButton},
        // plates, buttons and arrows
        {"UI_tab_tarnvik.png", drawTitlePlate},
        {"tlo_koniec_gry.jpg", drawEndPlate},
        {"tabliczka_ikona_strzalka_2.png", drawPlateArrow},
        {"menu_poziom.png", drawBackButton},
        {"ikona_strzalka.png", drawChapterArrow},
        {"graj.png", drawPlayPlate},
        // stars and effects
        {"gwiazdki_duze_tyl.png", drawStarBack},
        {"woda_2.png", drawWater},
        {"reka.png", drawHand},
        {"strzalka.png", drawHintArrow},
        {"chmury_1.png", drawCloud},
        {"szlam_1.png", drawSludge},
        // backgrounds
        {"tlo2.jpg", drawSelectBackground},
        {"tlo3.jpg", drawParallaxBackground},
        {"scena1.png", drawScene},
        {"tlo_rury.png", drawPipesOverlay},
        {"tlo.png", drawSquareBackground},
        // menu art
        {"menu_rura.png", drawMenuPipe},
        {"menu_rura_j.png", drawMenuValve},
        {"drzwi.png", drawDoorEdge},
        {"drzwi_tyl.png", drawDoorPanel},
        {"img_rura.png", drawSpoutPipe},
        {"zbiornik.png", drawTank},
    };
    // These routines need nothing but the canvas, so the plain function pointer is stored without
    // a closure.
    for (const auto& [name, draw] : single) m[name] = draw;

    const std::pair<const char*, PanelKind> panels[] = {
        {"UI_przegrana_tlo.png", PanelKind::Failed},
        {"UI_wygrana_tlo.png", PanelKind::Complete},
        {"UI_pauza_tlo.png", PanelKind::Paused},
    };
    // The init capture copies kind into the closure; before C++20 a structured binding cannot be
    // captured by its plain name.
    for (const auto& [name, kind] : panels) m[name] = [kind = kind](Canvas& c) { drawPanel(c, kind); };
    m["UI_sklep_tlo.png"] = [](Canvas& c) { drawStoreCard(c, true); };
    m["UI_sklep_tlo_nie.png"] = [](Canvas& c) { drawStoreCard(c, false); };
    m["UI_sklep_przycisk.png"] = [](Canvas& c) { drawStoreButton(c, true); };
    m["UI_sklep_przycisk_wyl.png"] = [](Canvas& c) { drawStoreButton(c, false); };

    const std::pair<const char*, Glyph> roundIcons[] = {
        {"UI_ikona_menu.png", Glyph::Menu},
        {"UI_ikona_powtorz.png", Glyph::Retry},
        {"UI_ikona_dalej.png", Glyph::Next},
        {"UI_ikona_graj.png", Glyph::Play},
        {"UI_ikona_info.png", Glyph::Info},
        {"UI_ikona_sklep.png", Glyph::Store},
        {"UI_ikona_dzwiek_wl.png", Glyph::SoundOn},
        {"UI_ikona_dzwiek_wyl.png", Glyph::SoundOff},
    };
    for (const auto& [name, g] : roundIcons) m[name] = [g = g](Canvas& c) { drawRoundIcon(c, g); };
    const std::pair<const char*, Glyph> plateIcons[] = {
        {"ikona_menu.png", Glyph::Menu},
        {"ikona_restart.png", Glyph::Retry},
        {"ikona_graj.png", Glyph::Play},
        {"ikona_info.png", Glyph::Info},
    };
    // Menu, Retry, Play and Info are in both icon tables: the same glyph goes to two routines
    // under two file names.
    for (const auto& [name, g] : plateIcons) m[name] = [g = g](Canvas& c) { drawPlateIcon(c, g); };

    // The small stars run from 0 to 3 and the large ones from 1, so there are four small pictures
    // and three large, with no gwiazdki_duze_0.png.
    for (int n = 0; n <= 3; ++n) {
        m["gwiazdki_" + std::to_string(n) + ".png"] = [n](Canvas& c) { drawStars(c, n, false); };
        if (n > 0) m["gwiazdki_duze_" + std::to_string(n) + ".png"] = [n](Canvas& c) { drawStars(c, n, true); };
    }
    for (int n = 1; n <= 3; ++n) m["para_" + std::to_string(n) + ".png"] = [n](Canvas& c) { drawPuff(c, n); };
    for (int n = 1; n <= 3; ++n)
        m["tlo_gra_" + std::to_string(n) + ".jpg"] = [n](Canvas& c) { drawLevelBackground(c, n); };
    return m;
}

}  // namespace

// The map is built on the first call, and the language makes that safe across threads. The
// reference stays valid until the program ends.
const std::map<std::string, DrawFn>& pictureRegistry() {
    static const std::map<std::string, DrawFn> m = build();
    return m;
}

}  // namespace assetgen
