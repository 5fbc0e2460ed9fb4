// Texts that another program left in the store, with control characters, direction marks,
// unpaired surrogates and names of 127 units: fennimore-cli list must run, every entry must
// stay one line of six fields, and every row of the list must draw inside its own place.
#include <gtest/gtest.h>
#include <stdio.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "data/entry_store.h"
#include "list/row_painter.h"
#include "platform/window/graphics.h"
#include "testing/settings_guard.h"
#include "platform/settings/settings_store.h"
#include "resources/bitmap_resources.h"

namespace fen::reliability {
namespace {

struct HostileText {
    const char* Name;
    std::u16string Units;
};

std::u16string Repeat(char16_t unit, size_t count) {
    return std::u16string(count, unit);
}

const HostileText HostileTexts[] = {
    {"LineBreaks", u"Ann\nLee\rNext\r\nLine"},
    {"TabsAndEscape", u"a\tb\x1B[31mred\x1B[0m\\t"},
    {"NulInside", std::u16string(u"before\0after", 12)},
    {"OtherControls", u"\x01\x07\x08\x0B\x0C\x7F\x85\x2028\x2029"},
    {"RightToLeftMarks", u"\x202E\x200F\x05D0\x05D1\x202C\x2066x\x2069"},
    {"LoneHighSurrogate", u"end\xD83D"},
    {"LoneLowSurrogate", u"\xDE00start"},
    {"SurrogatePairCutAt30", Repeat(u'x', 29) + u"\xD83D\xDE00"},
    {"LongestReadable", Repeat(u'W', 127)},
    {"OneTooLong", Repeat(u'W', 128)},
    {"AmpersandsAndSpaces", u"  &&&Tom & Jerry&  "},
};

// Appends the terminating NUL and gives the size in bytes, two per UTF-16 unit: "Birthday" is 8
// units plus the NUL, so 9 units and 18 bytes. For NulInside the inner NUL is written too, because
// the size comes from units.size() and not from the first NUL.
bool WriteText(platform::SettingsKey key, std::u16string_view name, const std::u16string& text) {
    std::u16string units = text;
    units.push_back(u'\0');
    return platform::WriteSettingsValue(key, name, platform::SettingsTypeText, units.data(),
                                        static_cast<uint32_t>(units.size() * 2)) ==
           platform::SettingsStatus::Ok;
}

// The number is written as its four raw bytes.
bool WriteNumber(platform::SettingsKey key, std::u16string_view name, int32_t value) {
    return platform::WriteSettingsValue(key, name, platform::SettingsTypeNumber, &value, 4) ==
           platform::SettingsStatus::Ok;
}

// One birthday and one occasion per hostile text.
void StoreHostileEntries() {
    // Numbering starts at 1 and is raised as each path is built, so the keys run from #1 to #22.
    // The dates use the raised value: the entry at #1 sees number 2, so DOBDay is 2 % 28 + 1 = 3
    // and DOBMonth is 2 % 12 + 1 = 3.
    int number = 1;
    for (const HostileText& text : HostileTexts) {
        // Each text is stored twice, as a birthday and as an occasion, so every test expects twice
        // the table's size, 22 entries.
        for (const bool birthday : {true, false}) {
            const std::u16string path = std::u16string(ApplicationKey) + u"\\#" +
                                        std::u16string(WideString::FromNumber(number++).View());
            platform::SettingsKey key = 0;
            // A fatal assertion in a void helper only returns from the helper, so a failed create
            // leaves the later entries unwritten and the count checks then fail.
            ASSERT_EQ(platform::CreateSettingsKey(platform::SettingsCurrentUser, path,
                                                  platform::SettingsAccessAll, key),
                      platform::SettingsStatus::Ok);
            if (birthday) {
                // A birthday puts the text in both name fields; an occasion puts it in both of its
                // texts.
                EXPECT_TRUE(WriteText(key, u"Type", u"Birthday"));
                EXPECT_TRUE(WriteText(key, u"FirstName", text.Units));
                EXPECT_TRUE(WriteText(key, u"LastName", text.Units));
            } else {
                EXPECT_TRUE(WriteText(key, u"Type", u"Occasion"));
                EXPECT_TRUE(WriteText(key, u"Description", text.Units));
                EXPECT_TRUE(WriteText(key, u"TaskText", text.Units));
            }
            EXPECT_TRUE(WriteNumber(key, u"DOBDay", number % 28 + 1));
            EXPECT_TRUE(WriteNumber(key, u"DOBMonth", number % 12 + 1));
            EXPECT_TRUE(WriteNumber(key, u"Schedule", 7));
            // Each subkey is closed before the next is created.
            platform::CloseSettingsKey(key);
        }
    }
}

// Splits on '\n' only, so any '\r' stays inside a line for the check below. A final newline adds
// no empty line, but a blank line in the middle does: "a\n\nb" gives "a", "" and "b". Empty output
// gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

TEST(ReliabilityHostileTextTest, ListKeepsOneLinePerEntry) {
    platform::SettingsGuard settings;
    StoreHostileEntries();
    // The list is checked in its default order and sorted by name; both must hold.
    for (const char* order : {"", " --by-name"}) {
        const std::string command = std::string(FEN_CLI_PATH) + " list" + order;
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        std::array<char, 4096> buffer{};
        // Reads until fread returns 0, at the end of the output or on a read error.
        for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
            output.append(buffer.data(), n);
        // pclose gives the child's wait status, which is 0 only for a normal exit with code 0.
        const int status = pclose(pipe);
        ASSERT_EQ(status, 0) << command;
        const std::vector<std::string> lines = Lines(output);
        // A text that breaks a line adds a line and fails this count before the field checks run.
        ASSERT_EQ(lines.size(), std::size(HostileTexts) * 2) << output;
        for (const std::string& line : lines) {
            // Five tabs means six fields, so no text may bring its own tab.
            EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 5) << line;
            EXPECT_EQ(line.find('\r'), std::string::npos) << line;
        }
    }
}

// The program's own loader gives every entry the same way.
TEST(ReliabilityHostileTextTest, LoaderKeepsEveryEntryWithinItsLimits) {
    platform::SettingsGuard settings;
    StoreHostileEntries();
    EntryStore store;
    store.LoadAll();
    ASSERT_EQ(store.Count(), static_cast<int32_t>(std::size(HostileTexts) * 2));
    for (int32_t i = 0; i < store.Count(); ++i) {
        const ReminderEntry* entry = store.At(i);
        // Three of the loaded texts are checked against MaxTextLength, which covers the 127- and
        // 128-unit names.
        EXPECT_LE(entry->FirstName.Length(), MaxTextLength);
        EXPECT_LE(entry->Description.Length(), MaxTextLength);
        EXPECT_LE(entry->TaskText.Length(), MaxTextLength);
    }
}

// Paints rows of the list into a surface three rows high, the row in the middle.
class RowSurface {
public:
    // 240 by 90 pixels holds three 30-pixel bands, and the row is painted in the middle one, from
    // y 30.
    static constexpr int32_t Width = 240;
    static constexpr int32_t Height = 90;
    static constexpr int32_t Top = 30;

