/*
 * Puts text on disk through a temporary file named like the target with ".tmp" added. write()
 * hands the text to writeSynced(), which creates, fills, syncs and closes the temporary; only when
 * that reports nothing does it go on to the rename and then to the folder sync. A failure before
 * or at the rename comes back as a "cannot write: ..." text, and the temporary is removed if
 * possible.
 */
#include "platform/core/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace torvel {
namespace {

std::string lastError() { return std::strerror(errno); }

bool writeAll(int fd, const std::string& text)
{
    // One write() may take fewer bytes than offered, so each round resumes at done: if 4 of 10
    // bytes were taken, the next call offers 6 from offset 4.
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<std::string> writeSynced(const std::filesystem::path& file, const std::string& text)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return "cannot write: " + lastError();
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    // Taken before close(), which may change errno. It stays empty when the text was written, so a
    // failing close() supplies its own reason below.
    const std::string reason = written ? "" : lastError();
    const bool closed = ::close(fd) == 0;
    if (!written || !closed)
        return "cannot write: " + (reason.empty() ? lastError() : reason);
    return std::nullopt;
}

// A rename is only durable once the folder that holds the name is synced too.
void syncFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

std::optional<std::string> AtomicFile::write(const std::filesystem::path& file, const std::string& text)
{
    const std::filesystem::path temporary = file.string() + ".tmp";
    std::error_code error;
    if (auto failed = writeSynced(temporary, text)) {
        std::filesystem::remove(temporary, error);
        return failed;
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        const std::string reason = "cannot write: " + error.message();
        std::filesystem::remove(temporary, error);
        return reason;
    }
    syncFolder(file.parent_path());
    return std::nullopt;
}

} // namespace torvel
