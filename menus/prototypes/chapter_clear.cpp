/*
 * Runs several independent animations over one scene: a timer that shifts a shared set of colours,
 * a single cloud drift, and drops and bubbles that restart themselves. create adds things from
 * back to front, with the spout after the drops and bubbles and the title bar after the spout.
 * Callbacks reach their shapes through weak pointers, so none of them keeps a shape alive. destroy
 * cancels the tagged cloud drift and releases the drops and bubbles, which the scene also holds by
 * shared pointer.
 */
#include "menus/prototypes/chapter_clear.h"

#include "app/records.h"
#include "engine/platform/engine.h"
#include "menus/menu_frame.h"

namespace tarnvik {

namespace {

struct Rgb {
    double r, g, b;
    eng::Color color() const { return {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), 1}; }
};

// The colours the steps change in place; the lower band's gradient is made of `top` and
// `bottom`, so painting with it shows their current values.
struct Colours {
    Rgb top{0.3, 0.55, 0.35}, bottom{0.4, 0.3, 0.2}, stream{0, 0, 0};
    // The timer's callback owns this struct, so the shapes are held weakly and can go with the
    // view.
    std::weak_ptr<eng::RectShape> upper, lower, outflow;
};

int draw(int lo, int hi) { return static_cast<int>(eng::random().integer(lo, hi)); }

// Every cycle below chains its next animation from the end of the last; an animation of a
// removed object never ends, so a cycle stops with its scene's view.
void fall(const std::weak_ptr<eng::Image>& weak, double top, double bottom) {
    // drops_ holds the drop as well, so this lock cannot fail before the scene has let go of it.
    auto drop = weak.lock();
    if (!drop) return;
    eng::AnimOptions o;
    // A new duration for each fall spreads out the drops, which all start together at the same
    // point.
    o.time = draw(2000, 6000);
    o.easing = eng::Easing::InSine;
    o.onComplete = [weak, top, bottom] {
        // The animation names no start value, so without this step the next fall would begin and
        // end at the bottom.
        if (auto d = weak.lock()) d->y = top;
        fall(weak, top, bottom);
    };
    eng::anims().to(drop, {{eng::Prop::Y, bottom}}, std::move(o));
}

void rise(const std::weak_ptr<eng::Circle>& weak, double cx, double startY) {
    auto bubble = weak.lock();
    if (!bubble) return;
    eng::AnimOptions o;
    o.time = draw(3000, 10000);
    o.easing = eng::Easing::InSine;
    // Both are subtracted from the present position: drift 15 and height 30 take a bubble from
    // (400, 500) to (385, 470), while a negative drift moves it right.
    double drift = draw(-20, 20), height = draw(20, 50);
    o.onComplete = [weak, cx, startY] {
        if (auto b = weak.lock()) {
            // Each round starts at a new x, 110 to 160 left of the middle, and from alpha 0.6; the
            // first round starts from the alpha the circle was built with.
            b->x = cx - draw(110, 160);
            b->y = startY;
            b->alpha = 0.6;
        }
        rise(weak, cx, startY);
    };
    eng::anims().to(bubble, {{eng::Prop::X, bubble->x - drift}, {eng::Prop::Y, bubble->y - height}, {eng::Prop::Alpha, 0}},
                    std::move(o));
}

// Nothing clamps the sums, so the number of steps sets the final colours: 50 steps take the top's
// red from 0.3 to 0.4 and the bottom's green from 0.3 to 0.9.
void colourStep(Colours& c) {
    c.top.r += 0.002;
    c.top.g += 0.0012;
    c.top.b += 0.015;
    c.bottom.r += 0.003;
    c.bottom.g += 0.012;
    c.bottom.b += 0.019;
    c.stream.g += 0.02;
    c.stream.b += 0.03;
    auto upper = c.upper.lock(), lower = c.lower.lock(), outflow = c.outflow.lock();
    if (lower) lower->setGradient(c.top.color(), c.bottom.color());
    if (upper) upper->setGradient(c.top.color(), c.bottom.color());
    if (outflow) outflow->setFill(c.stream.color());
}

}  // namespace

ChapterClearPrototype::ChapterClearPrototype() { obtainLanguage(); }

