#pragma once

#include <string>
#include <string_view>

namespace fen {

// The one escaper of the companion's text output. A name from a vCard file or a server may
// carry characters that steer a terminal (ESC starts a control sequence, BEL rings, a
// bidirectional override turns the rest of the line around) or break a line or a field. Text
// output shows each of them as a visible escape instead, and never the character itself:
//   "\\" for a backslash, "\t", "\n" and "\r" for TAB, line feed and carriage return,
//   "\xHH" for another C0 control, DEL, or a byte that is not UTF-8,
//   "\uHHHH" for a C1 control, a bidirectional mark, embedding, override or isolate, and the
//   line and paragraph separators.
// Everything else passes as it is, so that an ordinary name reads the same.
// A message (TerminalUse::Message) is for reading, not for taking apart: it keeps its
// backslashes, TABs and line feeds, and escapes the rest as above.
enum class TerminalUse { Field, Message };
void AppendTerminalText(std::string& out, std::string_view utf8,
                        TerminalUse use = TerminalUse::Field);
// The same for UTF-16 text, written out as UTF-8; an unpaired surrogate shows as "\uHHHH".
void AppendTerminalText(std::string& out, std::u16string_view units);

std::string TerminalText(std::string_view utf8);

}  // namespace fen
