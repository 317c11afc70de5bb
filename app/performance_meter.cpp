#include "app/performance_meter.h"

#include <malloc.h>

#include <cstdio>

#include "engine/media/font_lookup.h"
#include "engine/platform/engine.h"

namespace tarnvik {

namespace {

// Heap bytes in use: what the game logic holds.
size_t logicBytes() { return mallinfo2().uordblks; }

void registerUpdater(const std::shared_ptr<PerformanceMeter>& m) {
    auto label = m->text.lock();
    m->updater = eng::engine().addFrameListener([m] { labelUpdater(*m); }, label);
    m->added = true;
}

}  // namespace

std::string meterText(long long dtTicks, size_t textureBytes, size_t logic) {
    // Whole frames per second from whole ticks, so a 60 fps frame reads exactly 60.
    long long fps = 1000 * eng::kTicksPerMs / (dtTicks > 0 ? dtTicks : 1);
    // Millions of bytes cut (not rounded) to two decimals.
    size_t hundredths = textureBytes / 10000;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%lld FPS %zu.%02zu MB TEXTURE %zu KB MEMORY", fps, hundredths / 100, hundredths % 100,
                  logic / 1024);
    return buf;
}

void labelUpdater(PerformanceMeter& m) {
    auto& e = eng::engine();
    long long t = e.clock().now();
    if (auto label = m.text.lock()) {
        label->setText(meterText(t - m.previous, e.textureBytes(), logicBytes()));
        label->toFront();
    }
    m.previous = t;
}

std::shared_ptr<PerformanceMeter> newPerformanceMeter() {
    auto& e = eng::engine();
    auto m = std::make_shared<PerformanceMeter>();
    auto label = eng::newText(e.overlayLayer(), "00 00.00 000", e.W() / 2, 25, eng::kSystemFont, 14);
    label->name = "performance_meter";
    label->anchorY = 0;
    label->color = {1, 1, 1, 1};
    m->text = label;
    label->addTapListener([m](const eng::TapEvent&) {
        // The nearest thing to a full collection here: hand freed heap back to the system.
        malloc_trim(0);
        auto l = m->text.lock();
        if (!l) return true;
        if (m->added) {
            eng::engine().removeFrameListener(m->updater);
            m->added = false;
            l->alpha = 0.01;
        } else {
            registerUpdater(m);
            l->alpha = 1;
        }
        return true;
    });
    registerUpdater(m);
    return m;
}

}  // namespace tarnvik
