#pragma once
// The advertising service. No advert network is reachable here, so this is a local stand-in with
// the plug-in's interface: it reports "init", "loads" a house advert after a delay and shows it as
// a full-screen interstitial above every scene until the player closes it (close button in the
// top-right corner). Events reach the listener on the frame loop. Tests script its delays and
// whether loads succeed.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/clock.h"
#include "engine/scene/display.h"

namespace eng {

struct AdEvent {
    std::string phase;  // "init", "loaded", "failed", "displayed", "closed"
    bool isError = false;
    std::string name = "adsRequest";
    std::string provider = "house";
    std::string response;
    std::string type;   // "interstitial" or "banner"
    std::string data;
};

struct AdScript {
    double initDelayMs = 500;
    double loadDelayMs = 1500;
    bool initSucceeds = true;
    bool loadSucceeds = true;
};

class AdService {
public:
    AdService(const Clock& clock, Group& layer, double w, double h) : clock_(clock), layer_(layer), w_(w), h_(h) {}

    void init(std::function<void(const AdEvent&)> listener, const std::string& appId, bool testMode);
    bool isLoaded(const std::string& format) const;
    void load(const std::string& format, const std::string& unitId);
    // Shows a loaded advert; ignored while one of the same format is on screen or none is loaded.
    void show(const std::string& format, const std::string& unitId = "");
    void hide(const std::string& format);
    bool showing(const std::string& format) const;
    void close() { hide("interstitial"); }

    // Frame-loop phase: delivers the events that are due.
    void deliver();

    AdScript script;
    bool initialised() const { return initialised_; }
    bool testMode() const { return testMode_; }
    int loadRequests() const { return loadRequests_; }
    int shows() const { return shows_; }
    const std::string& appId() const { return appId_; }

private:
    struct Pending {
        Ticks due;
        AdEvent ev;
    };
    void queue(double delayMs, AdEvent ev);
    void buildInterstitial();
    void buildBanner();

    const Clock& clock_;
    Group& layer_;
    double w_, h_;
    std::function<void(const AdEvent&)> listener_;
    std::string appId_;
    bool testMode_ = false, initialised_ = false;
    std::map<std::string, bool> loaded_, loading_;
    std::map<std::string, std::shared_ptr<Group>> onScreen_;
    std::vector<Pending> queue_;
    int loadRequests_ = 0, shows_ = 0;
};

}  // namespace eng
