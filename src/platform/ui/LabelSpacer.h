#pragma once
// Keeps floating labels of a crowd from running together: given each label's
// text box on the screen, nearest label first, it lifts a box that overlaps
// one already placed to just above it, so near labels stay where they belong
// and far ones stack over them. Pure, so it can be tested without a display.
#include "platform/ui/PixelRect.h"

#include <vector>

namespace torvel {

class LabelSpacer {
public:
    // How far up (pixels) each box must move; boxes in nearest-first order.
    static std::vector<float> lifts(const std::vector<PixelRect>& nearestFirst);

private:
    static bool overlaps(const PixelRect& a, const PixelRect& b);
};

} // namespace torvel
