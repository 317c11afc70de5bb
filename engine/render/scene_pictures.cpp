#include "engine/render/scene_pictures.h"

#include <algorithm>
#include <cmath>

#include "engine/base/files.h"
#include "engine/media/resources.h"
#include "engine/render/renderer.h"
#include "engine/scene/scenes.h"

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
        askedKnown_.reset();
        askedNames_ = {};
        askedHeld_.clear();
    }
}

std::optional<ScenePictureNames> ScenePictures::known(const std::string& scene) const {
    const auto listed = list_.scenes.find(scene);
    // What a scene picks by the game's state goes by the state as it stands now, whatever it was
    // when the scene was last left; what a fresh save picked is taken out of the list's once.
    if (const PicturePicker* pick = scenes_ ? scenes_->picker(scene) : nullptr) {
        auto [unpicked, first] = unpicked_.try_emplace(scene);
        if (first) unpicked->second = withPicks(listed != list_.scenes.end() ? listed->second : ScenePictureNames{}, (*pick)(true), {});
        return withPicks(unpicked->second, {}, (*pick)(false));
    }
    // What it showed when last left is the likelier: its state has moved on since the build.
    if (auto it = named_.find(scene); it != named_.end()) return it->second;
    if (listed != list_.scenes.end()) return listed->second;
    return std::nullopt;
}

namespace {

PictureHeader headerOf(const std::string& variant) {
    const FileRead start = readFileStart(resources().path(variant), ScenePictures::kHeaderBytes);
    return start.status == FileRead::Status::Ok ? readPictureHeader(start.bytes) : PictureHeader{};
}

// What a picture of this header takes kept at `scale` pixels a unit: a file finer than the screen
// is reduced to it, as the store keeps it. Nothing for a header the store would refuse.
std::optional<size_t> keptBytes(const PictureHeader& h, const std::string& variant, double scale) {
    if (!pictureRefusal(h).empty()) return std::nullopt;
    const double reduce = std::min(1.0, scale / PictureStore::fileDensity(variant));
    return static_cast<size_t>(std::ceil(h.width * reduce) * std::ceil(h.height * reduce) * 4);
}

}  // namespace

size_t ScenePictures::budgetAt(double scale) {
    // Pictures are kept at four pixels a unit at most: beyond that a screen's pictures cost no more.
    const double s = std::min(scale, 4.0) / 3;
    return static_cast<size_t>(static_cast<double>(kAheadBudgetAt3) * s * s);
}

size_t ScenePictures::budget() const { return budget_ ? budget_ : budgetAt(r_.scale()); }

std::vector<std::string> ScenePictures::affordable(const std::vector<std::string>& files, double scale) {
    std::vector<std::string> out;
    size_t left = budgetAt(scale);
    for (const std::string& f : files) {
        const std::string& variant = resources().variantName(f);
        const std::optional<size_t> cost = keptBytes(headerOf(variant), variant, scale);
        if (!cost) continue;
        if (*cost > left) break;
        left -= *cost;
        out.push_back(f);
    }
    return out;
}

std::optional<size_t> ScenePictures::estimatedBytes(const std::string& file) const {
    // The file that is decoded for the screen's density, as the store has it.
    const std::string& variant = resources().variantName(file);
    auto it = headers_.find(variant);
    if (it == headers_.end()) it = headers_.emplace(variant, headerOf(variant)).first;
    return keptBytes(it->second, variant, r_.scale());
}

bool ScenePictures::spend(const std::string& file, bool ours, Spending& s) const {
    if (s.full) return false;
    const std::optional<size_t> cost = !ours && r_.holds(file) ? std::optional<size_t>(0) : estimatedBytes(file);
    if (!cost) return false;
    if (*cost > s.limit - s.total) {
        s.full = true;
        return false;
    }
    s.total += *cost;
    return true;
}

void ScenePictures::expect(const std::vector<std::string>& scenes) {
    if (scenes == expected_) return;
    expected_ = scenes;
    // Those taken for the list before are kept until the new one is gathered, for it to take again.
    for (auto& [f, p] : gathered_) held_.emplace(f, std::move(p));
    gathered_.clear();
    gathering_ = 0;
    gatherBudget_ = Spending{budget()};
}

void ScenePictures::gatherExpected() {
    if (gathering_ > expected_.size()) return;
    if (gathering_ < expected_.size() && !gatherBudget_.full)
        if (const std::optional<ScenePictureNames> p = known(expected_[gathering_]))
            for (const std::string& f : p->shown) {
                if (gathered_.count(f)) continue;
                auto had = held_.find(f);
                if (spend(f, had != held_.end(), gatherBudget_)) gathered_[f] = had != held_.end() ? had->second : r_.requestFile(f, true, true);
            }
    if (++gathering_ < expected_.size() && !gatherBudget_.full) return;
    // Every scene expected is in, or the budget is full: what was held for others goes.
    held_ = std::move(gathered_);
    gathered_.clear();
    gathering_ = expected_.size() + 1;
}

void ScenePictures::ask(const std::string& scene) {
    std::optional<ScenePictureNames> p = known(scene);
    // Asked again (the first scene, asked for before the scenes could say what they pick): only
    // what it picks now may differ.
    if (scene == asked_ && p.has_value() == askedKnown_.has_value() && (!p || (p->shown == askedKnown_->shown && p->hidden == askedKnown_->hidden)))
        return;
    asked_ = scene;
    askedKnown_ = p;
    // A change to a scene that was not expected: what was held for the others will not show now,
    // and would only add to the pictures it brings.
    if (std::find(expected_.begin(), expected_.end(), scene) == expected_.end()) {
        held_.clear();
        gathered_.clear();
        expected_.clear();
        gathering_ = 1;
    }
    std::vector<PictureRef> refs;
    askedNames_ = {};
    if (p) {
        // What it shows first, then what it hides, as far as the budget goes: a scene's own
        // pictures come to some tens of megabytes at most.
        Spending budget{this->budget()};
        for (const std::string& f : p->shown)
            if (spend(f, false, budget)) {
                refs.push_back(r_.requestFile(f, true, true));
                askedNames_.shown.push_back(f);
            }
        for (const std::string& f : p->hidden)
            if (spend(f, false, budget)) {
                refs.push_back(r_.requestFile(f, false, true));
                askedNames_.hidden.push_back(f);
            }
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
    for (auto& [f, p] : held_) n += estimatedBytes(f).value_or(0);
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
