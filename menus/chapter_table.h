#pragma once
// The chapter table: what differs between the eight level-select screens. Fixed at build time.
#include <string>

namespace tarnvik {

inline constexpr int kChapters = 8;
inline constexpr int kJunctions = 15;

enum class ArrowEvent { Tap, Touch, Never };

struct StarBounds {
    int two;    // A: fewer moves than this earn two stars
    int three;  // B: this many moves or fewer earn three
};

struct Chapter {
    int number;  // 1 to 8
    std::string scene() const { return "menu_wybierz_poziom_" + std::to_string(number); }
    std::string title() const { return "CHAPTER " + std::to_string(number); }
    int level(int junction) const { return 15 * (number - 1) + junction; }
    // The scene junction k opens: chapter 1's first junction opens the tutorial.
    std::string junctionScene(int junction) const;
    bool hasBackArrow() const { return number > 1; }
    ArrowEvent forwardEvent() const;
    int forwardLevel() const { return 15 * number; }  // its completion flag lights the forward arrow
    double scrollWidth() const { return number >= 7 ? 800 : 600; }
    // The screens' own star bounds for junction k (1 to 15).
    StarBounds bounds(int junction) const;
    // Developer printouts some chapters make while they are built.
    bool logsBeforeWalk() const { return number == 2; }
    bool printsBorderIndices() const { return number == 3 || number == 4; }
};

Chapter chapter(int number);

}  // namespace tarnvik
