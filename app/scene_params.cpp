/*
 * A non-object, a missing key or a mistyped value yields an empty name or level 0.
 */
#include "app/scene_params.h"

namespace tarnvik {

std::string paramLevelScene(const eng::Params& p) {
    if (!p.is_object()) return "";
    auto it = p.find("poziom");
    return it != p.end() && it->is_string() ? it->get<std::string>() : "";
}

int paramLevelNumber(const eng::Params& p) {
    if (!p.is_object()) return 0;
    auto it = p.find("ops_obecny_poziom");
    if (it == p.end() || !it->is_number_integer()) return 0;
    auto n = it->get<long long>();
    // Checked before narrowing to int: 100000 passes, 100001 and -1 become 0.
    return n >= 0 && n <= 100000 ? static_cast<int>(n) : 0;
}

}  // namespace tarnvik
