#pragma once

#include <string>
#include <string_view>

namespace fen {

// Replaces the file at path with bytes so that a reader sees either the old or the new content,
// never a part: the bytes go to a temporary file beside it, are flushed to disk and renamed over
// the old one. A symbolic link is followed and its target replaced. A path that names something
// other than a regular file (a terminal, a pipe) is written directly. On failure the old file is
// left as it was and error receives a sentence for the user naming the file.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace fen
