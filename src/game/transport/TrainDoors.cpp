/*
 * Slides the doors by one shared openness between 0 and 1 that tick moves toward the last
 * requested state. The closed places recorded in started are the base both for that movement and
 * for doorways, so the doors must stand closed when started runs.
 */
#include "game/transport/TrainDoors.h"

#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"

#include <algorithm>

namespace torvel {
namespace {

const auto registeredTrainDoors = ComponentType<TrainDoors>("TrainDoors")
                                      .field("doors", &TrainDoors::doors)
                                      .field("openOffset", &TrainDoors::openOffset)
                                      .field("seconds", &TrainDoors::seconds)
                                      .operation("SlideDoorsOpen", &TrainDoors::SlideDoorsOpen)
                                      .operation("SlideDoorsClosed", &TrainDoors::SlideDoorsClosed);

} // namespace

void TrainDoors::started()
{
    // An empty door still gets an entry, which keeps m_closedAt in step with doors by index.
    for (const Ref<SceneObject>& door : doors)
        m_closedAt.push_back(door ? door->transform().localPosition() : Vec3(0.0f));
}

void TrainDoors::tick()
{
    // With seconds at 2 and a frame of 0.02 s the step is 0.01. The lower bound prevents a
    // division by zero.
    const float step = scene().clock().deltaTime() / std::max(seconds, 1e-3f);
    m_openness = std::clamp(m_openness + (m_opening ? step : -step), 0.0f, 1.0f);
    for (std::size_t i = 0; i < doors.size() && i < m_closedAt.size(); ++i)
        if (SceneObject* door = doors[i].get())
            door->transform().setLocalPosition(m_closedAt[i] + openOffset * m_openness);
}

std::vector<Vec3> TrainDoors::doorways() const
{
    std::vector<Vec3> places;
    for (std::size_t i = 0; i < doors.size() && i < m_closedAt.size(); ++i)
        if (const SceneObject* door = doors[i].get())
            if (const SceneObject* frame = door->transform().parentObject())
                places.push_back(frame->transform().transformPoint(m_closedAt[i]));
    return places;
}

} // namespace torvel