    RowSurface() {
        // Resources are registered before any bitmap is loaded from them.
        RegisterBitmapResources();
        Bitmaps = {platform::LoadBitmap(109), platform::LoadBitmap(104), platform::LoadBitmap(106),
                   platform::LoadBitmap(110), platform::LoadBitmap(105), platform::LoadBitmap(107),
                   platform::LoadBitmap(108)};
        // The same face at normal weight (400) and bold weight (700).
        Fonts = {platform::CreateFont({u"System", 13, 400}),
                 platform::CreateFont({u"System", 13, 700})};
    }
    ~RowSurface() {
        for (platform::BitmapHandle bitmap :
             {Bitmaps.BirthdayPicture, Bitmaps.BirthdayMask, Bitmaps.OccasionPicture,
              Bitmaps.OccasionMask, Bitmaps.CardMark, Bitmaps.GiftMark, Bitmaps.TaskMark})
            platform::DeleteBitmap(bitmap);
        platform::DeleteFont(Fonts.Normal);
        platform::DeleteFont(Fonts.Bold);
    }
    RowSurface(const RowSurface&) = delete;
    RowSurface& operator=(const RowSurface&) = delete;

    std::vector<platform::Color> Paint(const ReminderEntry& entry, bool selected) const {
        // A fresh surface filled with one colour on every call, so that the hostile and plain
        // paints start from the same pixels.
        const platform::BitmapHandle surface = platform::CreateBitmap(Width, Height, 0x123456);
        const platform::DeviceContext context =
            platform::CreateCompatibleContext(platform::DeviceContext::None);
        platform::SelectBitmap(context, surface);
        RowPainter(Bitmaps, Fonts).Paint(context, 0, Width, Top, entry, selected);
        // The context is freed before the pixels are read; the surface is freed only after.
        platform::DeleteContext(context);
        std::vector<platform::Color> pixels;
        pixels.reserve(Width * Height);
        // Pixels are stored row by row, so (x, y) is at y * Width + x, the index the test uses.
        for (int32_t y = 0; y < Height; ++y) {
            for (int32_t x = 0; x < Width; ++x)
                pixels.push_back(platform::GetBitmapPixel(surface, x, y));
        }
        platform::DeleteBitmap(surface);
        return pixels;
    }

