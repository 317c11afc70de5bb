#include "registry.h"

#include "manifest.h"
#include "pictures.h"

namespace assetgen {

namespace {

std::map<std::string, DrawFn> build() {
    std::map<std::string, DrawFn> m;
    for (int skin = 1; skin <= kSkinCount; ++skin) {
        for (const auto& l : tileLetters()) m[pipeName(skin, l)] = [skin, l](Canvas& c) { drawPipeLetter(c, skin, l); };
        for (const auto& l : networkLetters())
            m[pipeName(skin, l)] = [skin, l](Canvas& c) { drawNetworkPicture(c, skin, l); };
        m[pipeName(skin, "zasilanie_silnik")] = [skin](Canvas& c) { drawPumpMotor(c, skin); };
    }
    for (const auto& l : pipelineLetters()) m[pipeName(1, l)] = [l](Canvas& c) { drawPipeLetter(c, 1, l); };
    m["rura_zasilanie_silnik.png"] = [](Canvas& c) { drawPumpMotor(c, 1); };

    for (const char* f : {"obramowanie_gora.png", "obramowanie_dol.png", "obramowanie_lewa.png", "obramowanie_prawa.png",
                          "obramowanie_lewy_rog.png", "obramowanie_prawy_gorny_rog.png", "obramowanie_lewy_dolny_rog.png",
                          "obramowanie_prawy_dolny_rog.png"}) {
        const std::string name = f;
        m[name] = [name](Canvas& c) { drawFrameSegment(c, name); };
    }
    m["bar.png"] = drawBar;
    m["licznik.png"] = drawCounterPanel;
    m["licznik_wskazowka.png"] = drawTimeNeedle;
    m["linia_licznik.png"] = drawCounterLine;
    m["maska.png"] = drawDigitMask;
    m["pauza.png"] = drawPauseButton;

    m["UI_przegrana_tlo.png"] = [](Canvas& c) { drawPanel(c, PanelKind::Failed); };
    m["UI_wygrana_tlo.png"] = [](Canvas& c) { drawPanel(c, PanelKind::Complete); };
    m["UI_pauza_tlo.png"] = [](Canvas& c) { drawPanel(c, PanelKind::Paused); };
    m["UI_sklep_tlo.png"] = [](Canvas& c) { drawStoreCard(c, true); };
    m["UI_sklep_tlo_nie.png"] = [](Canvas& c) { drawStoreCard(c, false); };
    m["UI_sklep_przycisk.png"] = [](Canvas& c) { drawStoreButton(c, true); };
    m["UI_sklep_przycisk_wyl.png"] = [](Canvas& c) { drawStoreButton(c, false); };
    m["UI_tab_tarnvik.png"] = drawTitlePlate;
    m["tlo_koniec_gry.jpg"] = drawEndPlate;

    m["UI_ikona_menu.png"] = [](Canvas& c) { drawRoundIcon(c, Glyph::Menu); };
    m["UI_ikona_powtorz.png"] = [](Canvas& c) { drawRoundIcon(c, Glyph::Retry); };
    m["UI_ikona_dalej.png"] = [](Canvas& c) { drawRoundIcon(c, Glyph::Next); };
    m["UI_ikona_graj.png"] = [](Canvas& c) { drawRoundIcon(c, Glyph::Play); };
    m["UI_ikona_info.png"] = [](Canvas& c) { drawRoundIcon(c, Glyph::Info); };
    m["UI_ikona_sklep.png"] = [](Canvas& c) { drawRoundIcon(c, Glyph::Store); };
    m["UI_ikona_dzwiek_wl.png"] = [](Canvas& c) { drawRoundIcon(c, Glyph::SoundOn); };
    m["UI_ikona_dzwiek_wyl.png"] = [](Canvas& c) { drawRoundIcon(c, Glyph::SoundOff); };
    m["ikona_menu.png"] = [](Canvas& c) { drawPlateIcon(c, Glyph::Menu); };
    m["ikona_restart.png"] = [](Canvas& c) { drawPlateIcon(c, Glyph::Retry); };
    m["ikona_graj.png"] = [](Canvas& c) { drawPlateIcon(c, Glyph::Play); };
    m["ikona_info.png"] = [](Canvas& c) { drawPlateIcon(c, Glyph::Info); };
    m["tabliczka_ikona_strzalka_2.png"] = drawPlateArrow;
    m["menu_poziom.png"] = drawBackButton;
    m["ikona_strzalka.png"] = drawChapterArrow;
    m["graj.png"] = drawPlayPlate;

    for (int n = 0; n <= 3; ++n) {
        m["gwiazdki_" + std::to_string(n) + ".png"] = [n](Canvas& c) { drawStars(c, n, false); };
        if (n > 0) m["gwiazdki_duze_" + std::to_string(n) + ".png"] = [n](Canvas& c) { drawStars(c, n, true); };
    }
    m["gwiazdki_duze_tyl.png"] = drawStarBack;
    m["woda_2.png"] = drawWater;
    for (int n = 1; n <= 3; ++n) m["para_" + std::to_string(n) + ".png"] = [n](Canvas& c) { drawPuff(c, n); };
    m["reka.png"] = drawHand;
    m["strzalka.png"] = drawHintArrow;
    m["chmury_1.png"] = drawCloud;
    m["szlam_1.png"] = drawSludge;

    for (int n = 1; n <= 3; ++n)
        m["tlo_gra_" + std::to_string(n) + ".jpg"] = [n](Canvas& c) { drawLevelBackground(c, n); };
    m["tlo2.jpg"] = drawSelectBackground;
    m["tlo3.jpg"] = drawParallaxBackground;
    m["scena1.png"] = drawScene;
    m["tlo_rury.png"] = drawPipesOverlay;
    m["tlo.png"] = drawSquareBackground;

    m["menu_rura.png"] = drawMenuPipe;
    m["menu_rura_j.png"] = drawMenuValve;
    m["drzwi.png"] = drawDoorEdge;
    m["drzwi_tyl.png"] = drawDoorPanel;
    m["img_rura.png"] = drawSpoutPipe;
    m["zbiornik.png"] = drawTank;
    return m;
}

}  // namespace

const std::map<std::string, DrawFn>& pictureRegistry() {
    static const std::map<std::string, DrawFn> m = build();
    return m;
}

}  // namespace assetgen
