#pragma once
// Developer aid: the content-area rule run over a list of device sizes. Nothing in the game runs
// it; its results are given back for inspection and nothing is printed.
#include <string>
#include <vector>

#include "app/content_area.h"

namespace tarnvik {

struct DeviceSize {
    std::string label;  // padded with spaces to nine characters
    int pw, ph;         // pixels, short side first
};

const std::vector<DeviceSize>& scalingDevices();
// The rule for every device, in list order.
std::vector<ContentArea> runScalingCheck();

}  // namespace tarnvik