    // The name's own place in the row: what a name may change.
    static bool InNamePlace(int32_t x, int32_t y) {
        // Rows 30 to 42 (13 pixels, the font's height) and columns 24 to 185, since 240 - 54 = 186
        // is excluded. Any pixel outside this box must match the plain paint.
        return y >= Top && y < Top + 13 && x >= 24 && x < Width - 54;
    }

private:
    ListBitmaps Bitmaps;
    ListFonts Fonts;
};

// A name of line breaks, direction marks or broken surrogates must not push the date, the
// days phrase, the marks or the next rows aside: everything outside the name's place is drawn
// exactly as for a plain name.
TEST(ReliabilityHostileTextTest, RowsDrawWithinTheirOwnPlace) {
    platform::SettingsGuard settings;
    StoreHostileEntries();
    EntryStore store;
    store.LoadAll();
    ASSERT_EQ(store.Count(), static_cast<int32_t>(std::size(HostileTexts) * 2));
    const RowSurface surface;
    for (int32_t i = 0; i < store.Count(); ++i) {
        const ReminderEntry& entry = *store.At(i);
        // The copy keeps every other field, so only the texts differ between the two paints.
        ReminderEntry plain = entry;
        // One visible letter stands in the name place, and the last name is emptied.
        plain.FirstName = WideString(u"A");
        plain.LastName = WideString();
        plain.Description = WideString(u"A");
        // The selected and unselected looks each get their own comparison.
        for (const bool selected : {false, true}) {
            const std::vector<platform::Color> hostile = surface.Paint(entry, selected);
            const std::vector<platform::Color> expected = surface.Paint(plain, selected);
            // Counts pixels outside the name place that differ from the plain paint; any such
            // pixel means the hostile text drew or pushed something beyond its own place.
            int32_t strayPixels = 0;
            for (int32_t y = 0; y < RowSurface::Height; ++y) {
                for (int32_t x = 0; x < RowSurface::Width; ++x) {
                    const size_t at = static_cast<size_t>(y * RowSurface::Width + x);
                    if (!RowSurface::InNamePlace(x, y) && hostile[at] != expected[at])
                        ++strayPixels;
                }
            }
            // The message names the entry's key and whether it was selected, so the failing entry
            // can be found.
            EXPECT_EQ(strayPixels, 0)
                << "entry " << entry.EntryKey.ToUtf8() << (selected ? " selected" : "");
        }
    }
}

}  // namespace
}  // namespace fen::reliability
