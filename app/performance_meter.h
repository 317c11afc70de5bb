#pragma once
// Developer aid: a one-line label with the frame rate, the texture memory and the memory held by
// the game logic, updated every frame. Nothing in the game loads it; `--meter` does.
#include <memory>
#include <string>

#include "engine/scene/display.h"

namespace tarnvik {

struct PerformanceMeter {
    bool added = true;             // whether the per-frame update is registered
    std::weak_ptr<eng::Text> text;  // the label, once made
    long long previous = 0;        // engine ticks of the last update; 0 is the start of the run
    eng::ListenerId updater = 0;
};

// Makes the label above every scene (it handles its own taps) and registers the per-frame update.
// The meter lives as long as its label.
std::shared_ptr<PerformanceMeter> newPerformanceMeter();
// The per-frame update of the label.
void labelUpdater(PerformanceMeter& m);
// The label's text for one update: ticks since the last update, texture bytes, logic bytes.
std::string meterText(long long dtTicks, size_t textureBytes, size_t logicBytes);

}  // namespace tarnvik
