#pragma once
// Reads the torvel command line into Options. Returns an exit code to stop with
// (after --help, --version or a usage error), or nothing to go on.
#include "launcher/Options.h"

#include <optional>

namespace torvel {

std::optional<int> parseCommandLine(int argc, char** argv, Options& options);

} // namespace torvel
