#pragma once
// The board drag: the board group registered as a whole-screen touch listener that slides the
// board up to 240 units from its centred position along each axis.
#include <functional>

#include "engine/scene/display.h"

namespace tarnvik {

// The app-wide drag handler: each create of a level scene replaces it with one bound to its own
// board group. Registered listeners keep the handler their own create made.
extern eng::TouchHandler touchM;

inline constexpr double kDragLimit = 240;

// What a drag move does besides moving the board: given the board's place once it has followed
// the finger, before the limit holds it back.
using DragFollower = std::function<void(eng::Point followed)>;

eng::TouchHandler makeDragHandler(const eng::GroupPtr& board, double x0, double y0, DragFollower follower = {});

struct Drag {
    eng::GroupPtr board;
    double x0 = 0, y0 = 0;  // the centred position
    eng::TouchHandler handler;
    eng::ListenerId id = 0;

    // Reads the centred position, makes this scene's handler (also as `touchM`) and adds it.
    void setUp(const eng::GroupPtr& boardGroup, DragFollower follower = {});
    void add();
    // No effect when it is not registered.
    void remove();
    bool registered() const;
};

}  // namespace tarnvik
