#pragma once
// Every file the asset generator writes under zasoby/, with its base size.
// Header-only so that the generator and its tests read the same list.
#include <string>
#include <vector>

namespace assetgen {

struct ImageEntry {
    std::string name;  // file name under zasoby/, extension included
    int w = 0;         // base size in pixels, equal to the size shown in content units
    int h = 0;
    int maxScale = 4;  // largest "@Nx" variant written: 1, 2 or 4
};

struct SoundEntry {
    std::string name;
    bool loop = false;  // played looping without end, so its ends must meet seamlessly
};

inline constexpr int kSkinCount = 3;
inline constexpr int kTile = 80;

// Tile pictures that a board uses; every skin has each of them.
inline const std::vector<std::string>& tileLetters() {
    static const std::vector<std::string> v{"i", "l", "m", "n", "e", "r", "d", "g", "h", "p", "a", "o"};
    return v;
}

// 80 x 80 pictures of the pipe network beside the board; every skin has each of them.
inline const std::vector<std::string>& networkLetters() {
    static const std::vector<std::string> v{"j",     "k",     "b2",    "a_wskazowka", "bum_1",
                                            "bum_2", "bum_3", "bum_4", "bum_5",       "bum_6"};
    return v;
}

// Pictures that only the level-select pipeline uses; it always draws skin 1.
inline const std::vector<std::string>& pipelineLetters() {
    static const std::vector<std::string> v{"b", "x", "c", "c_w", "f", "f_w", "i_w", "e_w", "g_w", "d_w"};
    return v;
}

inline std::string pipeName(int skin, const std::string& letter) {
    return "rura_" + std::to_string(skin) + "_" + letter + ".png";
}

// "tlo.png" with scale 2 gives "tlo@2x.png"; scale 1 gives the name itself.
inline std::string variantName(const std::string& name, int scale) {
    if (scale == 1) return name;
    const auto dot = name.rfind('.');
    return name.substr(0, dot) + "@" + std::to_string(scale) + "x" + name.substr(dot);
}

inline std::vector<ImageEntry> imageList() {
    std::vector<ImageEntry> v;
    for (int skin = 1; skin <= kSkinCount; ++skin) {
        for (const auto& l : tileLetters()) v.push_back({pipeName(skin, l), kTile, kTile});
        for (const auto& l : networkLetters()) v.push_back({pipeName(skin, l), kTile, kTile});
        v.push_back({pipeName(skin, "zasilanie_silnik"), 160, 160});
    }
    for (const auto& l : pipelineLetters()) v.push_back({pipeName(1, l), kTile, kTile});
    v.push_back({"rura_zasilanie_silnik.png", 160, 160});

    const std::vector<ImageEntry> rest{
        // level scene
        {"obramowanie_gora.png", 80, 80},
        {"obramowanie_dol.png", 80, 80},
        {"obramowanie_lewa.png", 80, 80},
        {"obramowanie_prawa.png", 80, 80},
        {"obramowanie_lewy_rog.png", 80, 80},
        {"obramowanie_prawy_gorny_rog.png", 80, 80},
        {"obramowanie_lewy_dolny_rog.png", 80, 80},
        {"obramowanie_prawy_dolny_rog.png", 80, 80},
        {"bar.png", 640, 50},
        {"licznik.png", 200, 50},
        {"licznik_wskazowka.png", 35, 35},
        {"linia_licznik.png", 30, 2},
        {"maska.png", 40, 40},
        {"pauza.png", 50, 50},
        {"UI_przegrana_tlo.png", 600, 400},
        {"UI_wygrana_tlo.png", 600, 400},
        {"UI_pauza_tlo.png", 600, 400},
        {"UI_ikona_menu.png", 100, 100},
        {"UI_ikona_powtorz.png", 100, 100},
        {"UI_ikona_dalej.png", 100, 100},
        {"UI_ikona_graj.png", 100, 100},
        {"gwiazdki_duze_1.png", 100, 70},
        {"gwiazdki_duze_2.png", 100, 70},
        {"gwiazdki_duze_3.png", 100, 70},
        {"gwiazdki_duze_tyl.png", 100, 70},
        {"woda_2.png", 640, 360},
        {"para_1.png", 50, 50},
        {"para_2.png", 50, 50},
        {"para_3.png", 50, 50},
        {"reka.png", 80, 80},
        {"strzalka.png", 80, 80},
        {"tlo_gra_1.jpg", 640, 512},
        {"tlo_gra_2.jpg", 640, 512},
        {"tlo_gra_3.jpg", 640, 512},
        // menus
        {"scena1.png", 640, 512},
        {"tlo_rury.png", 640, 360},
        {"tlo2.jpg", 640, 512},
        {"UI_tab_tarnvik.png", 350, 120},
        {"menu_rura.png", 400, 365},
        {"menu_rura_j.png", 120, 120},
        {"menu_poziom.png", 50, 50},
        {"ikona_strzalka.png", 80, 80},
        {"UI_ikona_info.png", 60, 60},
        {"UI_ikona_sklep.png", 60, 60},
        {"UI_ikona_dzwiek_wl.png", 60, 60},
        {"UI_ikona_dzwiek_wyl.png", 60, 60},
        {"gwiazdki_0.png", 100, 70},
        {"gwiazdki_1.png", 100, 70},
        {"gwiazdki_2.png", 100, 70},
        {"gwiazdki_3.png", 100, 70},
        {"UI_sklep_tlo.png", 220, 280},
        {"UI_sklep_tlo_nie.png", 220, 280},
        {"UI_sklep_przycisk.png", 200, 50},
        {"UI_sklep_przycisk_wyl.png", 200, 50},
        // scenes that nothing enters
        {"tlo.png", 360, 360},
        {"graj.png", 250, 125},
        {"drzwi.png", 130, 240},
        {"drzwi_tyl.png", 240, 240},
        {"ikona_info.png", 60, 60},
        {"chmury_1.png", 100, 20},
        {"szlam_1.png", 40, 50},
        {"img_rura.png", 350, 65},
        {"zbiornik.png", 160, 160},
        {"tlo3.jpg", 840, 560},
        {"tlo_koniec_gry.jpg", 400, 240},
        {"ikona_menu.png", 100, 100},
        {"ikona_restart.png", 100, 100},
        {"ikona_graj.png", 100, 100},
        {"tabliczka_ikona_strzalka_2.png", 80, 80},
    };
    v.insert(v.end(), rest.begin(), rest.end());
    return v;
}

inline std::vector<SoundEntry> soundList() {
    return {
        {"szum.wav", true},
        {"dzwiek_przycisk_1.wav", false},
        {"dzwiek_przycisk_2.wav", false},
        {"dzwiek_przycisk_rura_dotyk.wav", false},
        {"dzwiek_zawor_2.wav", false},
        {"para.wav", false},
        {"obrot_rura.wav", false},
        {"dzwiek_bum.wav", false},
        {"dzwiek_wyciek_petla.wav", true},
        {"dzwiek_poziom_ukonczony.wav", false},
    };
}

}  // namespace assetgen