void ChapterClearPrototype::create(eng::Group& view, const eng::Params&) {
    using namespace menu;
    click_ = eng::audio().load(kClickSound);
    auto colours = std::make_shared<Colours>();

    // The bands meet at cy + 80. With H = 1000 the upper one covers 0 to 580 and the lower one 580
    // to 1080, past the bottom edge, so no gap is left.
    auto upper = eng::newRect(view, cx(), (cy() + 80) / 2, W(), cy() + 80);
    upper->name = "band_upper";
    // These colours last until the first colour step, which paints both bands with the same pair.
    upper->setGradient({0.4f, 0.65f, 0.45f, 1}, {0.4f, 0.3f, 0.2f, 1});
    auto lower = eng::newRect(view, cx(), cy() + 80 + H() / 4, W(), H() / 2);
    lower->name = "band_lower";
    lower->setGradient(colours->top.color(), colours->bottom.color());
    auto stream = eng::newRect(view, cx() - 140, cy() + 70, 40, 100);
    stream->name = "outflow_stream";
    stream->setFill(colours->stream.color());
    stream->alpha = 0.5;
    colours->upper = upper;
    colours->lower = lower;
    colours->outflow = stream;
    // Bound to the stream: the steps end with the view they paint.
    eng::timers().add(kStepMs, [colours] { colourStep(*colours); }, kColourSteps, stream);

    auto cloud = eng::newImage(view, "zasoby/chmury_1.png", 100, 20, 0, cy() - 50);
    cloud->name = "cloud";
    cloud->alpha = 0.5;
    eng::AnimOptions drift;
    drift.time = 15000;
    drift.easing = eng::Easing::InSine;
    // Lets destroy cancel the drift by name; the falls and rises carry no tag and rely on their
    // weak pointers.
    drift.tag = kTag;
    eng::anims().to(cloud, {{eng::Prop::X, W() + 200, 0}}, drift);

    borderColumn(view);

    drops_.clear();
    double dropTop = cy() + 20, dropBottom = cy() + 100;
    for (int i = 0; i < 11; ++i) {
        auto drop = eng::newImage(view, "zasoby/szlam_1.png", 40, 50, cx() - 140, dropTop);
        drop->name = "sludge_drop";
        drop->setExposureEffect(draw(0, 2) * 0.1);
        drops_.push_back(drop);
        fall(drop, dropTop, dropBottom);
    }
    eng::AnimOptions fade;
    fade.time = 4500;
    // Runs once beside the falls: alpha goes from 1 to 0.05 in 4.5 seconds. fall resets only y, so
    // later rounds stay faint.
    for (auto& drop : drops_) eng::anims().to(drop, {{eng::Prop::Alpha, 0.05, 1}}, fade);

    babelki.clear();
    double bubbleY = cy() + 120;
    for (int i = 0; i < 31; ++i) {
        double x = cx() - draw(110, 160);
        auto b = eng::newCircle(view, x, bubbleY, draw(5, 10));
        b->name = "bubble";
        babelki.push_back(b);
        rise(b, cx(), bubbleY);
    }
    // Never given to rise, so these stay at the bubbles' starting height while the others fade and
    // move.
    babelki_statyczne.clear();
    for (int i = 0; i < 11; ++i) {
        double x = cx() - draw(110, 160);
        auto b = eng::newCircle(view, x, bubbleY, draw(5, 10));
        b->name = "bubble_still";
        b->alpha = 0.6;
        babelki_statyczne.push_back(b);
    }

    // Spans cy - 42.5 to cy + 22.5 and is added after the drops, so it hides the upper part of a
    // drop at its start, where it covers cy - 5 to cy + 45.
    eng::newImage(view, "zasoby/img_rura.png", 350, 65, cx() - 292, cy() - 10)->name = "spout_pipe";
    titleBar(view);
    backButton(view, click_, {"menu_ekran_start", eng::Effect::SlideDown, 1000});
    title(view, "CHAPTER 5 CLEAR");
}

void ChapterClearPrototype::destroy() {
    eng::print(menu::kDestroyLine);
    eng::anims().cancelTag(kTag);
    drops_.clear();
    babelki.clear();
    babelki_statyczne.clear();
}

}  // namespace tarnvik
