#pragma once
// Chapters of fifteen levels and the scene names built from level numbers.
#include <string>

namespace tarnvik {

inline constexpr int kLevelsPerChapter = 15;

// The chapter of level n: ceil(n / 15) for levels 1 to 120, chapter 1 for the tutorial (0).
inline int chapterOf(int level) { return level <= 0 ? 1 : (level + kLevelsPerChapter - 1) / kLevelsPerChapter; }
inline std::string levelSceneName(int level) { return "gra_" + std::to_string(level); }
inline std::string chapterSceneName(int chapter) { return "menu_wybierz_poziom_" + std::to_string(chapter); }

}  // namespace tarnvik
