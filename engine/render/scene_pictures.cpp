#include "engine/render/scene_pictures.h"

#include <algorithm>
#include <set>

#include "engine/render/renderer.h"

namespace eng {

namespace {

void collectFiles(const Object& o, std::set<std::string>& out) {
    if (o.removed()) return;
    if (o.kind() == Kind::Image) out.insert(static_cast<const Image&>(o).file());
    if (o.kind() == Kind::Group || o.kind() == Kind::ScrollView)
        for (auto& ch : static_cast<const Group&>(o).children()) collectFiles(*ch, out);
}

}  // namespace

void ScenePictures::leaving(const std::string& name, Group& view) {
    // Hidden ones too: a panel that opens later is part of the scene.
    std::set<std::string> files;
    collectFiles(view, files);
    named_[name].assign(files.begin(), files.end());
}

void ScenePictures::expect(const std::vector<std::string>& scenes) {
    if (scenes == expected_) return;
    expected_ = scenes;
    std::erase_if(held_, [&](auto& kv) { return std::find(scenes.begin(), scenes.end(), kv.first) == scenes.end(); });
    for (const std::string& s : scenes) {
        auto known = named_.find(s);
        if (known == named_.end() || held_.count(s)) continue;
        std::vector<PictureRef>& refs = held_[s];
        for (const std::string& f : known->second) refs.push_back(r_.requestFile(f));
    }
}

bool ScenePictures::hold(Group& incoming, uint64_t change) {
    const Ticks now = clock_.now();
    if (change != change_) {
        change_ = change;
        holdSince_ = now;
    }
    const bool wait = now - holdSince_ < longestHold_ && !r_.picturesReady(incoming);
    heldAt_ = wait ? now : -1;
    return wait;
}

}  // namespace eng
