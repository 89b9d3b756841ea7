#pragma once
// The camera view that world-space labels are projected with: the combined
// view-projection matrix (OpenGL clip conventions) and the eye position. The UI
// service asks a view source for it each frame; without a view, no world label
// is drawn.
#include "platform/core/Math.h"

#include <functional>
#include <optional>

namespace torvel {

class Scene;

struct UiView {
    Mat4 viewProjection{1.0f};
    Vec3 eye{0.0f};
};

using UiViewSource = std::function<std::optional<UiView>(Scene&)>;

} // namespace torvel
