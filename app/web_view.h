#pragma once
// `webView`: the one app-wide reference to the web view on screen, shared by the consent gate and
// the information screen. Whoever makes a web view sets it; whoever removes one clears it.
#include <memory>

namespace eng {
class DocumentView;
}

namespace tarnvik {

// The view referred to, or null when there is none or the engine has already let it go.
std::shared_ptr<eng::DocumentView> webView();
// Refers to `view` from now on; null refers to nothing. The view referred to before is not touched.
void setWebView(const std::shared_ptr<eng::DocumentView>& view);

}  // namespace tarnvik
