/*
 * Lays out the pipeline picture shared by the chapters: fixed tables give the pieces and the route
 * between junctions, and buildPicture turns them into images, star pictures and level labels. It
 * starts with the first label alone showing; the level-select screen then walks the won junctions,
 * using walkStep to swap in wet images and the label functions to mark progress. Pieces are
 * addressed by number and junctions, heads, stars and labels by 1 to 15, so the two tables and the
 * Picture arrays must agree on those numbers.
 */
#include "menus/level_select_picture.h"

#include "menus/menu_frame.h"

namespace tarnvik {

namespace {

const eng::Color kLabelGrey{0.2f, 0.2f, 0.2f, 1};

}  // namespace

// Each row gives number, image letter, column, row, rotation, junction and head, with 0 in the
// last two for a piece that is neither. Rows follow the run of the pipe, but the number decides
// drawing order and is the index used by walkStep, so renumbering a piece means changing both
// tables.
const std::vector<PicturePiece>& picturePieces() {
    static const std::vector<PicturePiece> v{
        {73, "i_w", -3, -3, 90, 0, 0},  {22, "i_w", -3, -2, 270, 0, 0}, {21, "i_w", -3, -1, 270, 0, 0},
        {20, "e_w", -3, 0, 270, 0, 0},
        {0, "b", -2, -1, 0, 0, 1},      {14, "c", -2, 0, 0, 1, 0},      {6, "i", -1, 0, 0, 0, 0},
        {1, "b", 0, -1, 0, 0, 2},       {7, "x", 0, 0, 0, 2, 0},        {8, "i", 1, 0, 0, 0, 0},
        {2, "b", 2, -1, 0, 0, 3},       {13, "x", 2, 0, 0, 3, 0},
        {9, "e", 3, 0, 90, 0, 0},       {10, "g", 3, 1, 90, 0, 0},      {11, "a", 4, 1, 90, 0, 0},
        {12, "e", 3, 2, 180, 0, 0},
        {3, "b", 2, 1, 0, 0, 4},        {15, "x", 2, 2, 0, 4, 0},       {16, "i", 1, 2, 0, 0, 0},
        {4, "b", 0, 1, 0, 0, 5},        {17, "x", 0, 2, 0, 5, 0},       {18, "i", -1, 2, 0, 0, 0},
        {5, "b", -2, 1, 0, 0, 6},       {19, "x", -2, 2, 0, 6, 0},
        {23, "e", -3, 2, 0, 0, 0},      {24, "g", -3, 3, 270, 0, 0},    {25, "a", -4, 3, 270, 0, 0},
        {29, "e", -3, 4, 270, 0, 0},
        {26, "b", -2, 3, 0, 0, 7},      {30, "x", -2, 4, 0, 7, 0},      {31, "i", -1, 4, 0, 0, 0},
        {27, "b", 0, 3, 0, 0, 8},       {32, "x", 0, 4, 0, 8, 0},       {33, "i", 1, 4, 0, 0, 0},
        {28, "b", 2, 3, 0, 0, 9},       {34, "x", 2, 4, 0, 9, 0},
        {35, "e", 3, 4, 90, 0, 0},      {36, "g", 3, 5, 90, 0, 0},      {37, "a", 4, 5, 90, 0, 0},
        {41, "e", 3, 6, 180, 0, 0},
        {38, "b", 2, 5, 0, 0, 10},      {42, "x", 2, 6, 0, 10, 0},      {43, "i", 1, 6, 0, 0, 0},
        {39, "b", 0, 5, 0, 0, 11},      {44, "x", 0, 6, 0, 11, 0},      {45, "i", -1, 6, 0, 0, 0},
        {40, "b", -2, 5, 0, 0, 12},     {46, "x", -2, 6, 0, 12, 0},
        {47, "e", -3, 6, 0, 0, 0},      {51, "g", -3, 7, 270, 0, 0},    {52, "a", -4, 7, 270, 0, 0},
        {53, "e", -3, 8, 270, 0, 0},
        {48, "b", -2, 7, 0, 0, 13},     {54, "x", -2, 8, 0, 13, 0},     {55, "i", -1, 8, 0, 0, 0},
        {49, "b", 0, 7, 0, 0, 14},      {56, "x", 0, 8, 0, 14, 0},      {57, "i", 1, 8, 0, 0, 0},
        {50, "b", 2, 7, 0, 0, 15},      {58, "x", 2, 8, 0, 15, 0},
        {59, "e", 3, 8, 90, 0, 0},      {60, "d", 3, 9, 0, 0, 0},       {61, "g", 4, 9, 0, 0, 0},
        {62, "a", 4, 8, 0, 0, 0},       {72, "f", 5, 9, 90, 0, 0},      {63, "i", 2, 9, 0, 0, 0},
        {64, "i", 1, 9, 0, 0, 0},       {65, "i", 0, 9, 0, 0, 0},       {71, "f", 0, 9, 90, 0, 0},
        {66, "i", -1, 9, 0, 0, 0},      {67, "i", -2, 9, 0, 0, 0},      {68, "i", -3, 9, 0, 0, 0},
        {69, "i", -4, 9, 0, 0, 0},      {70, "f", -5, 9, 270, 0, 0},
    };
    return v;
}

// Gives the junction's own piece, the pieces to fill after it and the next junction's piece. Step
// 3, for example, fills piece 13, then 9, 10 and 12 round the right-hand bend, and leads to piece
// 15, which is junction 4. The last step has no next, so its -1 must not be used as an index;
// showProgress tests k < kJunctions first.
const WalkStep& walkStep(int junction) {
    static const std::array<WalkStep, kJunctions> steps{{
        {14, {{6, "i_w"}}, 7},
        {7, {{8, "i_w"}}, 13},
        {13, {{9, "e_w"}, {10, "g_w"}, {12, "e_w"}}, 15},
        {15, {{16, "i_w"}}, 17},
        {17, {{18, "i_w"}}, 19},
        {19, {{23, "e_w"}, {24, "g_w"}, {29, "e_w"}}, 30},
        {30, {{31, "i_w"}}, 32},
        {32, {{33, "i_w"}}, 34},
        {34, {{35, "e_w"}, {36, "g_w"}, {41, "e_w"}}, 42},
        {42, {{43, "i_w"}}, 44},
        {44, {{45, "i_w"}}, 46},
        {46, {{47, "e_w"}, {51, "g_w"}, {53, "e_w"}}, 54},
        {54, {{55, "i_w"}}, 56},
        {56, {{57, "i_w"}}, 58},
        // The left end of the bottom pipe takes the straight's wet image, keeping its rotation.
        {58,
         {{59, "e_w"}, {60, "d_w"}, {61, "g_w"}, {63, "i_w"}, {64, "i_w"}, {65, "i_w"}, {66, "i_w"}, {67, "i_w"},
          {68, "i_w"}, {69, "i_w"}, {70, "i_w"}, {71, "f_w"}},
         -1},
    }};
    // Junctions count from 1, so 0 or anything above 15 would read outside the array.
    return steps[junction - 1];
}

std::string pipeImage(const std::string& letter) { return "zasoby/rura_1_" + letter + ".png"; }

Picture buildPicture(const Chapter& c) {
    using menu::cx;
    using menu::cy;
    Picture p;
    p.group = std::make_shared<eng::Group>();
    p.group->name = "level_picture";
    // Cells are 80 units apart and row 0 lies 40 above the centre: column -2, row 0 falls at cx()
    // - 160, cy() - 40.
    auto at = [](int col, int row) { return eng::Point{cx() + 80.0 * col, cy() - 40 + 80.0 * row}; };

    // Made in drawing order, so that a later piece lies over an earlier one.
    std::array<const PicturePiece*, kPictureCount> byNumber{};
    // Sorts the pieces by number. The numbers must be unique and leave no gap, since an unfilled
    // slot stays null and the next loop dereferences each one. The pointers stay valid because the
    // static table does not change.
    for (auto& piece : picturePieces()) byNumber[piece.number] = &piece;
    for (auto* piece : byNumber) {
        auto pos = at(piece->col, piece->row);
        auto img = eng::newImage(*p.group, pipeImage(piece->letter), 80, 80, pos.x, pos.y);
        img->rotation = piece->rotation;
        img->name = "piece_" + std::to_string(piece->number);
        p.pieces[piece->number] = img;
        if (piece->junction) {
            img->name = "junction_" + std::to_string(piece->junction);
            p.junctions[piece->junction] = img;
        }
        if (piece->head) {
            img->name = "junction_head_" + std::to_string(piece->head);
            p.heads[piece->head] = img;
        }
    }
    // The tap handler in LevelSelect reads this field back to print the junction's number.
    for (int k = 1; k <= kJunctions; ++k) p.junctions[k]->fields["id"] = k;

    // The stars are made after the pieces, so no pipe covers them; each sits 15 units above the
    // centre of its junction's head.
    for (int k = 1; k <= kJunctions; ++k) {
        auto& head = *p.heads[k];
        auto star = eng::newImage(*p.group, "zasoby/gwiazdki_0.png", 100, 70, head.x, head.y - 15);
        star->name = "stars_" + std::to_string(k);
        p.stars[k] = star;
    }

    for (int k = 1; k <= kJunctions; ++k) {
        auto& j = *p.junctions[k];
        std::string number = std::to_string(c.level(k));
        // Made before the dark copy and 1 unit lower, so that it shows as a thin edge beneath it.
        auto pale = eng::newText(*p.group, number, j.x, j.y + 1, menu::kFont, 30);
        pale->name = "label_pale_" + std::to_string(k);
        auto dark = eng::newText(*p.group, number, j.x, j.y, menu::kFont, 30);
        dark->color = kLabelGrey;
        dark->name = "label_" + std::to_string(k);
        // Labels begin invisible and are revealed by showLabel as junctions open.
        pale->alpha = dark->alpha = 0;
        p.labelPale[k] = pale;
        p.labelDark[k] = dark;
    }
    // Junction 1 is open whatever the save holds, so its label does not wait for a win.
    showLabel(p, 1);
    return p;
}

void neutralisePieces(Picture& p) {
    for (auto& piece : p.pieces) {
        piece->setExposureEffect(0);
        piece->alpha = 1;
    }
}

// Sets fixed values, so calling it again for the same junction changes nothing.
void showLabel(Picture& p, int junction) {
    p.labelDark[junction]->alpha = 1;
    p.labelPale[junction]->alpha = 0.5;
}

// Moves the pale copy from 1 below the dark one to 1 above and 1 to the left (y + 1 - 2 = y - 1).
// The shift is relative, so a second call on the same picture would move it further; call it once
// for each won junction.
void embossLabel(Picture& p, int junction) {
    p.labelPale[junction]->x -= 1;
    p.labelPale[junction]->y -= 2;
}

}  // namespace tarnvik
