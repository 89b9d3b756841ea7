/*
 * Checks a web address and starts the opener program with it. open() gets its arguments from
 * command(), which returns none for a refused address, so no process starts.
 */
#include "platform/app/UrlOpener.h"

#include <spawn.h>

extern char** environ;

namespace torvel {
namespace {

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

} // namespace

bool UrlOpener::isOpenable(const std::string& url)
{
    const bool web = startsWith(url, "https://") || startsWith(url, "http://");
    if (!web || url.find("://") + 3 == url.size())
        return false;
    // Unsigned, so UTF-8 bytes above 0x7f do not turn negative and count as control characters.
    for (const unsigned char c : url)
        if (c <= 0x20 || c == 0x7f)
            return false;
    return true;
}

std::vector<std::string> UrlOpener::command(const std::string& url)
{
    if (!isOpenable(url))
        return {};
    return {kOpener, url};
}

bool UrlOpener::open(const std::string& url)
{
    std::vector<std::string> args = command(url);
    if (args.empty())
        return false;
    std::vector<char*> argv;
    // argv points into the strings of args, so args must stay alive and unchanged until the spawn
    // call.
    for (std::string& arg : args)
        argv.push_back(arg.data());
    // posix_spawnp finds the end of the arguments by this null.
    argv.push_back(nullptr);
    // Not waited for: xdg-open hands the address on and ends at once.
    pid_t child = 0;
    return posix_spawnp(&child, kOpener, nullptr, nullptr, argv.data(), environ) == 0;
}

} // namespace torvel
