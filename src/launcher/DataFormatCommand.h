#pragma once
// `torvel data-format FILE...`: rewrites JSON data files in place into the
// house style of DataStyle, the same layout the test suite's data check asks
// for. A file that is not JSON is reported with its line and left as it was;
// the others are still formatted.
#include <ostream>
#include <string>
#include <vector>

namespace torvel {

// Returns 0 when every file was formatted (or already was), 1 otherwise.
int runDataFormatCommand(const std::vector<std::string>& files, std::ostream& out, std::ostream& err);

} // namespace torvel
