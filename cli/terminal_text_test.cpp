// The one escaper of the companion's text output, alone and as list, upcoming and the
// messages of the real program write hostile names: no control character reaches the terminal.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_process_test_support.h"
#include "cli/terminal_message_buffer.h"
#include "cli/terminal_text.h"
#include "data/entry_store.h"
#include "platform/clock/clock.h"
#include "testing/settings_guard.h"

namespace fen {
namespace {

// One name as raw bytes, with what a list or upcoming field and what a message must show for it;
// Text is built with an explicit length where it holds a NUL, which a plain literal would end at.
struct Row {
    const char* Name;
    std::string Text;
    std::string Field;    // as a field of list or upcoming writes it
    std::string Message;  // as a message writes it
};

// The Field and Message columns differ only for TAB, line feed and backslash. Every row is also
// stored as an entry by the end-to-end test below, so a new row is checked both ways.
const Row Rows[] = {
    {"plain", "Ann Lee", "Ann Lee", "Ann Lee"},
    {"accents_and_emoji", "Zoë \xF0\x9F\x8E\x82", "Zoë \xF0\x9F\x8E\x82", "Zoë \xF0\x9F\x8E\x82"},
    {"escape_sequence", "A\x1B[2J", "A\\x1B[2J", "A\\x1B[2J"},
    {"bell_and_nul", std::string("B\x07\0C", 4), "B\\x07\\x00C", "B\\x07\\x00C"},
    {"backspace_and_delete", "D\x08\x7F", "D\\x08\\x7F", "D\\x08\\x7F"},
    {"tab_line_feed_carriage_return", "a\tb\nc\rd", "a\\tb\\nc\\rd", "a\tb\nc\\rd"},
    {"backslash", "a\\b", "a\\\\b", "a\\b"},
    {"c1_control_sequence_introducer", "E\xC2\x9B" "31m", "E\\u009B31m", "E\\u009B31m"},
    {"c1_next_line", "F\xC2\x85G", "F\\u0085G", "F\\u0085G"},
    {"right_to_left_override", "\xE2\x80\xAEgnp.exe", "\\u202Egnp.exe", "\\u202Egnp.exe"},
    {"isolates_and_marks", "\xE2\x81\xA6x\xE2\x81\xA9\xE2\x80\x8F\xD8\x9C",
     "\\u2066x\\u2069\\u200F\\u061C", "\\u2066x\\u2069\\u200F\\u061C"},
    {"line_separator", "a\xE2\x80\xA8" "b", "a\\u2028b", "a\\u2028b"},
    {"not_utf8", "\xFF\xC0\xAF\xE2\x80", "\\xFF\\xC0\\xAF\\xE2\\x80", "\\xFF\\xC0\\xAF\\xE2\\x80"},
    {"encoded_surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80", "\\xED\\xA0\\x80"},
};

class TerminalTextTest : public testing::TestWithParam<Row> {};

// The same row goes through the Field escaper, the Message escaper and, when possible, the UTF-16
// overload.
TEST_P(TerminalTextTest, ShowsEveryControlAsAVisibleEscape) {
    const Row& row = GetParam();
    EXPECT_EQ(TerminalText(row.Text), row.Field);
    std::string message;
    AppendTerminalText(message, row.Text, TerminalUse::Message);
    EXPECT_EQ(message, row.Message);
    // UTF-16 text (the names the store holds) is escaped the same way, when it is UTF-8 at all.
    const WideString wide = WideString::FromUtf8(row.Text);
    // The UTF-16 overload is checked only for rows whose bytes come back unchanged from
    // WideString; any other row ends the test here.
    if (wide.ToUtf8() != row.Text) return;
    std::string fromWide;
    AppendTerminalText(fromWide, wide.View());
    EXPECT_EQ(fromWide, row.Field);
}

// Each row's Name becomes part of the test's name, so it must stay a distinct identifier of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Names, TerminalTextTest, testing::ValuesIn(Rows),
                         [](const testing::TestParamInfo<Row>& row) {
                             return std::string(row.param.Name);
                         });

TEST(TerminalTextTest, AnUnpairedSurrogateIsShownNotWritten) {
    std::string out;
    AppendTerminalText(out, std::u16string_view(u"a\xD800" u"b"));
    EXPECT_EQ(out, "a\\uD800b");
}

TEST(TerminalMessageBufferTest, MessagesAreEscapedAndProgressKeepsItsOwnReturn) {
    std::ostringstream terminal;
    std::string shown;
    {
        TerminalMessageBuffer messages(terminal.rdbuf());
        std::ostream err(&messages);
        // unitbuf flushes after every insertion, so the buffer sees "\xC3" and "\xA9" as separate
        // writes; the expected text shows é unescaped, so the split character must be joined
        // rather than escaped byte by byte.
        err << std::unitbuf;
        // A name inserted into a message, and a character split over two writes.
        err << "fennimore-cli: " << "A\x1B[2J\rB\x07" << " \xC3" << "\xA9t\xC3" << "\xA9\n";
        // The progress line's own carriage return reaches the terminal, unlike the "\r" inside the
        // name above, which shows as "\\r".
        WriteProgressLine(err, "Fetching cards: 1 of 2", false);
        WriteProgressLine(err, "Fetching cards: 2 of 2", true);
        err << "with\ttab \\ and \xE2\x80\xAE\n";
    }
    // The buffer and the stream go out of scope before the output is read.
    EXPECT_EQ(terminal.str(),
              "fennimore-cli: A\\x1B[2J\\rB\\x07 \xC3\xA9t\xC3\xA9\n"
              "\rFetching cards: 1 of 2\rFetching cards: 2 of 2\n"
              "with\ttab \\ and \\u202E\n");
}

// The bytes a terminal would obey: C0 controls but the allowed ones, DEL, C1 controls in
// UTF-8, and the bidirectional controls and separators. Empty when there are none.
std::string ControlsIn(const std::string& text, const std::string& allowed) {
    std::string found;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const auto next = [&](size_t k) {
            // Past the end, next gives 0, which matches none of the tests below, so a sequence cut
            // off at the end is not counted.
            return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
        };
        const bool c0 = (byte < 0x20 || byte == 0x7F) && allowed.find(text[i]) == std::string::npos;
        // C1 controls U+0080..U+009F are C2 80..C2 9F in UTF-8.
        const bool c1 = byte == 0xC2 && next(1) >= 0x80 && next(1) <= 0x9F;
        // E2 80 8E/8F are U+200E/U+200F, E2 80 A8..AE are U+2028..U+202E, E2 81 A6..A9 are
        // U+2066..U+2069, and D8 9C is U+061C.
        const bool bidi = (byte == 0xE2 && next(1) == 0x80 &&
                           (next(2) == 0x8E || next(2) == 0x8F ||
                            (next(2) >= 0xA8 && next(2) <= 0xAE))) ||
                          (byte == 0xE2 && next(1) == 0x81 && next(2) >= 0xA6 && next(2) <= 0xA9) ||
                          (byte == 0xD8 && next(1) == 0x9C);
        // The byte offsets go into the failure message, so a failing run points at each control.
        if (c0 || c1 || bidi) found += "at " + std::to_string(i) + "; ";
    }
    return found;
}

