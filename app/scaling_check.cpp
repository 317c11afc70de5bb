/*
 * Runs contentArea over a fixed table of twenty screen sizes. Result i belongs to device i, so the
 * label for a result is found at the same index in the table.
 */
#include "app/scaling_check.h"

namespace tarnvik {

const std::vector<DeviceSize>& scalingDevices() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const std::vector<DeviceSize> d = {
        {"iPhone 3 ", 320, 480},   {"iPhone 4 ", 640, 960},   {"iPhone 5 ", 640, 1136},  {"iPhone 6 ", 750, 1334},
        {"iPhone 6+", 1080, 1920}, {"iPad Mini", 768, 1024},  {"iPad Air ", 1536, 2048}, {"medium 1 ", 400, 854},
        {"medium 2 ", 480, 800},   {"medium 3 ", 480, 854},   {"medium 4 ", 600, 800},   {"high 1   ", 540, 960},
        {"high 2   ", 600, 1024},  {"high 3   ", 800, 1024},  {"xhigh 1  ", 720, 1280},  {"xhigh 2  ", 768, 1280},
        {"xhigh 3  ", 768, 1366},  {"xhigh 4  ", 800, 1280},  {"xxhigh 1 ", 1200, 1920}, {"xxhigh 2 ", 1600, 2560},
    };
    return d;
}

std::vector<ContentArea> runScalingCheck() {
    std::vector<ContentArea> out;
    for (const auto& d : scalingDevices()) out.push_back(contentArea(d.pw, d.ph));
    return out;
}

}  // namespace tarnvik
