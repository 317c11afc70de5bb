/*
 * Gives the engine's runner a hook that turns screen pixels into the landscape content size, long
 * side first.
 */
#include "app/app.h"

#include "app/content_area.h"

namespace tarnvik {

eng::GameHooks hooks() {
    eng::GameHooks h;
    h.contentArea = [](int pw, int ph) {
        ContentArea a = contentAreaForScreen(pw, ph);
        return eng::Point{a.W(), a.H()};
    };
    h.boot = [](eng::Engine&, const eng::RunOptions&) {};
    return h;
}

}  // namespace tarnvik
