// The libFuzzer shim of one target: the build compiles this file once per
// target with TORVEL_FUZZ_ENTRY naming its entry point.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return torvel::fuzz::TORVEL_FUZZ_ENTRY(data, size);
}