TEST(TerminalTextTest, ListUpcomingAndMessagesWriteNoControlCharacter) {
    platform::SettingsGuard settings;
    // Every entry falls on today, so upcoming shows each of them as well as list.
    const platform::CalendarDate today = platform::LocalToday();
    {
        EntryStore store;
        int32_t key = 1;
        for (const Row& row : Rows) {
            ReminderEntry* birthday = store.CreateBirthday(WideString(u"#") +
                                                           WideString::FromNumber(key++));
            birthday->SetBirthday(WideString::FromUtf8(row.Text.substr(0, 20)), WideString(u"B"),
                                  today.Day, today.Month, 0, true, true);
            ASSERT_TRUE(store.SaveEntry(birthday));
            ReminderEntry* occasion = store.CreateOccasion(WideString(u"#") +
                                                           WideString::FromNumber(key++));
            occasion->SetOccasion(WideString::FromUtf8(row.Text.substr(0, 20)), today.Day,
                                  today.Month, 0, true, 3, WideString::FromUtf8(row.Text));
            ASSERT_TRUE(store.SaveEntry(occasion));
        }
    }
    const std::vector<std::vector<std::string>> runs = {
        {"list"}, {"list", "--by-name"}, {"upcoming"}, {"upcoming", "--format=tsv"}};
    for (const std::vector<std::string>& args : runs) {
        const Outcome run = RunCli(settings, args);
        ASSERT_EQ(run.Code, 0) << args[0] << run.Err;
        // The escaped ESC sequence must be present, so the hostile entries are shown, not dropped.
        EXPECT_NE(run.Out.find("\\x1B[2J"), std::string::npos) << args[0];
        // TAB and line feed are the only controls allowed, as the TSV fields and line ends use
        // them.
        EXPECT_EQ(ControlsIn(run.Out, "\t\n"), "") << args[0] << ":\n" << run.Out;
    }
    // A message naming the entry, and one naming what the user typed.
    for (const Row& row : Rows) {
        // The exit code is not checked; only that the output of an edit naming the entry holds no
        // control.
        const Outcome edited = RunCli(settings, {"edit", row.Text.substr(0, 20), "--date=01-01"});
        EXPECT_EQ(ControlsIn(edited.Err + edited.Out, "\t\n"), "")
            << row.Name << ":\n" << edited.Err << edited.Out;
        // An unknown format value is repeated in the usage error, so the user's own text is
        // escaped too; 2 is the bad-arguments exit code.
        const Outcome unknown = RunCli(settings, {"list", "--format=" + row.Text});
        EXPECT_EQ(unknown.Code, 2);
        EXPECT_EQ(ControlsIn(unknown.Err, "\t\n"), "") << row.Name << ":\n" << unknown.Err;
    }
}

}  // namespace
}  // namespace fen
