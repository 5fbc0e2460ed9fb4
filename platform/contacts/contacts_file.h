#pragma once

#include <cstdint>
#include <string>

namespace fen::platform {

// Contacts files larger than this are passed over: no address book comes near it, and reading
// a larger one would only hold the import up and fill the memory.
inline constexpr int64_t ContactsFileSizeLimit = int64_t{64} * 1024 * 1024;

// Reads one contacts file whole. Only a regular file is read (a link to one is followed): a
// named pipe, a device or a socket could block or never end. Never waits for a writer and never
// reads more than ContactsFileSizeLimit bytes. False with a reason for the user otherwise
// ("it is not a regular file", "it is larger than 64 MB", "permission denied").
bool ReadContactsFile(const std::string& path, std::string& bytes, std::string& reason);

// The same for any file the user names, with its own limit: only a regular file, never more
// than limit bytes. tooLarge is the reason given for a larger one.
bool ReadBoundedFile(const std::string& path, int64_t limit, const char* tooLarge,
                     std::string& bytes, std::string& reason);

// Reads an open descriptor (standard input) to its end, but never more than limit bytes: a
// pipe from an endless source ends with tooLarge instead of filling the memory.
bool ReadBoundedDescriptor(int fd, int64_t limit, const char* tooLarge, std::string& bytes,
                           std::string& reason);

}  // namespace fen::platform
