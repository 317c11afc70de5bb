#pragma once
// Advert set-up and pacing: the advertising plug-in is initialised once per run, a repeating
// timer keeps an interstitial loaded, and a per-frame watcher of the current scene's name shows a
// loaded interstitial when the player comes into the menus or leaves the level family.
#include <functional>
#include <string>

#include "engine/scene/ads.h"

namespace tarnvik {

inline constexpr const char* kInterstitial = "interstitial";
inline constexpr double kAdvertRetryMs = 4000;

// What the pacing asks of the plug-in.
struct AdvertPort {
    std::function<bool()> isLoaded;
    std::function<void()> show;
};

// The pacing's state machine, fed the current scene's name once a frame.
class AdvertPacing {
public:
    explicit AdvertPacing(AdvertPort port) : port_(std::move(port)) {}
    void frame(const std::string& sceneName);

private:
    enum class Family { None, Level, Other };
    AdvertPort port_;
    bool menuLatch_ = false;
    Family lastFamily_ = Family::None;
};

// The six fields of an advert event, one console line each.
void printAdvertEvent(const eng::AdEvent& e);
// The listener given to the plug-in: prints the event and starts the retry timer on "init".
void advertListener(const eng::AdEvent& e);
// One tick of the retry timer.
void advertRetryTick();

// Initialises the plug-in and registers the pacing on the current engine's frame loop; neither is
// ever removed.
void setUpAdverts();

}  // namespace tarnvik
