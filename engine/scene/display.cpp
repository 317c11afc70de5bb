/*
 * Keeps a tree of drawable objects and answers where they are, how they show and who handles a
 * touch. Groups own their children through shared_ptr while children point back with a raw
 * parent_, so insertAt(), detach() and onRemoved() must keep both sides in step. Positions are
 * local to the parent; contentTransform() multiplies the matrices up to the root, and bounds and
 * point conversion build on it. Removal runs down the tree: removeSelf() detaches the top object,
 * then markRemoved() and Group::onRemoved() call each other through the subtree.
 */
#include "engine/scene/display.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/render_cache.h"

namespace eng {

namespace {
// One counter serves touch and tap listeners of all objects, so an id from one object does not
// match a listener on another. Counting starts at 1.
ListenerId nextListenerId = 1;
constexpr double kPi = 3.14159265358979323846;
}  // namespace

// The right-hand transform is applied first. With a shift by 10 on the left and a scale by 2 on
// the right, local 3 becomes 6 and then 16.
Affine Affine::operator*(const Affine& o) const {
    Affine r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

Affine Affine::inverse() const {
    double det = a * d - b * c;
    Affine r;
    // The determinant is near zero when a scale is 0, as the transform flattens everything and has
    // no inverse. The all-zero result sends every point to (0, 0) instead of dividing by zero.
    if (std::abs(det) < 1e-12) return Affine{0, 0, 0, 0, 0, 0};
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    // The shift has to be undone in the unscaled space: for scale 2 and shift 10 this gives -5, so
    // 16 maps to 8 - 5 = 3.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

// Transforms all four corners, since rotation or a negative scale can make any of them the extreme
// one. A 10 by 10 square turned by 45 degrees gets a box about 14.14 wide.
Rect Affine::boundsOf(const Rect& r) const {
    Point p[4] = {apply(r.x, r.y), apply(r.right(), r.y), apply(r.x, r.bottom()), apply(r.right(), r.bottom())};
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Scales first, then rotates, then moves to (x, y). A positive angle turns the x axis towards the
// y axis, which is clockwise with y pointing down.
Affine Affine::local(double x, double y, double rotationDeg, double sx, double sy) {
    double rad = rotationDeg * kPi / 180.0;
    double cs = std::cos(rad), sn = std::sin(rad);
    // Exact quarter turns keep exact pixel edges.
    if (std::fmod(rotationDeg, 90.0) == 0.0) {
        // cos(90 degrees) comes out as a tiny non-zero number in floating point; rounding makes it
        // exactly 0, and the sine exactly 1.
        cs = std::round(cs);
        sn = std::round(sn);
    }
    Affine m;
    m.a = cs * sx;
    m.b = sn * sx;
    m.c = -sn * sy;
    m.d = cs * sy;
    m.tx = x;
    m.ty = y;
    return m;
}

Object::~Object() = default;

void Object::setRenderCache(std::unique_ptr<RenderCache> c) { cache_ = std::move(c); }

void Object::removeSelf() {
    if (removed_) return;
    auto keep = shared_from_this();  // the parent may hold the last reference
    // Detaching comes first, so the parent no longer lists the object when it is marked. detach()
    // also clears parent_.
    if (parent_) parent_->detach(this);
    markRemoved();
}

void Object::markRemoved() {
    if (removed_) return;
    // Set before the handlers are dropped, so that a repeated call returns early and a listener
    // added from now on is not stored.
    removed_ = true;
    // Dropping the handlers breaks the reference cycles that closures capturing their own object
    // would otherwise keep alive.
    touch_.clear();
    tap_.clear();
    cache_.reset();
    onRemoved();
}

void Object::toFront() {
    if (!parent_) return;
    auto keep = shared_from_this();
    // detach() clears parent_ and drops the parent's reference, so both the group and the object
    // are held in locals across the move.
    Group* p = parent_;
    p->detach(this);
    p->insert(keep);
}

void Object::toBack() {
    if (!parent_) return;
    auto keep = shared_from_this();
    Group* p = parent_;
    p->detach(this);
    p->insertAt(0, keep);
}

Affine Object::contentTransform() const {
    Affine m = Affine::local(x, y, rotation, xScale, yScale);
    if (parent_) {
        Point off = parent_->childOffset();
        Affine shift;
        shift.tx = off.x;
        shift.ty = off.y;
        // Read from right to left: the object's own transform, then the shift the parent applies
        // to its children, then the parent's transform. Nothing is cached, so a moved parent or
        // sibling counts at the next call.
        m = parent_->contentTransform() * shift * m;
    }
    return m;
}

Rect Object::contentBounds() const { return contentTransform().boundsOf(localBox()); }

Point Object::contentToLocal(double cx, double cy) const { return contentTransform().inverse().apply(cx, cy); }

double Object::effectiveAlpha() const {
    // Alphas multiply up the tree: 0.5 inside a group at 0.5 shows at 0.25.
    double a = alpha;
    for (const Group* p = parent_; p; p = p->parent_) a *= p->alpha;
    return a;
}

bool Object::effectivelyVisible() const {
    if (removed_ || !isVisible) return false;
    for (const Group* p = parent_; p; p = p->parent_)
        if (!p->isVisible) return false;
    return true;
}

ListenerId Object::addTouchListener(TouchHandler h) {
    ListenerId id = nextListenerId++;
    // A removed object still returns an id but drops the handler, so no closure can keep it alive
    // again. The shared_ptr lets dispatchTouch() hold a handler that is removed while it runs.
    if (!removed_) touch_.emplace_back(id, std::make_shared<TouchHandler>(std::move(h)));
    return id;
}

ListenerId Object::addTapListener(TapHandler h) {
    ListenerId id = nextListenerId++;
    if (!removed_) tap_.emplace_back(id, std::make_shared<TapHandler>(std::move(h)));
    return id;
}

void Object::removeTouchListener(ListenerId id) {
    std::erase_if(touch_, [id](auto& p) { return p.first == id; });
}
void Object::removeTapListener(ListenerId id) {
    std::erase_if(tap_, [id](auto& p) { return p.first == id; });
}
void Object::removeTouchListeners() { touch_.clear(); }
void Object::removeTapListeners() { tap_.clear(); }

bool Object::dispatchTouch(const TouchEvent& e) {
    // A snapshot: handlers may add or remove listeners, or remove the object, while they run.
    auto keep = shared_from_this();
    auto handlers = touch_;
    for (auto& [id, h] : handlers) {
        // If an earlier handler removed the object while others were still to run, the event
        // counts as handled and the rest are skipped.
        if (removed_) return true;
        // The snapshot may hold handlers that an earlier one has since removed; those must not
        // run. Handlers added meanwhile are not in it and wait for the next event.
        bool still = std::any_of(touch_.begin(), touch_.end(), [id = id](auto& p) { return p.first == id; });
        if (!still) continue;
        if ((*h)(e)) return true;
    }
    return false;
}

bool Object::dispatchTap(const TapEvent& e) {
    auto keep = shared_from_this();
    auto handlers = tap_;
    for (auto& [id, h] : handlers) {
        if (removed_) return true;
        bool still = std::any_of(tap_.begin(), tap_.end(), [id = id](auto& p) { return p.first == id; });
        if (!still) continue;
        if ((*h)(e)) return true;
    }
    return false;
}

std::shared_ptr<ExposureEffect> Object::setExposureEffect(double exposure) {
    effect_ = std::make_shared<ExposureEffect>();
    effect_->exposure = exposure;
    return effect_;
}

bool Object::hitLocal(double lx, double ly) const {
    Rect b = localBox();
    return lx >= b.x && lx <= b.right() && ly >= b.y && ly <= b.bottom();
}

// ---- Group ----

void Group::insert(const ObjectPtr& child) { insertAt(children_.size(), child); }

void Group::insertAt(size_t index, const ObjectPtr& child) {
    // A removed group takes no children, because its own removal has already passed and would not
    // reach them.
    if (!child || child.get() == this || removed()) return;
    if (child->parent_) child->parent_->detach(child.get());
    // Clamped after the detach, since moving a child within its own group shortens the list.
    // Moving the first of 3 children to index 3 leaves 2, so the index becomes 2, the new end.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<long>(index), child);
    child->parent_ = this;
}

size_t Group::indexOf(const Object* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return i;
    // A child that is not found gives the number of children, one past the last valid index.
    return children_.size();
}

void Group::detach(Object* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->get() == child) {
            // Cleared before the erase, which may drop the last reference and destroy the child.
            // The child is not marked removed here, so it can be inserted elsewhere.
            child->parent_ = nullptr;
            children_.erase(it);
            return;
        }
    }
}

void Group::onRemoved() {
    // The children are moved out first, so the group is already empty while their handlers are
    // being dropped. parent_ is cleared because a child kept by a handle may outlive this group.
    auto kids = std::move(children_);
    children_.clear();
    for (auto& k : kids) {
        k->parent_ = nullptr;
        k->markRemoved();
    }
    mask_.reset();
}

Rect Group::childBounds() const {
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (auto& ch : children_) {
        Rect b = Affine::local(ch->x, ch->y, ch->rotation, ch->xScale, ch->yScale).boundsOf(ch->localBox());
        // The first child sets the box, so the origin is not drawn into it: a lone child from 100
        // to 150 gives x = 100 and w = 50. Without children the box is all zeros. Hidden children
        // count too.
        if (!any) {
            x0 = b.x;
            y0 = b.y;
            x1 = b.right();
            y1 = b.bottom();
            any = true;
        }
        x0 = std::min(x0, b.x);
        y0 = std::min(y0, b.y);
        x1 = std::max(x1, b.right());
        y1 = std::max(y1, b.bottom());
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Point Group::childOffset() const {
    if (!anchorChildren || children_.empty()) return {0, 0};
    Rect b = childBounds();
    // With children from 100 to 150 and anchorX 0.5 the shift is -(100 + 25) = -125, and
    // localBox() then runs from -25 to 25.
    return {-(b.x + anchorX * b.w), -(b.y + anchorY * b.h)};
}

Rect Group::localBox() const {
    Rect b = childBounds();
    Point off = childOffset();
    return {b.x + off.x, b.y + off.y, b.w, b.h};
}

namespace {
// A borrowed pointer that setMask() and Text::measure() use directly, so the object must stay
// alive until another pointer or null is set.
DisplayMetrics* displayMetrics = nullptr;
}  // namespace

void setDisplayMetrics(DisplayMetrics* metrics) { displayMetrics = metrics; }

bool Group::setMask(const std::string& file) {
    auto info = displayMetrics ? displayMetrics->maskInfo(file) : std::nullopt;
    // On failure the mask set before stays in force.
    if (!info) return false;
    mask_ = std::make_unique<Mask>(*info);
    return true;
}

// ---- Shapes ----

Rect RectShape::localBox() const { return {-anchorX * width, -anchorY * height, width, height}; }

// The anchor is not used: a circle is always centred on its position.
Rect Circle::localBox() const { return {-radius, -radius, 2 * radius, 2 * radius}; }

// Compares squared distances, which needs no root. For radius 18 the point (15, 15) is inside the
// box but misses, as 450 > 324.
bool Circle::hitLocal(double lx, double ly) const { return lx * lx + ly * ly <= radius * radius; }

Rect Image::localBox() const { return {-anchorX * width, -anchorY * height, width, height}; }

Text::Text(std::string text, std::string font, double size) : Object(Kind::Text), text_(std::move(text)), font_(std::move(font)), size_(size) {
    measure();
}

void Text::setText(const std::string& t) {
    // Setting the same text again keeps the measured size and the render cache; a real change must
    // renew both, or the old text's size and picture would remain.
    if (t == text_) return;
    text_ = t;
    measure();
    setRenderCache(nullptr);
}

void Text::measure() {
    // Runs at construction and on a changed text, so a text made before the metrics were set keeps
    // its empty size until its text changes.
    const Point m = displayMetrics ? displayMetrics->measureText(font_, size_, text_) : Point{};
    w_ = m.x;
    h_ = m.y;
}

Rect Text::localBox() const { return {-anchorX * w_, -anchorY * h_, w_, h_}; }

// ---- Factories and queries ----

std::shared_ptr<Group> newGroup(Group& parent) {
    auto g = std::make_shared<Group>();
    parent.insert(g);
    return g;
}

std::shared_ptr<RectShape> newRect(Group& parent, double cx, double cy, double w, double h) {
    auto r = std::make_shared<RectShape>(w, h);
    r->x = cx;
    r->y = cy;
    parent.insert(r);
    return r;
}

std::shared_ptr<Circle> newCircle(Group& parent, double cx, double cy, double radius) {
    auto c = std::make_shared<Circle>(radius);
    c->x = cx;
    c->y = cy;
    parent.insert(c);
    return c;
}

std::shared_ptr<Image> newImage(Group& parent, const std::string& file, double w, double h) {
    auto i = std::make_shared<Image>(file, w, h);
    parent.insert(i);
    return i;
}

std::shared_ptr<Image> newImage(Group& parent, const std::string& file, double w, double h, double cx, double cy) {
    auto i = newImage(parent, file, w, h);
    i->x = cx;
    i->y = cy;
    return i;
}

std::shared_ptr<Text> newText(Group& parent, const std::string& text, double x, double y, const std::string& font, double size) {
    auto t = std::make_shared<Text>(text, font, size);
    t->x = x;
    t->y = y;
    parent.insert(t);
    return t;
}

void forEach(Object& root, const std::function<void(Object&)>& f) {
    f(root);
    if (root.kind() == Kind::Group || root.kind() == Kind::ScrollView) {
        // A copy, so f may insert or remove children during the walk, and the copied pointers keep
        // the objects alive. It is taken after f(root), so children that f adds to root are
        // visited too.
        auto kids = static_cast<Group&>(root).children();
        for (auto& k : kids) forEach(*k, f);
    }
}

// Returns the first match, or null without one. The pointer is not owning: it is valid as long as
// the tree or a handle keeps the object.
Object* findByName(Object& root, const std::string& name) {
    Object* found = nullptr;
    forEach(root, [&](Object& o) {
        if (!found && o.name == name) found = &o;
    });
    return found;
}

std::vector<Object*> findAllByName(Object& root, const std::string& name) {
    std::vector<Object*> out;
    forEach(root, [&](Object& o) {
        if (o.name == name) out.push_back(&o);
    });
    return out;
}

}  // namespace eng
