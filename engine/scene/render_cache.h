#pragma once
// Per-object data the renderer keeps (a text's texture, say); opaque to everything else.
namespace eng {
struct RenderCache {
    virtual ~RenderCache() = default;
};
}  // namespace eng
