/*
 * Lets a finger slide the board group within a limit around its starting place. setUp reads that
 * place from the group, so the board must be positioned beforehand. The handler stores the group's
 * position in its fields at Began and works out each move from there. Drag keeps the listener id,
 * so that add and remove can be called repeatedly.
 */
#include "level/drag.h"

#include <algorithm>

#include "engine/platform/engine.h"

namespace tarnvik {

eng::TouchHandler touchM;

eng::TouchHandler makeDragHandler(const eng::GroupPtr& board, double x0, double y0, DragFollower follower) {
    // Weak, so a registered handler does not keep the board alive; once the board is gone, touches
    // do nothing here.
    std::weak_ptr<eng::Group> weak = board;
    return [weak, x0, y0, follower = std::move(follower)](const eng::TouchEvent& e) {
        auto g = weak.lock();
        if (!g) return true;
        switch (e.phase) {
            case eng::TouchPhase::Began:
                eng::input().setFocus(g);
                g->fields["markX"] = g->x;
                g->fields["markY"] = g->y;
                break;
            case eng::TouchPhase::Moved: {
                auto mx = g->fields.find("markX"), my = g->fields.find("markY");
                // Without a Began there are no marks to measure from, so the move is ignored.
                if (mx == g->fields.end() || my == g->fields.end()) break;
                const eng::Point followed{mx->second + (e.x - e.xStart), my->second + (e.y - e.yStart)};
                if (follower) follower(followed);
                // With x0 at 400, a mark of 500 and a finger 200 to the right, the follower gets
                // 700 but the board stops at 640.
                g->x = std::clamp(followed.x, x0 - kDragLimit, x0 + kDragLimit);
                g->y = std::clamp(followed.y, y0 - kDragLimit, y0 + kDragLimit);
                break;
            }
            case eng::TouchPhase::Ended:
            case eng::TouchPhase::Cancelled:
                eng::input().setFocus(nullptr);
                break;
        }
        return true;
    };
}

void Drag::setUp(const eng::GroupPtr& boardGroup, DragFollower follower) {
    board = boardGroup;
    x0 = board->x;
    y0 = board->y;
    handler = makeDragHandler(board, x0, y0, std::move(follower));
    touchM = handler;
    add();
}

void Drag::add() {
    // Asks the input as well as checking the id, so a listener dropped there can be added again.
    if (registered()) return;
    id = eng::input().addGlobalTouchListener(handler, board);
}

void Drag::remove() {
    if (id == 0) return;
    eng::input().removeGlobalTouchListener(id);
    id = 0;
}

bool Drag::registered() const { return id != 0 && eng::input().hasGlobalTouchListener(id); }

}  // namespace tarnvik
