/*
 * Writes a file so that a reader sees the whole old or the whole new content. The bytes go from a
 * caller's producer into a temporary file made by mkstemp beside the target; it is given
 * permissions, flushed, renamed over the target, and the folder is flushed. A symbolic link is
 * resolved first, and a target that is not a regular file is truncated and written in place.
 * Produce keeps the first write failure in a shared code, and Failure turns any errno into a
 * sentence for the user.
 */
#include "cli/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fen {
namespace {

// errno, or EIO when a call failed without setting it (a write that wrote nothing).
int LastError() {
    return errno != 0 ? errno : EIO;
}

std::string Failure(const std::string& path, int code) {
    return "Could not write " + path + ": " + std::strerror(code) + ".";
}

bool WriteAll(int fd, std::string_view bytes) {
    // Clearing errno means a write that returns 0 without setting it yields EIO from LastError,
    // not an older value.
    errno = 0;
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        // A signal interrupted the call before anything was written, so it is retried.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        // Partial writes advance the view: for 10 bytes, a write of 4 leaves 6 for the next call.
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Runs produce with a writer to fd; code receives the first failure of a write.
bool Produce(int fd, const std::function<bool(const FilePieceWriter&)>& produce, int& code) {
    code = 0;
    return produce([fd, &code](std::string_view piece) {
        // After the first failure every later piece is refused without writing, so code keeps that
        // first error.
        if (code != 0) return false;
        if (WriteAll(fd, piece)) return true;
        code = LastError();
        return false;
    });
}

bool WriteInPlace(const std::string& path,
                  const std::function<bool(const FilePieceWriter&)>& produce, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        error = Failure(path, LastError());
        return false;
    }
    int code = 0;
    const bool produced = Produce(fd, produce, code);
    // A close error is recorded only when nothing failed earlier, so the earlier cause is the one
    // reported.
    if (::close(fd) != 0 && code == 0) code = LastError();
    if (code != 0) {
        error = Failure(path, code);
        return false;
    }
    // When the producer gave up by itself, code is 0 and error is left as it was.
    return produced;
}

mode_t CurrentUmask() {
    // The umask can only be read by setting it, so it is restored at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    return WriteFileAtomically(
        path, [bytes](const FilePieceWriter& write) { return write(bytes); }, error);
}

bool WriteFileAtomically(const std::string& path,
                         const std::function<bool(const FilePieceWriter& write)>& produce,
                         std::string& error) {
    std::error_code ignored;
    std::string target = path;
    // If resolution fails, target stays the link's own path.
    if (std::filesystem::is_symlink(path, ignored)) {
        const std::filesystem::path resolved = std::filesystem::canonical(path, ignored);
        if (!resolved.empty()) target = resolved.string();
    }
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    // Only a regular file can be replaced by a rename.
    if (exists && !S_ISREG(existing.st_mode)) return WriteInPlace(target, produce, error);

    const std::filesystem::path targetPath(target);
    const std::filesystem::path folder =
        targetPath.has_parent_path() ? targetPath.parent_path() : std::filesystem::path(".");
    std::string temporary = (folder / ("." + targetPath.filename().string() + ".XXXXXX")).string();
    // Given "/a/store", mkstemp creates a unique file such as "/a/.store.XXXXXX" with its six
    // letters replaced.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        error = Failure(path, LastError());
        return false;
    }
    // What is written here holds the store's personal data, so a new file is the user's alone,
    // as the store is; a replaced file keeps its own permissions.
    const mode_t mode = exists ? (existing.st_mode & 07777) : (0600 & ~CurrentUmask());
    int code = ::fchmod(fd, mode) != 0 ? LastError() : 0;
    bool produced = false;
    if (code == 0) produced = Produce(fd, produce, code);
    // The content is flushed before the rename, so the renamed file is never empty on disk.
    if (code == 0 && produced && ::fsync(fd) != 0) code = LastError();
    if (::close(fd) != 0 && code == 0) code = LastError();
    if (code == 0 && produced && ::rename(temporary.c_str(), target.c_str()) != 0)
        code = LastError();
    // Any failure removes the temporary file, leaving the target untouched.
    if (code != 0 || !produced) {
        ::unlink(temporary.c_str());
        if (code != 0) error = Failure(path, code);
        return false;
    }
    // The rename itself reaches the disk when the folder is flushed.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

}  // namespace fen
