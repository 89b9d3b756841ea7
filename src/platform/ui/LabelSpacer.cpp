#include "platform/ui/LabelSpacer.h"

#include <cstddef>

namespace torvel {
namespace {

// A label pushed past a few others reads as belonging to nobody: it stays
// where the last lift left it.
constexpr int kMostLifts = 6;

} // namespace

bool LabelSpacer::overlaps(const PixelRect& a, const PixelRect& b)
{
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

std::vector<float> LabelSpacer::lifts(const std::vector<PixelRect>& nearestFirst)
{
    std::vector<PixelRect> placed;
    std::vector<float> lift;
    placed.reserve(nearestFirst.size());
    lift.reserve(nearestFirst.size());
    for (PixelRect box : nearestFirst) {
        const float startTop = box.min.y;
        for (int attempt = 0; attempt < kMostLifts; ++attempt) {
            const PixelRect* blocker = nullptr;
            for (const PixelRect& other : placed)
                if (overlaps(box, other))
                    blocker = &other;
            if (!blocker)
                break;
            const float up = box.max.y - blocker->min.y;
            box.min.y -= up;
            box.max.y -= up;
        }
        lift.push_back(startTop - box.min.y);
        placed.push_back(box);
    }
    return lift;
}

} // namespace torvel
