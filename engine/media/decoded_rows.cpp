/*
 * Hands out rows strictly forward; the first failure, even a misordered request, stays set and
 * makes later calls return false.
 */
#include "engine/media/decoded_rows.h"

namespace eng {

bool DecodedRows::next(uint32_t* out) {
    if (!failure_.empty()) return false;
    if (nextRow_ >= height_) {
        failure_ = "cannot be decoded: a row past its last was asked for";
        return false;
    }
    if (!decodeRow(out, failure_)) {
        if (failure_.empty()) failure_ = "cannot be decoded: no row came out";
        return false;
    }
    ++nextRow_;
    return true;
}

bool DecodedRows::row(int y, uint32_t* out) {
    if (y < nextRow_ || y >= height_) {
        failure_ = "cannot be decoded: its rows were asked for out of order";
        return false;
    }
    // With nextRow_ at 2, row(4) decodes rows 2, 3 and 4 over one another in `out`, leaving row 4.
    while (nextRow_ <= y)
        if (!next(out)) return false;
    return true;
}

}  // namespace eng
