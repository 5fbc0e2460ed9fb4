/*
 * Holds everything written to the stream and passes it to the target buffer only through
 * AppendTerminalText in message mode, so control characters are escaped before they reach the
 * terminal. Text waits in Held until a newline, a sync or destruction. A UTF-8 sequence cut off at
 * the end of what is held waits for its remaining bytes, so it is not escaped as broken bytes.
 * Only ReturnToLineStart writes a carriage return straight to the target.
 */
#include "cli/terminal_message_buffer.h"

#include "cli/terminal_text.h"

namespace fen {

namespace {

// Where a UTF-8 sequence begins at the end of text that needs more bytes than text holds;
// text.size() when none does.
size_t UnfinishedTail(const std::string& text) {
    // For text ending in E2 82, the byte one back is a continuation byte, the lead E2 two back
    // needs 3 bytes, and 3 > 2 gives size()-2; for E2 82 AC the lead sits three back, needs 3, and
    // the result is size().
    const size_t lookBack = text.size() < 3 ? text.size() : 3;
    for (size_t back = 1; back <= lookBack; ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;
        size_t length = 1;
        if (byte >= 0xF0) {
            length = 4;
        } else if (byte >= 0xE0) {
            length = 3;
        } else if (byte >= 0xC0) {
            length = 2;
        }
        return length > back ? text.size() - back : text.size();
    }
    return text.size();
}

}  // namespace

void TerminalMessageBuffer::ReturnToLineStart(std::ostream& stream) {
    auto* buffer = dynamic_cast<TerminalMessageBuffer*>(stream.rdbuf());
    if (!buffer) {
        stream << '\r';
        return;
    }
    buffer->Pass(true);
    buffer->Target->sputc('\r');
}

TerminalMessageBuffer::~TerminalMessageBuffer() {
    Pass(true);
    Target->pubsync();
}

TerminalMessageBuffer::int_type TerminalMessageBuffer::overflow(int_type c) {
    // End of file is not data; returning not_eof reports success.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    Held += traits_type::to_char_type(c);
    // A newline passes what is held; a failed pass returns eof, so the stream marks itself bad.
    if (traits_type::to_char_type(c) == '\n' && !Pass(false)) return traits_type::eof();
    return c;
}

std::streamsize TerminalMessageBuffer::xsputn(const char* text, std::streamsize count) {
    // Bulk writes are only held, even when they contain a newline; they are passed at the next
    // single-character newline, sync or destruction.
    Held.append(text, static_cast<size_t>(count));
    return count;
}

int TerminalMessageBuffer::sync() {
    if (!Pass(false)) return -1;
    return Target->pubsync();
}

void TerminalMessageBuffer::ReturnToLineStart() {
    Pass(true);
    Target->sputc('\r');
    Target->pubsync();
}

void WriteProgressLine(std::ostream& err, std::string_view line, bool done) {
    if (auto* messages = dynamic_cast<TerminalMessageBuffer*>(err.rdbuf())) {
        messages->ReturnToLineStart();
    } else {
        err << '\r';
    }
    err << line << (done ? "\n" : "") << std::flush;
}

bool TerminalMessageBuffer::Pass(bool all) {
    // Pass(false) keeps an unfinished tail in Held for the next pass; Pass(true) sends everything,
    // so broken trailing bytes come out escaped.
    const size_t end = all ? Held.size() : UnfinishedTail(Held);
    std::string shown;
    AppendTerminalText(shown, std::string_view(Held).substr(0, end), TerminalUse::Message);
    Held.erase(0, end);
    const auto size = static_cast<std::streamsize>(shown.size());
    return Target->sputn(shown.data(), size) == size;
}

}  // namespace fen
