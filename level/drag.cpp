#include "level/drag.h"

#include <algorithm>

#include "engine/engine.h"

namespace tarnvik {

eng::TouchHandler touchM;

eng::TouchHandler makeDragHandler(const eng::GroupPtr& board, double x0, double y0) {
    std::weak_ptr<eng::Group> weak = board;
    return [weak, x0, y0](const eng::TouchEvent& e) {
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
                if (mx == g->fields.end() || my == g->fields.end()) break;
                g->x = std::clamp(mx->second + (e.x - e.xStart), x0 - kDragLimit, x0 + kDragLimit);
                g->y = std::clamp(my->second + (e.y - e.yStart), y0 - kDragLimit, y0 + kDragLimit);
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

void Drag::setUp(const eng::GroupPtr& boardGroup) {
    board = boardGroup;
    x0 = board->x;
    y0 = board->y;
    handler = makeDragHandler(board, x0, y0);
    touchM = handler;
    add();
}

void Drag::add() {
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
