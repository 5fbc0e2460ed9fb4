/*
 * Tests ParseRegistryText through its vector overload. A table of malformed files must each fail
 * with the expected message and line while leaving no changes. One file using every supported form
 * must be read as UTF-8 with a mark and CRLF line ends. A short file in UTF-16LE with its mark
 * must read the same way.
 */
#include "formats/registry_text.h"

#include <gtest/gtest.h>

namespace fen::formats {
namespace {

const std::string Head = "Windows Registry Editor Version 5.00\n\n";

// The units' bytes as they lie in memory plus two zero bytes, which is the form a parsed text
// value takes, terminating unit included.
std::string Utf16(std::u16string_view text) {
    std::string bytes(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    return bytes.append(2, '\0');
}

TEST(RegistryTextTest, MalformedTextIsRefusedWithItsLine) {
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"empty file", "\n\n", "the file is empty"},
        {"older header", "REGEDIT4\n", "line 1: expected"},
        {"not UTF-8", Head + "[HKEY_CURRENT_USER\\A\xC3\x28]\n", "neither UTF-8"},
        // Saved by an editor that leaves the byte order mark out.
        {"UTF-16LE without its mark", Utf16(u"Windows Registry Editor Version 5.00\r\n"),
         "UTF-16 without a byte order mark"},
        {"value before a key", Head + "\"A\"=\"x\"\n", "line 3: a value before the first key"},
        {"other root", Head + "[HKEY_LOCAL_MACHINE\\Software]\n", "line 3: a key outside"},
        {"root name run on", Head + "[HKEY_CURRENT_USERS\\A]\n", "line 3: a key outside"},
        {"unclosed key", Head + "[HKEY_CURRENT_USER\\A\n", "line 3: a key without"},
        {"deleting the root", Head + "[-HKEY_CURRENT_USER]\n", "line 3: deleting"},
        {"value of a deleted key", Head + "[-HKEY_CURRENT_USER\\A]\n\"V\"=\"x\"\n",
         "line 4: a value inside a key that is being deleted"},
        {"stray line", Head + "[HKEY_CURRENT_USER\\A]\nV=1\n", "line 4: a line that is neither"},
        {"no equals", Head + "[HKEY_CURRENT_USER\\A]\n\"V\" \"x\"\n", "line 4: a value without"},
        {"unterminated text", Head + "[HKEY_CURRENT_USER\\A]\n\"V\"=\"x\n", "line 4: a text value"},
        {"unknown escape", Head + "[HKEY_CURRENT_USER\\A]\n\"V\"=\"a\\nb\"\n",
         "line 4: a text value"},
        {"text then junk", Head + "[HKEY_CURRENT_USER\\A]\n\"V\"=\"a\" x\n",
         "line 4: a text value"},
        {"nine-digit dword", Head + "[HKEY_CURRENT_USER\\A]\n\"V\"=dword:123456789\n",
         "line 4: a dword"},
        {"dword not hex", Head + "[HKEY_CURRENT_USER\\A]\n\"V\"=dword:12g4\n", "line 4: a dword"},
        {"one-digit byte", Head + "[HKEY_CURRENT_USER\\A]\n\"V\"=hex:1,02\n", "line 4: hex data"},
        {"bad hex type", Head + "[HKEY_CURRENT_USER\\A]\n\"V\"=hex(zz):01\n", "line 4: a hex(N)"},
        {"unknown data", Head + "[HKEY_CURRENT_USER\\A]\n\"V\"=qword:1\n", "line 4: value data"},
        {"fault after a continuation",
         Head + "[HKEY_CURRENT_USER\\A]\n\"V\"=hex:01,\\\n  02\n\"W\"=oops\n",
         "line 6: value data"},
    };
    for (const Case& c : cases) {
        std::vector<RegistryChange> changes;
        std::string error;
        EXPECT_FALSE(ParseRegistryText(c.text, changes, error)) << c.name;
        // The error only has to contain the expected text, so each case gives just the start of
        // the message, with its line number.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(changes.empty()) << c.name;
    }
}

TEST(RegistryTextTest, ReadsEveryForm) {
    const std::string text =
        "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n"
        "\r\n"
        "; a comment\r\n"
        "[HKEY_CURRENT_USER\\Software\\A]\r\n"
        "@=\"default\"\r\n"
        "\"Quote \\\"q\\\"\"=\"back\\\\slash \xC3\x84\"\r\n"
        "\"N\"=dword:0000001E\r\n"
        "\"Bin\"=hex:01,ff,\\\r\n"
        "  10\r\n"
        "\"Other\"=hex(7):\r\n"
        "\"Gone\"=-\r\n"
        "\r\n"
        "[-HKEY_CURRENT_USER\\Software\\B]\r\n";
    std::vector<RegistryChange> changes;
    std::string error;
    ASSERT_TRUE(ParseRegistryText(text, changes, error)) << error;
    // Eight changes: one CreateKey, six values and one DeleteKey; the comment and blank lines give
    // none.
    ASSERT_EQ(changes.size(), 8u);
    using Kind = RegistryChange::Kind;
    EXPECT_EQ(changes[0].What, Kind::CreateKey);
    EXPECT_EQ(changes[0].Path, u"Software\\A");
    EXPECT_EQ(changes[1].Name, u"");
    EXPECT_EQ(changes[1].Data, Utf16(u"default"));
    EXPECT_EQ(changes[2].Name, u"Quote \"q\"");
    EXPECT_EQ(changes[2].Data, Utf16(u"back\\slash \u00C4"));
    EXPECT_EQ(changes[3].Type, RegistryTypeNumber);
    EXPECT_EQ(changes[3].Data, std::string("\x1e\0\0\0", 4));
    EXPECT_EQ(changes[4].Type, 3u);
    // "hex:01,ff,\" and the indented "10" on the next line join into three bytes.
    EXPECT_EQ(changes[4].Data, "\x01\xff\x10");
    EXPECT_EQ(changes[5].Type, 7u);
    EXPECT_EQ(changes[5].Data, "");
    EXPECT_EQ(changes[6].What, Kind::DeleteValue);
    EXPECT_EQ(changes[7].What, Kind::DeleteKey);
    EXPECT_EQ(changes[7].Path, u"Software\\B");

    // The same file in UTF-16LE with its byte order mark reads the same.
    std::u16string wide =
        u"\uFEFFWindows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\X]\n"
        u"\"T\"=\"\u00E9\"\n";
    // On a little-endian machine, the U+FEFF at the start is stored as FF FE, the mark that
    // DecodeFile looks for.
    std::string bytes(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);
    // The vector overload clears changes first, so reusing the vector leaves nothing from the
    // first file.
    ASSERT_TRUE(ParseRegistryText(bytes, changes, error)) << error;
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].Data, Utf16(u"\u00E9"));
}

}  // namespace
}  // namespace fen::formats
