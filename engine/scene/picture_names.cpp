/*
 * Gathers picture file names from an object tree, and swaps a fresh save's picks in such a list
 * for the current ones. Each output vector is paired with a set that drops repeats, so the vector
 * keeps the order of first meeting. Both functions finish by taking shown files out of hidden.
 */
#include "engine/scene/picture_names.h"

#include <algorithm>
#include <set>

namespace eng {

namespace {

struct Collector {
    std::set<std::string> seenShown, seenHidden;
    ScenePictureNames out;

    // A hidden group is still walked, its pictures counting as hidden; a removed object is skipped
    // with all below it.
    void walk(const Object& o, bool shown) {
        if (o.removed()) return;
        shown = shown && o.isVisible && o.alpha > 0.0005;
        if (o.kind() == Kind::Image) {
            const std::string& f = static_cast<const Image&>(o).file();
            if (shown && seenShown.insert(f).second) out.shown.push_back(f);
            if (!shown && seenHidden.insert(f).second) out.hidden.push_back(f);
        }
        if (o.kind() == Kind::Group || o.kind() == Kind::ScrollView)
            for (auto& ch : static_cast<const Group&>(o).children()) walk(*ch, shown);
    }
};

}  // namespace

ScenePictureNames namedPictures(const Group& view) {
    Collector c;
    for (auto& ch : view.children()) c.walk(*ch, true);
    // A file shown somewhere is shown, though another object names it hidden.
    std::erase_if(c.out.hidden, [&](const std::string& f) { return c.seenShown.count(f) != 0; });
    // A member is not moved implicitly on return; without std::move the lists would be copied.
    return std::move(c.out);
}

ScenePictureNames withPicks(const ScenePictureNames& listed, const ScenePictureNames& fresh, const ScenePictureNames& now) {
    std::set<std::string> picked;
    for (const auto* files : {&fresh.shown, &fresh.hidden}) picked.insert(files->begin(), files->end());
    ScenePictureNames out;
    std::set<std::string> shown, hidden;
    // Picks filter only listed names: listed a, b with fresh a and now c, a gives b, c, a.
    auto keep = [&](const std::vector<std::string>& from, std::vector<std::string>& into, std::set<std::string>& seen, bool fromList) {
        for (const std::string& f : from)
            if (!(fromList && picked.count(f)) && seen.insert(f).second) into.push_back(f);
    };
    keep(listed.shown, out.shown, shown, true);
    keep(now.shown, out.shown, shown, false);
    keep(listed.hidden, out.hidden, hidden, true);
    keep(now.hidden, out.hidden, hidden, false);
    std::erase_if(out.hidden, [&](const std::string& f) { return shown.count(f) != 0; });
    return out;
}

}  // namespace eng
