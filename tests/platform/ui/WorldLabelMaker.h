#pragma once
// A world label with its own text, anchored exactly at a point, for the label
// tests.
#include "platform/scene/Scene.h"
#include "platform/ui/WorldLabel.h"

#include <string>

namespace torvel::test {

inline WorldLabel& makeWorldLabel(Scene& scene, const std::string& text, Vec3 at, float maxDistance = 0.0f)
{
    SceneObject& o = scene.createObject(text);
    o.transform().setPosition(at);
    WorldLabel& l = o.addComponent<WorldLabel>();
    l.offset = Vec3(0.0f);
    l.text = text;
    l.maxDistance = maxDistance;
    return l;
}

} // namespace torvel::test
