#pragma once
// Drawing routines of every picture, grouped by the file that holds them.
#include <string>

#include "canvas.h"

namespace assetgen {

// pipe_letters.cpp: tile letters and the level-select pipeline pictures.
void drawPipeLetter(Canvas& c, int skin, const std::string& letter);
// network_pictures.cpp
void drawNetworkPicture(Canvas& c, int skin, const std::string& letter);
void drawPumpMotor(Canvas& c, int skin);

// board_chrome.cpp: frame segments, bar, counter panel, needle, separator, mask.
void drawFrameSegment(Canvas& c, const std::string& name);
void drawBar(Canvas& c);
void drawCounterPanel(Canvas& c);
void drawTimeNeedle(Canvas& c);
void drawCounterLine(Canvas& c);
void drawDigitMask(Canvas& c);

// The window that maska.png leaves white, in base units of its 40 x 40 picture.
struct MaskWindow {
    double x, y, w, h;
};
inline constexpr MaskWindow kMaskWindow{5, 2, 30, 36};

// panels.cpp: panel plates, store cards and buttons, title plate.
enum class PanelKind { Failed, Complete, Paused };
void drawPanel(Canvas& c, PanelKind kind);
void drawStoreCard(Canvas& c, bool selected);
void drawStoreButton(Canvas& c, bool selected);
void drawTitlePlate(Canvas& c);
void drawEndPlate(Canvas& c);  // tlo_koniec_gry.jpg

// icons.cpp: round icons, arrows and small buttons (the pause button among them).
enum class Glyph { Menu, Retry, Next, Play, Info, Store, SoundOn, SoundOff };
void drawRoundIcon(Canvas& c, Glyph g);
void drawPlateIcon(Canvas& c, Glyph g);  // the older square look of the prototypes
void drawBackButton(Canvas& c);
void drawPauseButton(Canvas& c);
void drawChapterArrow(Canvas& c);
void drawPlateArrow(Canvas& c);
void drawPlayPlate(Canvas& c);

// stars_effects.cpp
void drawStars(Canvas& c, int lit, bool large);
void drawStarBack(Canvas& c);
void drawWater(Canvas& c);
void drawPuff(Canvas& c, int n);
void drawHand(Canvas& c);
void drawHintArrow(Canvas& c);
void drawCloud(Canvas& c);
void drawSludge(Canvas& c);

// backgrounds.cpp
void drawLevelBackground(Canvas& c, int n);
void drawSelectBackground(Canvas& c);    // tlo2.jpg
void drawParallaxBackground(Canvas& c);  // tlo3.jpg
void drawScene(Canvas& c);               // scena1.png
void drawPipesOverlay(Canvas& c);        // tlo_rury.png
void drawSquareBackground(Canvas& c);    // tlo.png

// menu_art.cpp: start-screen pipe and valve, prototype doors, spout and tank.
void drawMenuPipe(Canvas& c);
void drawMenuValve(Canvas& c);
void drawDoorEdge(Canvas& c);
void drawDoorPanel(Canvas& c);
void drawSpoutPipe(Canvas& c);
void drawTank(Canvas& c);

}  // namespace assetgen
