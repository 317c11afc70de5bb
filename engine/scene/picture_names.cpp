#include "engine/scene/picture_names.h"

#include <set>

namespace eng {

namespace {

struct Collector {
    std::set<std::string> seenShown, seenHidden;
    ScenePictureNames out;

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
    return std::move(c.out);
}

void addPictureNames(ScenePictureNames& into, const ScenePictureNames& more) {
    std::set<std::string> shown(into.shown.begin(), into.shown.end());
    for (const std::string& f : more.shown)
        if (shown.insert(f).second) into.shown.push_back(f);
    std::erase_if(into.hidden, [&](const std::string& f) { return shown.count(f) != 0; });
    std::set<std::string> hidden(into.hidden.begin(), into.hidden.end());
    for (const std::string& f : more.hidden)
        if (!shown.count(f) && hidden.insert(f).second) into.hidden.push_back(f);
}

}  // namespace eng
