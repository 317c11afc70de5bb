/*
 * Simulates adverts by turning requests into timed events and drawing placeholder pictures on a
 * display layer. load(), show() and hide() change the state and put an event with a due time in
 * queue_; deliver(), run once the clock has moved on, takes out the due ones, updates the load
 * flags and calls the listener. A format goes from loading_ to loaded_ to onScreen_, and load()
 * does nothing until init() has succeeded.
 */
#include "engine/scene/ads.h"

#include <algorithm>

#include "engine/media/font_lookup.h"

namespace eng {

void AdService::queue(double delayMs, AdEvent ev) { queue_.push_back({clock_.now() + msToTicks(delayMs), std::move(ev)}); }

void AdService::init(std::function<void(const AdEvent&)> listener, const std::string& appId, bool testMode) {
    listener_ = std::move(listener);
    appId_ = appId;
    testMode_ = testMode;
    AdEvent ev;
    ev.phase = "init";
    ev.isError = !script.initSucceeds;
    ev.response = script.initSucceeds ? "" : "initialisation failed";
    if (script.initSucceeds) {
        // Set at once, not when the "init" event arrives, so load() is already accepted during the
        // init delay.
        initialised_ = true;
        queue(script.initDelayMs, ev);
    }
}

bool AdService::isLoaded(const std::string& format) const {
    auto it = loaded_.find(format);
    return it != loaded_.end() && it->second;
}

void AdService::load(const std::string& format, const std::string&) {
    if (!initialised_) return;
    ++loadRequests_;
    // A request while one is loading joins it.
    if (loading_[format] || isLoaded(format)) return;
    // Stays set until deliver() hands out the result; a second load() before then is counted but
    // queues no second event.
    loading_[format] = true;
    AdEvent ev;
    ev.type = format;
    if (script.loadSucceeds) {
        ev.phase = "loaded";
    } else {
        ev.phase = "failed";
        ev.isError = true;
        ev.response = "no fill";
    }
    queue(script.loadDelayMs, ev);
}

void AdService::show(const std::string& format, const std::string&) {
    if (!isLoaded(format) || showing(format)) return;
    ++shows_;
    if (format == "interstitial") {
        loaded_[format] = false;  // an interstitial is used up by showing it
        buildInterstitial();
    } else {
        // loaded_ stays set here, so a banner can be hidden and shown again without another load.
        buildBanner();
    }
    AdEvent ev;
    ev.phase = "displayed";
    ev.type = format;
    queue(0, ev);
}

bool AdService::showing(const std::string& format) const {
    auto it = onScreen_.find(format);
    // The map may still hold a group that was removed by other means than hide(), hence the check
    // of its removed flag.
    return it != onScreen_.end() && it->second && !it->second->removed();
}

void AdService::hide(const std::string& format) {
    auto it = onScreen_.find(format);
    if (it == onScreen_.end() || !it->second) return;
    it->second->removeSelf();
    onScreen_.erase(it);
    AdEvent ev;
    ev.phase = "closed";
    ev.type = format;
    queue(0, ev);
}

void AdService::deliver() {
    Ticks now = clock_.now();
    std::vector<AdEvent> due;
    // Waiting events move to the front and due ones to the back, both in queueing order. The due
    // ones leave queue_ before a listener runs, because a listener that calls load() or show()
    // appends to queue_ and could invalidate the iterators.
    auto it = std::stable_partition(queue_.begin(), queue_.end(), [now](const Pending& p) { return p.due > now; });
    for (auto j = it; j != queue_.end(); ++j) due.push_back(j->ev);
    queue_.erase(it, queue_.end());
    for (auto& ev : due) {
        if (ev.phase == "loaded" || ev.phase == "failed") {
            // The flags change before the listener is called, so it can show() on "loaded" or
            // load() again on "failed".
            loading_[ev.type] = false;
            if (ev.phase == "loaded") loaded_[ev.type] = true;
        }
        if (listener_) listener_(ev);
    }
}

void AdService::buildInterstitial() {
    auto g = newGroup(layer_);
    g->name = "advert_interstitial";
    auto back = newRect(*g, w_ / 2, h_ / 2, w_, h_);
    back->setGradient({0.10f, 0.16f, 0.22f, 1}, {0.02f, 0.04f, 0.06f, 1});
    // The advert covers the game: nothing beneath it takes a touch or a tap.
    back->addTouchListener([](const TouchEvent&) { return true; });
    back->addTapListener([](const TapEvent&) { return true; });
    auto band = newRect(*g, w_ / 2, h_ / 2, w_ * 0.8, 4);
    band->setFill({0.95f, 0.55f, 0.1f, 1});
    newText(*g, "HOUSE ADVERT", w_ / 2, h_ / 2 - 40, kSystemFont, 30);
    newText(*g, "Turn every pipe, save the pressure.", w_ / 2, h_ / 2 + 30, kSystemFont, 18);
    auto close = newCircle(*g, w_ - 30, 30, 18);
    close->name = "advert_close";
    close->fill = {0.9f, 0.9f, 0.9f, 1};
    auto x = newText(*g, "X", w_ - 30, 30, kSystemFont, 20);
    x->color = {0.1f, 0.1f, 0.1f, 1};
    // hide() clears this listener while it is running; dispatchTap() holds its own reference to
    // the handler, which keeps the closure alive until it returns.
    close->addTapListener([this](const TapEvent&) {
        hide("interstitial");
        return true;
    });
    onScreen_["interstitial"] = g;
}

void AdService::buildBanner() {
    auto g = newGroup(layer_);
    g->name = "advert_banner";
    // Centred 25 above the bottom edge with a height of 50, so with h_ = 480 it spans 430 to 480.
    auto back = newRect(*g, w_ / 2, h_ - 25, 320, 50);
    back->setFill({0.15f, 0.15f, 0.2f, 1});
    back->addTapListener([](const TapEvent&) { return true; });
    newText(*g, "HOUSE BANNER", w_ / 2, h_ - 25, kSystemFont, 16);
    onScreen_["banner"] = g;
}

}  // namespace eng
