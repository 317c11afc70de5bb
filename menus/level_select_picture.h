#pragma once
// The level-select pipeline picture: 74 pieces on an 80-unit grid, fifteen junctions in a
// serpentine of five rows of three, a junction head above each, the inlet at the top left and
// the outlet pipe along the bottom. Always drawn in pipe skin 1.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/display.h"
#include "menus/chapter_table.h"

namespace tarnvik {

inline constexpr int kPictureCount = 74;

struct PicturePiece {
    int number;          // 0 to 73: drawing order
    const char* letter;  // of "zasoby/rura_1_<letter>.png"
    int col, row, rotation;
    int junction;        // 1 to 15 for a junction, else 0
    int head;            // 1 to 15 for a junction head, else 0
};

// In pipeline order (the order of the walk's rows), not drawing order.
const std::vector<PicturePiece>& picturePieces();

// What the walk does for junction k: its piece, the pieces of the link after it with their
// water-filled letters, and the next junction's piece (-1 after junction 15).
struct LinkFill {
    int piece;
    const char* wetLetter;
};
struct WalkStep {
    int junctionPiece;
    std::vector<LinkFill> fills;
    int nextJunctionPiece;
};
const WalkStep& walkStep(int junction);

std::string pipeImage(const std::string& letter);

// Everything the build makes of the picture, by piece number and junction number.
struct Picture {
    std::shared_ptr<eng::Group> group;
    std::array<std::shared_ptr<eng::Image>, kPictureCount> pieces;
    std::array<std::shared_ptr<eng::Image>, kJunctions + 1> junctions, heads, stars;
    std::array<std::shared_ptr<eng::Text>, kJunctions + 1> labelPale, labelDark;
};

// The pieces, junction ids, star images and number labels in their state as built: junction 1
// open with its label shown, the rest locked with hidden labels, all pipes dry but the inlet.
Picture buildPicture(const Chapter& c);
// Neutral exposure effect and full alpha on all 74 pieces.
void neutralisePieces(Picture& p);

// Number label looks.
void showLabel(Picture& p, int junction);
void embossLabel(Picture& p, int junction);

}  // namespace tarnvik
