/*
 * Reads a file whole into memory, but only a regular file and never more than a limit.
 * ReadBoundedFile opens and checks it, then hands the descriptor to ReadBoundedDescriptor, which
 * reads it in 64 KiB pieces to its end. A FileDescriptor owns the open file and closes it on every
 * return path.
 */
#include "platform/contacts/contacts_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fen::platform {

namespace {

constexpr const char* TooLarge = "it is larger than 64 MB";

// Copying is deleted so that no two owners close the same descriptor.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : Fd(fd) {}
    ~FileDescriptor() {
        if (Fd >= 0) close(Fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return Fd; }

private:
    int Fd;
};

}  // namespace

bool ReadContactsFile(const std::string& path, std::string& bytes, std::string& reason) {
    return ReadBoundedFile(path, ContactsFileSizeLimit, TooLarge, bytes, reason);
}

bool ReadBoundedFile(const std::string& path, int64_t limit, const char* tooLarge,
                     std::string& bytes, std::string& reason) {
    // Both outputs start empty, so a failure never leaves an earlier file's text behind.
    bytes.clear();
    reason.clear();
    // Without O_NONBLOCK, opening a named pipe would wait for a writer that may never come.
    const FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0) {
        reason = std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (fstat(file.Get(), &info) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = "it is not a regular file";
        return false;
    }
    // The size from fstat only turns down a file that is already too large; the read loop checks
    // again.
    if (info.st_size > limit) {
        reason = tooLarge;
        return false;
    }
    bytes.reserve(static_cast<size_t>(info.st_size));
    return ReadBoundedDescriptor(file.Get(), limit, tooLarge, bytes, reason);
}

bool ReadBoundedDescriptor(int fd, int64_t limit, const char* tooLarge, std::string& bytes,
                           std::string& reason) {
    // The file may grow while it is read; one byte past the limit is enough to know.
    char buffer[64 * 1024];
    while (true) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            reason = std::strerror(errno);
            bytes.clear();
            return false;
        }
        if (got == 0) return true;
        // Checked before appending: with 10 bytes left under the limit, a 65536-byte read fails
        // and bytes is cleared, so no part of the file is returned.
        if (static_cast<int64_t>(bytes.size()) + got > limit) {
            reason = tooLarge;
            bytes.clear();
            return false;
        }
        bytes.append(buffer, static_cast<size_t>(got));
    }
}

}  // namespace fen::platform
