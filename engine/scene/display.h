#pragma once
// The display list: a tree of groups and drawable objects in content units.
//
// Objects are owned by their parent group through shared_ptr; game code may keep shared_ptr or
// weak_ptr handles. Removing an object marks it and its whole subtree as removed: listeners,
// timers and animations bound to a removed object are dropped silently, and a handle kept by game
// code stays safe to touch (it simply no longer shows).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/types.h"
#include "engine/scene/render_cache.h"

namespace eng {

class Group;

// A replaceable fill effect. Strength `exposure`: 0 leaves colours unchanged, negative darkens and
// positive brightens, as rgb * 2^exposure clamped to the displayable range.
class ExposureEffect {
public:
    double exposure = 0;
};

// 2D affine transform: content = M * local.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Point apply(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    Affine operator*(const Affine& o) const;
    Affine inverse() const;
    // The axis-aligned box around a transformed rectangle.
    Rect boundsOf(const Rect& r) const;
    static Affine local(double x, double y, double rotationDeg, double sx, double sy);
};

enum class Kind { Group, Rect, Circle, Image, Text, ScrollView };

using ListenerId = uint64_t;
using TouchHandler = std::function<bool(const TouchEvent&)>;
using TapHandler = std::function<bool(const TapEvent&)>;

class Object : public std::enable_shared_from_this<Object> {
public:
    explicit Object(Kind k) : kind_(k) {}
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Kind kind() const { return kind_; }

    // Position of the anchor point in the parent's coordinates, rotation (degrees clockwise) and
    // scale about it. Alpha and visibility are inherited by children.
    double x = 0, y = 0, rotation = 0, xScale = 1, yScale = 1, alpha = 1;
    bool isVisible = true;
    // Where the object's own box sits on its position: 0 left/top edge, 0.5 centre, 1 right/bottom.
    double anchorX = 0.5, anchorY = 0.5;

    std::string name;                       // for finding objects in tests and tools
    std::map<std::string, double> fields;   // custom fields game code hangs on an object

    Group* parent() const { return parent_; }
    bool removed() const { return removed_; }
    // Detaches the object and marks its subtree removed. Safe at any moment, also twice.
    void removeSelf();
    void toFront();
    void toBack();

    // The object's own box in its local coordinates (before its transform), anchor applied.
    virtual Rect localBox() const = 0;
    // Transform from this object's local coordinates to content coordinates.
    Affine contentTransform() const;
    // Axis-aligned bounds in content coordinates (hidden objects included, as bounds queries go).
    Rect contentBounds() const;
    Point contentToLocal(double cx, double cy) const;
    // Alpha and visibility as they show on screen, parents included.
    double effectiveAlpha() const;
    bool effectivelyVisible() const;

    // Touch and tap listeners. A handler returns true when it handled the event.
    ListenerId addTouchListener(TouchHandler h);
    ListenerId addTapListener(TapHandler h);
    void removeTouchListener(ListenerId id);
    void removeTapListener(ListenerId id);
    void removeTouchListeners();
    void removeTapListeners();
    bool hasTouchListeners() const { return !touch_.empty(); }
    bool hasTapListeners() const { return !tap_.empty(); }
    bool dispatchTouch(const TouchEvent& e);
    bool dispatchTap(const TapEvent& e);

    // Fill effect: null until one is set. setExposureEffect makes a fresh effect object that
    // replaces the old one; animations still running on the old one change nothing visible.
    std::shared_ptr<ExposureEffect> effect() const { return effect_; }
    std::shared_ptr<ExposureEffect> setExposureEffect(double exposure);
    void clearEffect() { effect_.reset(); }

    // Point test in local coordinates against the object's own box.
    virtual bool hitLocal(double lx, double ly) const;

    RenderCache* renderCache() const { return cache_.get(); }
    void setRenderCache(std::unique_ptr<RenderCache> c);

protected:
    virtual void onRemoved() {}

private:
    friend class Group;
    void markRemoved();

    Kind kind_;
    Group* parent_ = nullptr;
    bool removed_ = false;
    std::shared_ptr<ExposureEffect> effect_;
    std::vector<std::pair<ListenerId, std::shared_ptr<TouchHandler>>> touch_;
    std::vector<std::pair<ListenerId, std::shared_ptr<TapHandler>>> tap_;
    std::unique_ptr<RenderCache> cache_;
};

using ObjectPtr = std::shared_ptr<Object>;

// A rectangular clip window taken from a mask image: the bounding box of its white pixels.
class Group : public Object {
public:
    Group() : Object(Kind::Group) {}
    explicit Group(Kind k) : Object(k) {}

