/*
 * Checks that a settings subtree exports to registry text in its classic written forms, that the
 * text parsed and applied under a new guard gives back every key and byte, that an export handed
 * to a sink in pieces joins to the same text as the whole one, and that an import failing part way
 * changes nothing. Each test holds a SettingsGuard for its whole run. It builds its keys with Put,
 * which writes one value at a time.
 */
#include "platform/settings/registry_transfer.h"

#include <gtest/gtest.h>

#include "testing/settings_guard.h"

namespace fen::platform {
namespace {

using formats::ParseRegistryText;
using formats::RegistryChange;

// The header line and blank line that start every export; a key that does not exist gives this
// text and nothing more.
const std::string Head = "Windows Registry Editor Version 5.00\n\n";

// Takes the code units as they lie in memory, so the bytes are in the host's order, and adds a
// two-byte zero terminator: u"ab" gives six bytes. The hex(1) line expected below reads them as
// little-endian.
std::string Utf16(std::u16string_view text) {
    std::string bytes(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    return bytes.append(2, '\0');
}

std::string Repeat(std::string_view text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += text;
    return out;
}

// Creates the key below the current-user root, or opens it if it is there, writes one value and
// closes the key again. The status returned is the create's if that fails, otherwise the write's.
SettingsStatus Put(std::u16string_view path, std::u16string_view name, uint32_t type,
                   const std::string& data) {
    SettingsKey key = 0;
    SettingsStatus status = CreateSettingsKey(SettingsCurrentUser, path, SettingsAccessAll, key);
    if (status != SettingsStatus::Ok) return status;
    status = WriteSettingsValue(key, name, type, data.data(), static_cast<uint32_t>(data.size()));
    CloseSettingsKey(key);
    return status;
}

TEST(RegistryTextTest, ExportWritesTheClassicForms) {
    SettingsGuard store;
    ASSERT_EQ(Put(u"S\\App", u"Modified", SettingsTypeNumber, std::string("\x01\0\0\0", 4)),
              SettingsStatus::Ok);
    ASSERT_EQ(Put(u"S\\App\\#1", u"Type", SettingsTypeText, Utf16(u"Birthday")),
              SettingsStatus::Ok);
    ASSERT_EQ(Put(u"S\\App\\#1", u"Say \"hi\"", SettingsTypeText, Utf16(u"a\\b")),
              SettingsStatus::Ok);
    // Type 3 with an empty name is expected as "@=hex:00,ff".
    ASSERT_EQ(Put(u"S\\App\\#1", u"", 3, std::string("\x00\xff", 2)), SettingsStatus::Ok);
    ASSERT_EQ(Put(u"S\\App\\#1", u"Lines", SettingsTypeText, Utf16(u"a\nb")), SettingsStatus::Ok);
    // A number one byte long does not fit the four-byte dword form, so it is expected as hex(4).
    ASSERT_EQ(Put(u"S\\App\\#1", u"Short", SettingsTypeNumber, "\x07"), SettingsStatus::Ok);
    // Thirty bytes wrap after the first 21: the first line holds "\"Long\"=hex(b):" (14 columns),
    // 63 columns of "0a," and the backslash, 78 in all. The next line holds two spaces, 8 more
    // "0a," and the last byte.
    ASSERT_EQ(Put(u"S\\App\\#1", u"Long", 11, std::string(30, '\x0a')), SettingsStatus::Ok);
    std::string text;
    std::string error;
    ASSERT_EQ(ExportRegistryText(u"S\\App", text, error), SettingsStatus::Ok) << error;
    EXPECT_EQ(text,
              std::string("Windows Registry Editor Version 5.00\n"
                          "\n"
                          "[HKEY_CURRENT_USER\\S\\App]\n"
                          "\"Modified\"=dword:00000001\n"
                          "\n"
                          "[HKEY_CURRENT_USER\\S\\App\\#1]\n"
                          // Values come by name without regard to case; "@" has the empty one.
                          "@=hex:00,ff\n"
                          // A line break cannot stand in a quoted text, so it goes as bytes.
                          "\"Lines\"=hex(1):61,00,0a,00,62,00,00,00\n"
                          // Wrapped so that no line is longer than 80 columns.
                          "\"Long\"=hex(b):") +
                  Repeat("0a,", 21) + "\\\n  " + Repeat("0a,", 8) + "0a\n" +
                  "\"Say \\\"hi\\\"\"=\"a\\\\b\"\n"
                  "\"Short\"=hex(4):07\n"
                  "\"Type\"=\"Birthday\"\n"
                  "\n");

    // The same strings are reused; a missing key must still give the header alone, with no key
    // section.
    ASSERT_EQ(ExportRegistryText(u"S\\Missing", text, error), SettingsStatus::Ok);
    EXPECT_EQ(text, Head);
}

// The copy of the tree is taken before the first guard goes out of scope. The text is then applied
// under a second guard, and the tree read back is compared key by key and value by value, in the
// order CopySettingsTree gives.
TEST(RegistryTextTest, ExportThenImportGivesBackEveryByte) {
    std::vector<SettingsKeyCopy> original;
    std::string text;
    {
        SettingsGuard store;
        const struct {
            std::u16string path;
            std::u16string name;
            uint32_t type;
            std::string data;
        } values[] = {
            {u"S\\App", u"Modified", 4, std::string("\x01\0\0\0", 4)},
            {u"S\\App\\#1", u"Type", 1, Utf16(u"Occasion")},
            {u"S\\App\\#1", u"Description", 1, Utf16(u"\"Q\" \\ \u00C4rne \U0001F382 \u65E5")},
            {u"S\\App\\#1", u"TaskText", 1, Utf16(u"")},
            {u"S\\App\\#1", u"Tab", 1, Utf16(u"a\tb\r\n")},
            {u"S\\App\\#1", u"NoTerminator", 1, "a\0b\0"},
            {u"S\\App\\#1", u"Odd", 1, "abc"},
            {u"S\\App\\#1", u"Embedded", 1, Utf16(std::u16string(u"a\0b", 3))},
            {u"S\\App\\#1", u"Lone", 1, Utf16(std::u16string(1, char16_t(0xD800)))},
            {u"S\\App\\#1", u"DOBDay", 4, std::string("\xff\xff\xff\xff", 4)},
            {u"S\\App\\#1", u"Long number", 4, std::string(8, '\x01')},
            {u"S\\App\\#1", u"", 0, ""},
            {u"S\\App\\#1", u"Weird \\ \"name\" ]", 0x12345, std::string(200, '\x5a')},
            {u"S\\App\\#2\\Deeper", u"X", 3, ""},
        };
        for (const auto& value : values) {
            ASSERT_EQ(Put(value.path, value.name, value.type, value.data), SettingsStatus::Ok);
        }
        // A key with no values must still be in the text, or the key counts would differ.
        SettingsKey empty = 0;
        ASSERT_EQ(
            CreateSettingsKey(SettingsCurrentUser, u"S\\App\\#3 empty", SettingsAccessAll, empty),
            SettingsStatus::Ok);
        CloseSettingsKey(empty);
        std::string error;
        ASSERT_EQ(ExportRegistryText(u"S\\App", text, error), SettingsStatus::Ok) << error;
        ASSERT_EQ(CopySettingsTree(SettingsCurrentUser, u"S\\App", original), SettingsStatus::Ok);
    }
    SettingsGuard fresh;
    std::vector<RegistryChange> changes;
    std::string error;
    ASSERT_TRUE(ParseRegistryText(text, changes, error)) << error;
    ASSERT_EQ(ApplyRegistryChanges(changes, error), SettingsStatus::Ok) << error;
    std::vector<SettingsKeyCopy> restored;
    ASSERT_EQ(CopySettingsTree(SettingsCurrentUser, u"S\\App", restored), SettingsStatus::Ok);
    ASSERT_EQ(restored.size(), original.size());
    for (size_t i = 0; i < original.size(); ++i) {
        EXPECT_EQ(restored[i].Path, original[i].Path);
        ASSERT_EQ(restored[i].Values.size(), original[i].Values.size()) << original[i].Path;
        for (size_t v = 0; v < original[i].Values.size(); ++v) {
            EXPECT_EQ(restored[i].Values[v].Name, original[i].Values[v].Name);
            EXPECT_EQ(restored[i].Values[v].Type, original[i].Values[v].Type);
            EXPECT_EQ(restored[i].Values[v].Data, original[i].Values[v].Data)
                << original[i].Values[v].Name;
        }
    }
}

// A value far larger than a piece is handed on in pieces that join to the same text as the
// whole export, reads back byte for byte, and stops at once when the destination refuses.
TEST(RegistryTextTest, ExportInPiecesGivesTheSameText) {
    SettingsGuard store;
    // 300,000 bytes, many times a piece, filled with a repeating pattern so that a piece lost or
    // doubled changes the joined text.
    std::string big(300 * 1000, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7 % 251);
    ASSERT_EQ(Put(u"S\\App\\#1", u"Big", 3, big), SettingsStatus::Ok);
    ASSERT_EQ(Put(u"S\\App\\#2", u"Type", SettingsTypeText, Utf16(u"Birthday")),
              SettingsStatus::Ok);
    std::string whole;
    std::string error;
    ASSERT_EQ(ExportRegistryText(u"S\\App", whole, error), SettingsStatus::Ok) << error;
    std::string joined;
    int pieces = 0;
    ASSERT_EQ(ExportRegistryText(
                  u"S\\App",
                  [&](std::string_view piece) {
                      joined += piece;
                      ++pieces;
                      return true;
                  },
                  error),
              SettingsStatus::Ok)
        << error;
    EXPECT_GT(pieces, 1);
    EXPECT_EQ(joined, whole);
    std::vector<RegistryChange> changes;
    ASSERT_TRUE(ParseRegistryText(whole, changes, error)) << error;
    // Keys and values each count as a change: [S\App], [#1], Big, [#2] and Type make five, so Big
    // is the third.
    ASSERT_EQ(changes.size(), 5u);
    EXPECT_EQ(changes[2].Name, u"Big");
    EXPECT_TRUE(changes[2].Data == big);
    // Every line, the last included, is checked against the 80-column limit.
    for (size_t start = 0, end = 0; start < whole.size(); start = end + 1) {
        end = whole.find('\n', start);
        ASSERT_LE(end - start, 80u) << "line at " << start;
    }

    pieces = 0;
    EXPECT_EQ(ExportRegistryText(
                  u"S\\App",
                  [&pieces](std::string_view) {
                      ++pieces;
                      return false;
                  },
                  error),
              SettingsStatus::Failed);
    // The sink is called once, refuses, and the export stops there with Failed.
    EXPECT_EQ(pieces, 1);
}

TEST(RegistryTextTest, ImportIsAllOrNothing) {
    SettingsGuard store;
    ASSERT_EQ(Put(u"S\\App\\#1", u"Keep", 4, std::string("\x05\0\0\0", 4)), SettingsStatus::Ok);
    // The second key's name is too long for the store, so the import must change nothing.
    const std::string text = Head + "[-HKEY_CURRENT_USER\\S\\App\\#1]\n" +
                             "[HKEY_CURRENT_USER\\S\\App\\#2]\n\"A\"=dword:00000001\n" +
                             "[HKEY_CURRENT_USER\\S\\" + std::string(256, 'x') + "]\n";
    std::vector<RegistryChange> changes;
    std::string error;
    ASSERT_TRUE(ParseRegistryText(text, changes, error)) << error;
    EXPECT_NE(ApplyRegistryChanges(changes, error), SettingsStatus::Ok);
    // The error must name the key that could not be stored; only the start of its long name is
    // matched.
    EXPECT_NE(error.find("HKEY_CURRENT_USER\\S\\xxx"), std::string::npos) << error;
    std::vector<SettingsKeyCopy> tree;
    ASSERT_EQ(CopySettingsTree(SettingsCurrentUser, u"S\\App", tree), SettingsStatus::Ok);
    // S\App and #1 alone: the deletion of #1 and the creation of #2 before the failing key were
    // both undone.
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[1].Path, "#1");
}

}  // namespace
}  // namespace fen::platform
