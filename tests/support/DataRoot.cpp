// Every test reads the shipped data (sounds, controllers, trees, prefabs) from
// the source tree, whichever test runs first and from whatever folder ctest
// starts it in. Tests that need other data set their own root.
#include "platform/core/DataPaths.h"

namespace {

const bool kDataRootSet = [] {
    torvel::DataPaths::setRoot(TORVEL_SOURCE_DATA_DIR);
    return true;
}();

} // namespace