    // Adds a child on top (or moves it here from another group).
    void insert(const ObjectPtr& child);
    void insertAt(size_t index, const ObjectPtr& child);
    const std::vector<ObjectPtr>& children() const { return children_; }
    size_t numChildren() const { return children_.size(); }
    size_t indexOf(const Object* child) const;

    // When set, the children are shifted so that the anchor point of their joint bounds lies on
    // the group's position.
    bool anchorChildren = false;

    // Clips the group's drawing (and hits) to a mask image's window, centred at (maskX, maskY) in
    // the group's coordinates.
    bool setMask(const std::string& file);
    void clearMask() { mask_.reset(); }
    const Mask* mask() const { return mask_.get(); }
    double maskX = 0, maskY = 0;

    Rect localBox() const override;
    // Bounds of all children in the group's own coordinates (before anchorChildren).
    Rect childBounds() const;
    // The offset anchorChildren applies to the children, zero when off.
    Point childOffset() const;
    bool hitLocal(double, double) const override { return false; }

protected:
    void onRemoved() override;

private:
    friend class Object;
    void detach(Object* child);
    std::vector<ObjectPtr> children_;
    std::unique_ptr<Mask> mask_;
};

using GroupPtr = std::shared_ptr<Group>;

class RectShape : public Object {
public:
    RectShape(double w, double h) : Object(Kind::Rect), width(w), height(h) {}
    double width, height;
    Color fill{1, 1, 1, 1};
    bool hasGradient = false;
    Color gradientTop, gradientBottom;   // a vertical two-colour fill, top to bottom
    Color stroke{0, 0, 0, 0};
    double strokeWidth = 0;
    void setFill(Color c) { fill = c; hasGradient = false; }
    void setGradient(Color top, Color bottom) { gradientTop = top; gradientBottom = bottom; hasGradient = true; }
    Rect localBox() const override;
};

class Circle : public Object {
public:
    explicit Circle(double r) : Object(Kind::Circle), radius(r) {}
    double radius;
    Color fill{1, 1, 1, 1};
    Color stroke{0, 0, 0, 0};
    double strokeWidth = 0;
    Rect localBox() const override;
    bool hitLocal(double lx, double ly) const override;
};

class Image : public Object {
public:
    Image(std::string file, double w, double h) : Object(Kind::Image), width(w), height(h), file_(std::move(file)) {}
    double width, height;
    const std::string& file() const { return file_; }
    // Swaps the picture; size, place, rotation and everything else stay.
    void setFile(const std::string& file) { file_ = file; }
    Rect localBox() const override;
private:
    std::string file_;
};

class Text : public Object {
public:
    Text(std::string text, std::string font, double size);
    const std::string& text() const { return text_; }
    void setText(const std::string& t);
    const std::string& font() const { return font_; }
    double fontSize() const { return size_; }
    Color color{1, 1, 1, 1};
    // Measured size in content units.
    double width() const { return w_; }
    double height() const { return h_; }
    Rect localBox() const override;
private:
    void measure();
    std::string text_, font_;
    double size_;
    double w_ = 0, h_ = 0;
};

// Factories: each makes the object and puts it on top of `parent`.
// What the display list needs to know of the files behind its objects: a mask image's clip window
// and a one-line text's size. The engine hands it the resources' answers; until it does, no mask
// clips and every text measures nothing.
class DisplayMetrics {
public:
    virtual ~DisplayMetrics() = default;
    virtual std::optional<Mask> maskInfo(const std::string& file) = 0;
    virtual Point measureText(const std::string& font, double size, const std::string& text) = 0;
};
// Null hands back none. The display list does not own it.
void setDisplayMetrics(DisplayMetrics* metrics);

std::shared_ptr<Group> newGroup(Group& parent);
std::shared_ptr<RectShape> newRect(Group& parent, double cx, double cy, double w, double h);
std::shared_ptr<Circle> newCircle(Group& parent, double cx, double cy, double r);
std::shared_ptr<Image> newImage(Group& parent, const std::string& file, double w, double h);
std::shared_ptr<Image> newImage(Group& parent, const std::string& file, double w, double h, double cx, double cy);
std::shared_ptr<Text> newText(Group& parent, const std::string& text, double x, double y, const std::string& font, double size);

// Finds objects in a subtree by name, in drawing order.
Object* findByName(Object& root, const std::string& name);
std::vector<Object*> findAllByName(Object& root, const std::string& name);
// Calls f for every object of the subtree in drawing order (parents before children).
void forEach(Object& root, const std::function<void(Object&)>& f);

}  // namespace eng
