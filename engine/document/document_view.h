#pragma once
// Shows a local HTML file as styled text in a rectangle, above everything else on screen.
// It reads files only: no network, no scripts, no navigation. Links are drawn but inert.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/base/types.h"
#include "engine/document/html_blocks.h"
#include "engine/document/layout.h"
#include "engine/scene/display.h"
#include "engine/scene/screen_view.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace eng {

class FontFile;

struct DocumentStyle {
    Color text{1, 1, 1, 1};
    Color link{1, 0.75f, 0.3f, 1};
    double baseSize = 14;
    double padding = 10;
    // Screen pixels per content unit the text is laid out for; drawn at another scale, the view
    // lays it out again for that one.
    double pixelsPerUnit = 1;
};

// Holds SDL textures and TTF fonts: destroy it (or release its textures) before the renderer it
// drew with, and destroy it before TTF_Quit.
class DocumentView {
public:
    // Reads and lays out the local HTML file; returns nullptr (and says why in `error`) when the
    // file is missing or when no system font is found. A file that is there but refused gives a
    // view that says the document is unavailable (as load does).
    static std::unique_ptr<DocumentView> open(const std::string& path, Rect rect, const DocumentStyle& style,
                                              std::string* error = nullptr);
    // A view that shows nothing until a file is loaded into it.
    static std::unique_ptr<DocumentView> empty(Rect rect, const DocumentStyle& style, std::string* error = nullptr);

    ~DocumentView();
    DocumentView(const DocumentView&) = delete;
    DocumentView& operator=(const DocumentView&) = delete;

    // Replaces the content with another local file and scrolls back to the top. Files are read
    // as the data files are: what is not a regular file, is larger than kMaxFileBytes or cannot
    // be read is refused, and the view then shows "document unavailable" in its place, with one
    // console line. Returns false (reason in `error`) for a refused file and for a missing one;
    // a missing file leaves the shown content as it was.
    bool load(const std::string& path, std::string* error = nullptr);
    // True while the view shows the notice of a refused file.
    bool unavailable() const { return unavailable_; }

    void setVisible(bool v);
    bool visible() const { return visible_; }
    // In the owner's coordinates once the view follows one; else in content units.
    Rect rect() const { return rect_; }

    // Places the view in `owner`'s coordinates, as if it were one of its display objects: it
    // moves, scales and fades with it on every frame (a scene's view during a transition), and is
    // not drawn while the owner is hidden or once it is removed or gone.
    void follow(const std::shared_ptr<Object>& owner);
    // The object it follows, while there is one.
    std::shared_ptr<Object> owner() const { return following_ ? owner_.lock() : nullptr; }
    // Where the owner puts the view this frame: content = own units * scale + (x, y). None while
    // the view is not to be drawn.
    struct Placement {
        double x = 0, y = 0, scale = 1, alpha = 1;
    };
    std::optional<Placement> placement() const;
    Rect placedRect() const;  // rect as placed, in content units
    // The pixels the view may draw on through `view`: the placed rect, which it is clipped to.
    // Empty while it is not to be drawn.
    raster::IRect screenBox(const ScreenView& view) const;

    // While visible, a touch that begins inside rect is taken by the view (true for all of that
    // touch's phases); dragging it scrolls vertically, clamped to the content, without bounce.
    bool onTouch(const TouchEvent& e);
    // Scrolls as a drag of `dy` units would (the mouse wheel), clamped to the content.
    void dragBy(double dy);

    double scrollY() const { return scrollY_; }
    double contentHeight() const;  // laid-out text plus the padding above and below it
    double maxScroll() const;
    const std::string& path() const { return path_; }  // the file shown; empty before the first load
    // Changes whenever the laid-out content does (scrolling and visibility aside).
    uint64_t revision() const { return revision_; }
    const std::vector<HtmlBlock>& blocks() const { return blocks_; }
    const DocumentLayout& layout() const { return layout_; }

    // Frees the textures made for the renderer last drawn with. Call it before destroying that
    // renderer when the view outlives it; the next render builds them anew.
    void releaseTextures();

    // Draws the text into the current render target, content units placed on it by the same view
    // as every other picture, clipped to rect (within the target's own clip). No background: only
    // the glyphs are drawn.
    void render(SDL_Renderer* r, const ScreenView& view);

private:
    // A face for each combination of bold and italic; synthesised styles fill in missing faces.
    struct Face {
        std::string path;
        int synthStyle = 0;  // TTF_STYLE_* flags applied on top of the file's own style
    };

    DocumentView(Rect rect, const DocumentStyle& style);

    struct LineTextures {
        bool built = false;
        std::vector<SDL_Texture*> runs;  // one per placed run, null where nothing is drawn
        std::vector<int> widths, heights;
    };
    // Fonts are opened per pixel size, weight, slant and underline: changing a TTF font's style
    // drops its glyph cache, so each combination keeps its own.
    using FontKey = std::tuple<int, bool, bool, bool>;
    using FontMap = std::map<FontKey, TTF_Font*>;

    TTF_Font* font(FontMap& fonts, int px, const RunStyle& style, bool underline);
    // A face's file, read once for the run (shared with every view through the resources); null,
    // said once for this view, when it is refused.
    std::shared_ptr<const FontFile> fontFile(const std::string& path);
    static void closeFonts(FontMap& fonts);
    double measureWidth(const std::string& text, const RunStyle& style);
    double measureLineHeight(const RunStyle& style);
    void show(std::vector<HtmlBlock> blocks, const std::string& path, bool unavailable);
    void relayout();
    void dropTextures();
    void buildLine(SDL_Renderer* r, double scale, size_t index);

    Rect rect_;
    DocumentStyle style_;
    Face faces_[4];  // index: italic * 2 + bold
    bool visible_ = true;
    std::weak_ptr<Object> owner_;
    bool following_ = false;
    std::string path_;
    bool unavailable_ = false;
    std::vector<HtmlBlock> blocks_;
    DocumentLayout layout_;
    double scrollY_ = 0;
    uint64_t revision_ = 0;

    bool dragging_ = false;
    int64_t dragId_ = 0;
    double dragStartY_ = 0, dragStartScroll_ = 0;
    std::vector<int64_t> takenTouches_;

    // The face files this view opened fonts from, by path: the fonts read their bytes, so the files
    // are held here, and go after the fonts.
    std::map<std::string, std::shared_ptr<const FontFile>> fontFiles_;
    FontMap fonts_;  // at the scale laid out for, which is the scale drawn at
    double layoutScale_ = 1;
    std::vector<LineTextures> textures_;
    SDL_Renderer* textureRenderer_ = nullptr;
};

}  // namespace eng
