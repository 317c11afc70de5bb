#pragma once
// Entry points for hostile inputs: each takes the bytes of one file, runs them through the game's
// own code the way the game meets such a file, and checks what came out. The libFuzzer targets
// and the corpus replay test call the same functions.
#include <string>
#include <string_view>
#include <vector>

namespace tarnvik::fuzz {

// What the input broke, or "" when the code under test held.
using Entry = std::string (*)(std::string_view input);

struct Target {
    const char* name;
    Entry run;
};

// save_merge, settings_decision, layout_loader, document_view, script_parser, picture_header,
// jpeg_rows, png_rows, wave_header, font_directory, scene_list.
const std::vector<Target>& targets();
const Target* findTarget(std::string_view name);

}  // namespace tarnvik::fuzz
