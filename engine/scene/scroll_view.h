#pragma once
// A clipped window onto a content group that the player drags to scroll.
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/display.h"

namespace eng {

struct ScrollEvent {
    TouchPhase phase = TouchPhase::Began;
    bool limitReached = false;
    // With limitReached: which way the content was moving, "up", "down", "left" or "right"
    // ("up" means the bottom end has been reached).
    std::string direction;
};

class ScrollView : public Group {
public:
    ScrollView(double w, double h);
    double viewWidth, viewHeight;
    // Declared scroll area; the area that can be scrolled is the larger of it and the content.
    double scrollWidth = 0, scrollHeight = 0;
    bool horizontalScrollDisabled = false, verticalScrollDisabled = false;
    // Movement before a touch starts scrolling, so that taps on the content still pass.
    double dragThreshold = 10;
    std::function<bool(const ScrollEvent&)> listener;

    Group& content() { return *content_; }
    const std::shared_ptr<Group>& contentPtr() const { return content_; }
    double scrollX() const { return -content_->x; }
    double scrollY() const { return -content_->y; }
    void scrollTo(double sx, double sy);
    // Moves the content as a drag by (dx, dy) would, limits reported the same way (the mouse
    // wheel: each turn a drag of its own, with no touch phases to report).
    void dragBy(double dx, double dy);
    double maxScrollX() const;
    double maxScrollY() const;

    Rect localBox() const override { return {0, 0, viewWidth, viewHeight}; }

private:
    bool onTouch(const TouchEvent& e);
    void report(const ScrollEvent& e);
    // The scroll position wanted, clamped to what can be scrolled; a limit reached is reported
    // once, until the content comes away from it.
    void moveToward(double wantX, double wantY);
    std::shared_ptr<Group> content_;
    bool tracking_ = false, dragging_ = false;
    double startScrollX_ = 0, startScrollY_ = 0;
    bool atLimitX_ = false, atLimitY_ = false;
    friend std::shared_ptr<ScrollView> newScrollView(Group&, double, double, double, double);
};

// left/top: the view's top-left corner in the parent's coordinates.
std::shared_ptr<ScrollView> newScrollView(Group& parent, double left, double top, double w, double h);

}  // namespace eng
