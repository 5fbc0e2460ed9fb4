#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace fen {

// Replaces the file at path with bytes so that a reader sees either the old or the new content,
// never a part: the bytes go to a temporary file beside it, are flushed to disk and renamed over
// the old one. A symbolic link is followed and its target replaced. A path that names something
// other than a regular file (a terminal, a pipe) is written directly. A new file is readable and
// writable by the user alone (0600, as the store); a replaced one keeps its permissions. On
// failure the old file is left as it was and error receives a sentence for the user naming the
// file.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

// The same for bytes made in pieces, too many to hold at once: produce hands each piece to
// write, which returns false when it could not be written. When produce returns false the old
// file is left as it was; error is then left to produce unless writing failed.
using FilePieceWriter = std::function<bool(std::string_view piece)>;
bool WriteFileAtomically(const std::string& path,
                         const std::function<bool(const FilePieceWriter& write)>& produce,
                         std::string& error);

}  // namespace fen
