/*
 * Turns world anchors into pixel positions for one view and sorts the labels that can be seen from
 * far to near. Each label is first tested against its own distance limit, then projected by
 * toScreen, which leaves `screen` untouched when it returns false.
 */
#include "platform/ui/LabelProjector.h"

#include "platform/ui/WorldLabel.h"

#include <algorithm>
#include <cmath>

namespace torvel {

bool LabelProjector::toScreen(const Vec3& world, const UiView& view, const Vec2& displaySize, Vec2& screen)
{
    const Vec4 clip = view.viewProjection * Vec4(world, 1.0f);
    // Points behind the eye or almost level with it stop here, before the division by w.
    if (clip.w <= 1e-4f)
        return false;
    const Vec3 ndc = Vec3(clip) / clip.w;
    // A little margin, so a label whose anchor has just left the edge still
    // slides out instead of vanishing while half its text is visible.
    constexpr float kMargin = 1.2f;
    if (std::abs(ndc.x) > kMargin || std::abs(ndc.y) > kMargin || ndc.z > 1.0f)
        return false;
    // The y axis flips, as pixels grow downward: on a 1280 x 720 display, ndc (0, 0.5) lands at
    // (640, 180).
    screen = Vec2((ndc.x * 0.5f + 0.5f) * displaySize.x, (0.5f - ndc.y * 0.5f) * displaySize.y);
    return true;
}

std::vector<ProjectedLabel> LabelProjector::project(const std::vector<const WorldLabel*>& labels, const UiView& view,
                                                    const Vec2& displaySize)
{
    std::vector<ProjectedLabel> shown;
    for (const WorldLabel* label : labels) {
        const Vec3 anchor = label->anchor();
        const float distance = glm::length(anchor - view.eye);
        // A maxDistance of zero or less means no limit.
        if (label->maxDistance > 0.0f && distance > label->maxDistance)
            continue;
        ProjectedLabel p{label, Vec2(0.0f), distance};
        if (toScreen(anchor, view, displaySize, p.screen))
            shown.push_back(p);
    }
    // Stable, so labels at equal distance keep their input order from frame to frame.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const ProjectedLabel& a, const ProjectedLabel& b) { return a.distance > b.distance; });
    return shown;
}

} // namespace torvel
