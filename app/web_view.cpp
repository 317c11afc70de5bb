#include "app/web_view.h"

#include "engine/document/document_view.h"

namespace tarnvik {

namespace {
// Weak: the engine owns its document views, and a view it has removed (or an engine that has
// ended) must not be kept alive through this reference.
std::weak_ptr<eng::DocumentView>& slot() {
    static std::weak_ptr<eng::DocumentView> v;
    return v;
}
}  // namespace

std::shared_ptr<eng::DocumentView> webView() { return slot().lock(); }

void setWebView(const std::shared_ptr<eng::DocumentView>& view) { slot() = view; }

}  // namespace tarnvik
