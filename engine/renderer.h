#pragma once
// Draws the display list with SDL's renderer. Content units map to pixels with one uniform scale.
#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace eng {

class DocumentView;

class Renderer {
public:
    explicit Renderer(SDL_Renderer* r);
    ~Renderer();

    // px = content * scale + offset
    void setView(double scale, double offX, double offY);
    double scale() const { return scale_; }
    void setBackground(Color c) { background_ = c; }

    void draw(const std::vector<Group*>& below, const std::vector<DocumentView*>& docs, const std::vector<Group*>& above);
    SDL_Renderer* sdl() const { return r_; }

    // Bytes held in textures (decoded pictures and texts).
    size_t textureBytes() const { return textureBytes_; }
    size_t texturesDecoded() const { return textures_.size(); }

private:
    struct Tex {
        SDL_Texture* tex = nullptr;
        SDL_Surface* src = nullptr;  // owned by Resources
        int w = 0, h = 0;
    };
    Tex* texture(const std::string& baseName);
    SDL_Texture* brightened(Tex& t, const std::string& key, double factor);
    void drawObject(Object& o, const Affine& m, double alpha);
    void drawImage(class Image& img, const Affine& m, double alpha);
    void drawText(class Text& t, const Affine& m, double alpha);
    void drawRect(class RectShape& r, const Affine& m, double alpha);
    void drawCircle(class Circle& c, const Affine& m, double alpha);
    void drawTexture(SDL_Texture* tex, const Rect& box, const Affine& m, double alpha, double factor, Color tint);
    bool pushClip(const Rect& local, const Affine& m);
    void popClip();

    SDL_Renderer* r_;
    double scale_ = 1, offX_ = 0, offY_ = 0;
    Affine view_;
    Color background_{0, 0, 0, 1};
    std::map<std::string, Tex> textures_;
    // Brightened copies for positive exposure, least recently used dropped first.
    std::list<std::pair<std::string, SDL_Texture*>> bright_;
    std::vector<struct ClipRect> clips_;
    size_t textureBytes_ = 0;
};

}  // namespace eng
