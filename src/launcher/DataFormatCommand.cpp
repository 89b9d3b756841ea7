/*
 * Takes the files one at a time: each is read whole, laid out by DataStyle and replaced only if
 * the text changed. Changes are told on out and failures on err.
 */
#include "launcher/DataFormatCommand.h"

#include "launcher/FileReplace.h"
#include "platform/core/DataStyle.h"

#include <fstream>
#include <sstream>

namespace torvel {

namespace {

std::optional<std::string> readWhole(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool formatFile(const std::string& file, std::ostream& out, std::ostream& err)
{
    const std::optional<std::string> text = readWhole(file);
    if (!text) {
        err << file << ": cannot read\n";
        return false;
    }
    std::string styled;
    try {
        styled = DataStyle::format(*text);
    } catch (const nlohmann::json::parse_error& error) {
        err << file << ":" << DataStyle::firstFault(*text)->line << ": not JSON: " << error.what() << '\n';
        return false;
    }
    // A file already in style is not written and not reported, so a second run over the same files
    // prints nothing.
    if (styled == *text)
        return true;
    if (const auto failure = replaceFileWith(file, styled)) {
        err << file << ": " << *failure << '\n';
        return false;
    }
    out << "formatted " << file << '\n';
    return true;
}

} // namespace

int runDataFormatCommand(const std::vector<std::string>& files, std::ostream& out, std::ostream& err)
{
    bool allGood = true;
    // formatFile stands to the left of the && so that it still runs after an earlier failure; the
    // other way round, the first bad file would skip the rest.
    for (const std::string& file : files)
        allGood = formatFile(file, out, err) && allGood;
    return allGood ? 0 : 1;
}

} // namespace torvel
