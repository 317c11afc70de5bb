#include "engine/render/scene_pictures.h"

#include <algorithm>
#include <set>

#include "engine/media/resources.h"
#include "engine/render/renderer.h"

namespace eng {

void ScenePictures::leaving(const std::string& name, Group& view) {
    // Hidden ones too: a panel that opens later is part of the scene.
    named_[name] = namedPictures(view);
}

void ScenePictures::entering(const std::string& name, Group& view) {
    // Asked for and put ahead of every other now, not at the frame that first records the scene.
    r_.picturesReady(view);
    if (name == asked_) {
        // Its objects hold them now.
        asked_.clear();
        askedHeld_.clear();
    }
}

const ScenePictureNames* ScenePictures::known(const std::string& scene) const {
    // What it showed when last left is the likelier: its state has moved on since the build.
    if (auto it = named_.find(scene); it != named_.end()) return &it->second;
    if (auto it = list_.scenes.find(scene); it != list_.scenes.end()) return &it->second;
    return nullptr;
}

size_t ScenePictures::budget() const {
    if (budget_) return budget_;
    // Pictures are kept at four pixels a unit at most: beyond that a screen's pictures cost no more.
    const double s = std::min(r_.scale(), 4.0) / 3;
    return static_cast<size_t>(static_cast<double>(kAheadBudgetAt3) * s * s);
}

size_t ScenePictures::estimatedBytes(const std::string& file) const {
    auto it = list_.sizes.find(file);
    if (it == list_.sizes.end()) return 0;
    // A variant of density d is d times the base file, kept at the screen's density at most.
    const double d = std::min(PictureStore::fileDensity(resources().variantName(file)), std::max(1.0, r_.scale()));
    return static_cast<size_t>(static_cast<double>(it->second.first) * it->second.second * d * d * 4);
}

void ScenePictures::expect(const std::vector<std::string>& scenes) {
    if (scenes == expected_) return;
    expected_ = scenes;
    std::map<std::string, PictureRef> next;
    const size_t limit = budget();
    size_t total = 0;
    bool full = false;
    auto take = [&](const std::string& f) {
        if (full || next.count(f)) return;
        // A picture the screen holds already costs nothing more.
        auto had = held_.find(f);
        const size_t cost = had == held_.end() && r_.holds(f) ? 0 : estimatedBytes(f);
        if (total + cost > limit) {
            // The likeliest scenes' pictures are in; the rest wait for a tap.
            full = true;
            return;
        }
        total += cost;
        next[f] = had != held_.end() ? had->second : r_.requestFile(f, true);
    };
    for (const std::string& s : scenes)
        if (const ScenePictureNames* p = known(s))
            for (const std::string& f : p->shown) take(f);
    held_ = std::move(next);
}

void ScenePictures::ask(const std::string& scene) {
    if (scene == asked_) return;
    asked_ = scene;
    // A change to a scene that was not expected: what was held for the others will not show now,
    // and would only add to the pictures it brings.
    if (std::find(expected_.begin(), expected_.end(), scene) == expected_.end()) {
        held_.clear();
        expected_.clear();
    }
    std::vector<PictureRef> refs;
    if (const ScenePictureNames* p = known(scene)) {
        for (const std::string& f : p->shown) refs.push_back(r_.requestFile(f, true));
        for (const std::string& f : p->hidden) refs.push_back(r_.requestFile(f, false));
    }
    askedHeld_ = std::move(refs);
}

bool ScenePictures::holds(const std::string& file) { return r_.holds(file); }

std::vector<std::string> ScenePictures::heldAhead() const {
    std::vector<std::string> out;
    for (auto& [f, p] : held_) out.push_back(f);
    return out;
}

size_t ScenePictures::heldAheadBytes() const {
    size_t n = 0;
    for (auto& [f, p] : held_) n += estimatedBytes(f);
    return n;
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
