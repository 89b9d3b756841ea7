// The fixture's canvas: a plain 1280 x 720 reference canvas at the root.
#include "platform/ui/UiTestWorld.h"

#include "platform/ui/Canvas.h"

namespace torvel::test {

SceneObject& UiTestWorld::makeCanvas()
{
    SceneObject& o = scene.createObject("_HudCanvas");
    o.addComponent<Canvas>();
    return o;
}

} // namespace torvel::test
