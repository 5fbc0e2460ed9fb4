#pragma once

#include <string>
#include <string_view>

namespace fen {

// A JSON string literal, quotes included, for UTF-8 text: quotes, backslashes and control
// characters are escaped; everything else passes as it is.
std::string JsonString(std::string_view utf8);

}  // namespace fen
