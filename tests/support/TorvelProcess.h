#pragma once
// Runs the real torvel binary with a command line and hands back what it
// printed and how it exited, for tests of the launcher's own commands.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace torvel::test {

struct TorvelOutput {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// For a whole command handed to `bash -c`: single quotes, with any inside it escaped.
inline std::string shellQuoted(const std::string& text)
{
    std::string quotedText = "'";
    for (const char c : text)
        quotedText += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quotedText + "'";
}

inline std::string captureOutput(const std::string& command, int* exitCode = nullptr)
{
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    if (pipe == nullptr)
        return out;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
        out += buffer.data();
    const int status = pclose(pipe);
    if (exitCode != nullptr)
        *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

// `errFile` receives the binary's standard error on the way.
inline TorvelOutput runTorvel(const std::vector<std::string>& args, const std::filesystem::path& errFile)
{
    std::string command = quoted(TORVEL_BINARY);
    for (const std::string& arg : args)
        command += " " + quoted(arg);
    TorvelOutput result;
    result.out = captureOutput(command + " 2>" + quoted(errFile.string()), &result.exitCode);
    std::ifstream err(errFile);
    std::ostringstream text;
    text << err.rdbuf();
    result.err = text.str();
    return result;
}

} // namespace torvel::test
