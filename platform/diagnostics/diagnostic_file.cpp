/*
 * Writes a diagnostic file named by an environment variable, and refuses paths whose folder or
 * file could let another user or a link redirect the write. Each write opens the folder first,
 * checks it with fstat, then works relative to that folder descriptor, so the checks and the write
 * use the same folder. Append writes to the file in place, and Replace writes a temporary file and
 * renames it over the path. Any refusal goes through Refuse, which notes it on standard error once
 * per object.
 */
#include "platform/diagnostics/diagnostic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fen::platform {

namespace {

// An open descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : Fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        // A failed open leaves -1, which is not closed.
        if (Fd >= 0) close(Fd);
    }
    int Get() const { return Fd; }

private:
    int Fd;
};

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    // "report" gives ".", "/report" gives "/", and "/tmp/x/report" gives "/tmp/x".
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Why the folder may not hold the file; empty when it may.
std::string FolderProblem(int folder) {
    struct stat status {};
    if (fstat(folder, &status) != 0) return std::strerror(errno);
    if (status.st_uid != geteuid()) return "its folder belongs to another user";
    // Group or other write permission lets another user swap the file name.
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "others may write to its folder";
    return {};
}

// Why the open file may not be written; empty when it may.
std::string FileProblem(const struct stat& status) {
    if (!S_ISREG(status.st_mode)) return "it is not a regular file";
    if (status.st_uid != geteuid()) return "it belongs to another user";
    // A second link would make the write reach a file under another name.
    if (status.st_nlink != 1) return "it has another name (a hard link)";
    return {};
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = write(fd, text.data(), text.size());
        // A write interrupted by a signal is retried; a write of zero bytes is treated as failure
        // so that the loop cannot spin.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        text.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

}  // namespace

DiagnosticFile::DiagnosticFile(const char* variable) : Variable(variable) {
    const char* path = std::getenv(variable);
    if (path && *path) Path = path;
}

bool DiagnosticFile::Refuse(const std::string& why) {
    // Told limits the note to one per object, however often writes are refused; the result is
    // always false, so callers can return it.
    if (!Told) {
        std::fprintf(stderr, "%s: %s is not written: %s\n", Variable.c_str(), Path.c_str(),
                     why.c_str());
        Told = true;
    }
    return false;
}

bool DiagnosticFile::Append(std::string_view text) {
    if (!Named()) return false;
    const Descriptor folder(open(FolderOf(Path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0) return Refuse(std::strerror(errno));
    if (const std::string problem = FolderProblem(folder.Get()); !problem.empty())
        return Refuse(problem);
    const Descriptor file(
        openat(folder.Get(), NameOf(Path).c_str(),
               O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    if (file.Get() < 0) {
        return Refuse(errno == ELOOP ? "it is a symbolic link" : std::strerror(errno));
    }
    struct stat status {};
    if (fstat(file.Get(), &status) != 0) return Refuse(std::strerror(errno));
    // The checks run on the descriptor already open, so they describe exactly the file that is
    // written.
    if (const std::string problem = FileProblem(status); !problem.empty()) return Refuse(problem);
    return WriteAll(file.Get(), text);
}

bool DiagnosticFile::Replace(std::string_view text) {
    if (!Named()) return false;
    const Descriptor folder(open(FolderOf(Path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0) return Refuse(std::strerror(errno));
    if (const std::string problem = FolderProblem(folder.Get()); !problem.empty())
        return Refuse(problem);
    const std::string name = NameOf(Path);
    struct stat status {};
    // A missing file is allowed; only an existing entry is checked, without following a link.
    if (fstatat(folder.Get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(status.st_mode)) return Refuse("it is a symbolic link");
        if (const std::string problem = FileProblem(status); !problem.empty())
            return Refuse(problem);
    }
    // A name of this process alone; a file left by a process that was killed goes first.
    const std::string temporary = name + "." + std::to_string(getpid()) + ".tmp";
    // O_EXCL below fails on any existing name, so a leftover temporary would block every later
    // Replace.
    unlinkat(folder.Get(), temporary.c_str(), 0);
    bool written = false;
    {
        const Descriptor file(openat(folder.Get(), temporary.c_str(),
                                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (file.Get() < 0) return Refuse(std::strerror(errno));
        written = WriteAll(file.Get(), text);
    }
    // The descriptor is closed before the rename. A failed write or rename removes the temporary
    // and leaves the old file whole.
    if (!written || renameat(folder.Get(), temporary.c_str(), folder.Get(), name.c_str()) != 0) {
        unlinkat(folder.Get(), temporary.c_str(), 0);
        return false;
    }
    return true;
}

}  // namespace fen::platform
