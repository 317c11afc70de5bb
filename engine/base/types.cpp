/*
 * Maps a touch phase to its lower-case word, or "?" for a value outside the enumeration.
 */
#include "engine/base/types.h"

namespace eng {

const char* phaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Cancelled: return "cancelled";
    }
    return "?";
}

}  // namespace eng
