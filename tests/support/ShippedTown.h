#pragma once
// The shipped town as the shipped-scene tests open it: loaded from the source
// data folder, fed by a manual input source the test may steer, and run for
// one frame of the town's length so that every component has started.
#include "platform/core/DataPaths.h"
#include "platform/input/InputService.h"
#include "platform/input/ManualInputSource.h"
#include "platform/scene/SceneLoader.h"
#include "support/FrameSteps.h"

#include <memory>

namespace torvel::test {

struct ShippedTown {
    std::shared_ptr<Scene> scene;
    std::shared_ptr<ManualInputSource> input;
};

inline ShippedTown openShippedTown()
{
    DataPaths::setRoot(TORVEL_SOURCE_DATA_DIR);
    ShippedTown town;
    town.scene = SceneLoader(DataPaths::root()).loadScene("main");
    town.input = town.scene->addService<InputService>().addSource(std::make_shared<ManualInputSource>());
    town.scene->runFrame(kTownFrame);
    return town;
}

} // namespace torvel::test
