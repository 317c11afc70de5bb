#include "engine/media/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>

namespace eng {

namespace {

std::string lookUp(bool bold, bool italic) {
    if (!FcInit()) return {};
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    if (!pattern) return {};
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string path;
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        path = reinterpret_cast<const char*>(file);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) path.clear();
        // fontconfig falls back to the upright face when no slanted one exists.
        int slant = FC_SLANT_ROMAN;
        if (italic && (FcPatternGetInteger(match, FC_SLANT, 0, &slant) != FcResultMatch || slant == FC_SLANT_ROMAN))
            path.clear();
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return path;
}

}  // namespace

std::string systemFontPath(bool bold) { return systemFontPath(bold, false); }

std::string systemFontPath(bool bold, bool italic) {
    // One lookup per face for the life of the process; magic statics make this safe to race.
    static const std::string faces[4] = {lookUp(false, false), lookUp(true, false), lookUp(false, true),
                                         lookUp(true, true)};
    return faces[(italic ? 2 : 0) + (bold ? 1 : 0)];
}

}  // namespace eng
