#pragma once

#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace fen {

// Stands in front of the standard error stream's buffer so that every message of the
// companion, whatever it names (a contact, a file, a server's answer), reaches the terminal
// through the one escaper: a control character in a name is shown, never obeyed.
class TerminalMessageBuffer : public std::streambuf {
public:
    explicit TerminalMessageBuffer(std::streambuf* target) : Target(target) {}

    // Starts the line again on a terminal (a carriage return of the companion's own, for a
    // progress line that overwrites itself): what is held is passed, escaped, first. Through
    // a stream without this buffer in front, the carriage return is written as it is.
    static void ReturnToLineStart(std::ostream& stream);
    ~TerminalMessageBuffer() override;
    TerminalMessageBuffer(const TerminalMessageBuffer&) = delete;
    TerminalMessageBuffer& operator=(const TerminalMessageBuffer&) = delete;

    // Passes what is held, then returns to the start of the line with a carriage return of
    // its own: the one control character a progress line needs, never taken from a name.
    void ReturnToLineStart();

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    // Escapes and passes on what is held, but for an unfinished UTF-8 sequence at its end.
    bool Pass(bool all);

    std::streambuf* Target;
    std::string Held;
};

// Writes a progress line over the one before it ("\rFetching cards: 3 of 10") to err, through
// its escaper when it has one; done ends the line.
void WriteProgressLine(std::ostream& err, std::string_view line, bool done);

}  // namespace fen
