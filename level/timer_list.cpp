/*
 * Cancels or counts the listed timers in place; neither pass removes an entry, and both skip empty
 * handles.
 */
#include "level/timer_list.h"

#include <algorithm>

#include "engine/platform/engine.h"

namespace tarnvik {

void TimerList::cancelAll() {
    for (auto& t : list_)
        if (t) eng::timers().cancel(t);
}

size_t TimerList::live() const {
    return static_cast<size_t>(std::count_if(list_.begin(), list_.end(), [](auto& t) { return t && t->active(); }));
}

}  // namespace tarnvik
