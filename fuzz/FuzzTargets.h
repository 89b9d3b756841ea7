#pragma once
// The entry points of the fuzz targets: each takes arbitrary bytes, feeds them
// to one reader of outside data and returns 0. A reader may refuse the bytes
// with its own error (that is the point); any other exception, a crash or a
// sanitizer report is a finding. libFuzzer calls them through FuzzMain.cpp,
// one binary per target; the test suite calls them on the seed corpus and on
// every crasher kept under fuzz/crashers/<target>/.
#include <cstddef>
#include <cstdint>

namespace torvel::fuzz {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

int listDecoder(const std::uint8_t* data, std::size_t size);
int sceneLoader(const std::uint8_t* data, std::size_t size);
int inputScript(const std::uint8_t* data, std::size_t size);
int keymap(const std::uint8_t* data, std::size_t size);
int store(const std::uint8_t* data, std::size_t size);

} // namespace torvel::fuzz
