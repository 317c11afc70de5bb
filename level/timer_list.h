#pragma once
// The level module's list of repeating timers: kept between entries of the scene, cancelled by
// its hide and emptied by its destroy.
#include <vector>

#include "engine/scene/timers.h"

namespace tarnvik {

class TimerList {
public:
    void append(const eng::TimerHandle& t) { list_.push_back(t); }
    // First to last, skipping empty entries; cancelling twice does nothing.
    void cancelAll();
    void clear() { list_.clear(); }
    const std::vector<eng::TimerHandle>& entries() const { return list_; }
    size_t live() const;

private:
    std::vector<eng::TimerHandle> list_;
};

}  // namespace tarnvik
