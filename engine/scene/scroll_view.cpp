/*
 * Shifts a content group inside a fixed-size view and turns touches into scrolling. Scroll
 * positions are the content's coordinates negated, held between 0 and the length by which the
 * scroll area exceeds the view. Touches and dragBy both go through moveToward, which clamps and
 * reports limits, while scrollTo places the content without any report. Views are to be made with
 * newScrollView, as the constructor neither inserts the content nor listens for touches.
 */
#include "engine/scene/scroll_view.h"

#include <algorithm>
#include <cmath>

namespace eng {

ScrollView::ScrollView(double w, double h) : Group(Kind::ScrollView), viewWidth(w), viewHeight(h) {
    anchorX = 0;
    anchorY = 0;
    content_ = std::make_shared<Group>();
}

std::shared_ptr<ScrollView> newScrollView(Group& parent, double left, double top, double w, double h) {
    auto sv = std::make_shared<ScrollView>(w, h);
    sv->x = left;
    sv->y = top;
    sv->insert(sv->content_);
    std::weak_ptr<ScrollView> weak = sv;
    // The view keeps this listener, so it captures a weak pointer; a shared one would form a cycle
    // and the view would never be freed.
    sv->addTouchListener([weak](const TouchEvent& e) {
        auto s = weak.lock();
        return s ? s->onTouch(e) : false;
    });
    parent.insert(sv);
    return sv;
}

double ScrollView::maxScrollX() const {
    Rect b = content_->childBounds();
    // Without children only the declared width counts. An extent of 500 in a view 300 wide leaves
    // 200 to scroll.
    double extent = std::max(scrollWidth, content_->numChildren() ? b.right() : 0.0);
    return std::max(0.0, extent - viewWidth);
}

double ScrollView::maxScrollY() const {
    Rect b = content_->childBounds();
    double extent = std::max(scrollHeight, content_->numChildren() ? b.bottom() : 0.0);
    return std::max(0.0, extent - viewHeight);
}

void ScrollView::scrollTo(double sx, double sy) {
    content_->x = -std::clamp(sx, 0.0, maxScrollX());
    content_->y = -std::clamp(sy, 0.0, maxScrollY());
}

void ScrollView::report(const ScrollEvent& e) {
    if (listener) listener(e);
}

void ScrollView::moveToward(double wantX, double wantY) {
    // `past`: the way the content was moving when it went beyond the far end.
    auto axis = [this](double want, double most, double& pos, bool& atLimit, const char* past, const char* before) {
        double got = std::clamp(want, 0.0, most);
        pos = -got;
        // Clamp returns an in-range value unchanged, so exact comparison is enough. With `most` at
        // 200, wanting 230 stops at 200 and reports `past`; wanting 210 next reports nothing, and
        // 150 re-arms the report.
        bool limit = want != got;
        if (limit && !atLimit) report({TouchPhase::Moved, true, want > got ? past : before});
        atLimit = limit;
    };
    if (!horizontalScrollDisabled) axis(wantX, maxScrollX(), content_->x, atLimitX_, "left", "right");
    if (!verticalScrollDisabled) axis(wantY, maxScrollY(), content_->y, atLimitY_, "up", "down");
}

void ScrollView::dragBy(double dx, double dy) {
    // A drag under way keeps its own account of the limits.
    if (!tracking_) atLimitX_ = atLimitY_ = false;
    moveToward(scrollX() - dx, scrollY() - dy);
}

bool ScrollView::onTouch(const TouchEvent& e) {
    switch (e.phase) {
        case TouchPhase::Began:
            tracking_ = true;
            dragging_ = false;
            startScrollX_ = scrollX();
            startScrollY_ = scrollY();
            atLimitX_ = atLimitY_ = false;
            report({TouchPhase::Began, false, ""});
            return true;
        case TouchPhase::Moved: {
            if (!tracking_) return true;
            double dx = e.x - e.xStart, dy = e.y - e.yStart;
            // Movement along a disabled axis does not count: with a threshold of 10, a move of (6,
            // 8) starts a drag, but with horizontal scrolling off it measures only 8.
            if (!dragging_ && std::hypot(horizontalScrollDisabled ? 0 : dx, verticalScrollDisabled ? 0 : dy) >= dragThreshold)
                dragging_ = true;
            report({TouchPhase::Moved, false, ""});
            if (!dragging_) return true;
            // dx and dy run from the start of the touch, so they apply to the scroll saved at
            // Began, not to the current one.
            moveToward(startScrollX_ - dx, startScrollY_ - dy);
            return true;
        }
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            tracking_ = dragging_ = false;
            report({e.phase, false, ""});
            return true;
    }
    return true;
}

}  // namespace eng
