#include "launcher/FileReplace.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace torvel {
namespace {

std::string systemReason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Only a regular file (not through a symlink) or nothing may be replaced: a
// device node, a folder or a link is refused, so an export never turns
// /dev/something or a link's target into one of our files.
std::optional<std::string> refuseUnlessRegularOrAbsent(const std::filesystem::path& file)
{
    struct stat info {};
    if (lstat(file.c_str(), &info) != 0)
        return errno == ENOENT ? std::nullopt : std::optional<std::string>(systemReason("cannot look at it"));
    if (S_ISLNK(info.st_mode))
        return std::string("is a symbolic link; not replaced");
    if (!S_ISREG(info.st_mode))
        return std::string("is not a regular file; not replaced");
    return std::nullopt;
}

bool writeAll(int descriptor, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(descriptor, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// The temporary file is made beside the target with a fresh name (O_EXCL: an
// existing file or link of that name is never opened), written, synced and
// closed with every result checked; on any failure it is removed again.
std::optional<std::string> writeTemporary(const std::filesystem::path& file, std::string& temporary,
                                          const std::string& text)
{
    temporary = file.string() + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        temporary.clear();
        return systemReason("cannot create a file beside it");
    }
    fchmod(descriptor, 0644);
    std::optional<std::string> failure;
    if (!writeAll(descriptor, text) || fsync(descriptor) != 0)
        failure = systemReason("cannot write");
    if (::close(descriptor) != 0 && !failure)
        failure = systemReason("cannot write");
    if (failure)
        ::unlink(temporary.c_str());
    return failure;
}

} // namespace

std::optional<std::string> replaceFileWith(const std::filesystem::path& file, const std::string& text)
{
    if (auto refused = refuseUnlessRegularOrAbsent(file))
        return refused;
    std::string temporary;
    if (auto failure = writeTemporary(file, temporary, text))
        return failure;
    if (::rename(temporary.c_str(), file.c_str()) == 0)
        return std::nullopt;
    const std::string reason = systemReason("cannot write");
    ::unlink(temporary.c_str());
    return reason;
}

} // namespace torvel
