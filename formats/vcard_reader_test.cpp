/*
 * Checks the vCard reader from the outside, through ReadVCards and ParseVCardBirthday. It covers
 * damaged input, line and encoding forms, birthday and anniversary values, a sweep over fixture
 * files cut at every length together with a fuzz corpus, and a memory bound on long runs of
 * separators. Most tables build input bytes, read them and compare the cards with Expected rows
 * through ExpectContacts, which checks names and the birthday only. Anniversaries and the
 * unreadable flag are checked in a test of their own.
 */
#include "formats/vcard_reader.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fen::formats {
namespace {

// One card as a table wants it: the anniversary and the two unreadable flags are left out, so
// ExpectContacts never compares them.
struct Expected {
    std::u16string FirstName;
    std::u16string LastName;
    std::optional<CalendarDate> Birthday;
};

// Two empty dates are equal, and so are two that hold the same Year, Month and Day; an empty date
// and a set one are never equal.
bool SameDate(const std::optional<CalendarDate>& a, const std::optional<CalendarDate>& b) {
    if (a.has_value() != b.has_value()) return false;
    if (!a) return true;
    return a->Year == b->Year && a->Month == b->Month && a->Day == b->Day;
}

// Text for a failed comparison, with unpadded fields: {1970, 3, 1} prints as 1970-3-1, and an
// empty date prints as none.
std::string Describe(const std::optional<CalendarDate>& date) {
    if (!date) return "none";
    return std::to_string(date->Year) + "-" + std::to_string(date->Month) + "-" +
           std::to_string(date->Day);
}

// The count is asserted first, so a wrong count stops this helper before any index past the
// shorter list is read. The two SCOPED_TRACE lines add the case name and the card index to every
// failure below.
void ExpectContacts(const std::vector<VCardContact>& actual, const std::vector<Expected>& expected,
                    const char* name) {
    SCOPED_TRACE(name);
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        // Names are compared with == inside EXPECT_TRUE, so a failure shows the trace but not the
        // two texts.
        EXPECT_TRUE(actual[i].FirstName == expected[i].FirstName);
        EXPECT_TRUE(actual[i].LastName == expected[i].LastName);
        EXPECT_TRUE(SameDate(actual[i].Birthday, expected[i].Birthday))
            << Describe(actual[i].Birthday) << " vs " << Describe(expected[i].Birthday);
    }
}

// Encodes text as UTF-16 after its BOM, one char16_t at a time, in the byte order littleEndian
// picks: ü (0x00FC) becomes FC 00 after FF FE, or 00 FC after FE FF.
std::string Utf16Bytes(std::u16string_view text, bool littleEndian) {
    std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes.push_back(littleEndian ? low : high);
        bytes.push_back(littleEndian ? high : low);
    }
    return bytes;
}

// The birthday most rows expect, written in the inputs as 19700301 or 1970-03-01.
constexpr CalendarDate March1st1970{1970, 3, 1};

// In each row the damage costs only the damaged property or line, and the cards around it are
// still read with their other fields.
TEST(VCardReaderTest, DamagedInputStillYieldsTheReadableCards) {
    struct Case {
        const char* Name;
        std::string Input;
        std::vector<Expected> Want;
    };
    // The binary noise row passes the length 12 because its bytes start with a NUL: built from a
    // plain const char*, the string would end there and be empty. In the unclosed quote row, N is
    // lost whole, so the card takes its FN as the first name, as it does for an empty N.
    const std::vector<Case> cases = {
        {"empty", "", {}},
        {"no card at all", "hello\r\nN:Smith;Ann\r\n", {}},
        {"binary noise", std::string("\0\xff\x01:\x80\r\n;;;:\n", 12), {}},
        // END:VCARD lost: the next BEGIN ends the card, and the next card is still read.
        {"missing end",
         "BEGIN:VCARD\nN:Smith;Ann\nBDAY:19700301\nBEGIN:VCARD\nN:Lee;Bo\nEND:VCARD\n",
         {{u"Ann", u"Smith", March1st1970}, {u"Bo", u"Lee", {}}}},
        {"truncated in the middle of a card",
         "BEGIN:VCARD\r\nN:Smith;Ann\r\nBDAY:1970-0",
         {{u"Ann", u"Smith", {}}}},
        // A soft break on the last line must not swallow the END and the next card.
        {"dangling soft break",
         "BEGIN:VCARD\nN;ENCODING=QUOTED-PRINTABLE:Smith;Ann=\nEND:VCARD\n"
         "BEGIN:VCARD\nN:Lee;Bo\nEND:VCARD\n",
         {{u"Ann", u"Smith", {}}, {u"Bo", u"Lee", {}}}},
        {"unclosed quote in a parameter",
         "BEGIN:VCARD\nN;X-A=\"oops:Smith;Ann\nFN:Ann Smith\nEND:VCARD\n",
         {{u"Ann Smith", u"", {}}}},
        {"lines without a colon are skipped",
         "BEGIN:VCARD\ngarbage\nN:Smith;Ann\n\n\nEND:VCARD\n",
         {{u"Ann", u"Smith", {}}}},
        {"stray END before any card",
         "END:VCARD\nBEGIN:VCARD\nN:Lee;Bo\nEND:VCARD\n",
         {{u"Bo", u"Lee", {}}}},
        {"bad birthday, card kept",
         "BEGIN:VCARD\nN:Smith;Ann\nBDAY:1970-02-30\nEND:VCARD\n",
         {{u"Ann", u"Smith", {}}}},
    };
    for (const Case& c : cases)
        ExpectContacts(ReadVCards(c.Input), c.Want, c.Name);
}

// Each row sends one line-ending, folding, charset or encoding form through ReadVCards and expects
// the names and birthday that the plain UTF-8 form gives.
TEST(VCardReaderTest, ReadsEveryLineAndEncodingForm) {
    struct Case {
        const char* Name;
        std::string Input;
        std::vector<Expected> Want;
    };
    const std::vector<Case> cases = {
        {"CRLF, LF and lone CR",
         "BEGIN:VCARD\r\nN:Smith;Ann\r\nEND:VCARD\nBEGIN:VCARD\rN:Lee;Bo\rEND:VCARD\r",
         {{u"Ann", u"Smith", {}}, {u"Bo", u"Lee", {}}}},
        {"folded with space and TAB",
         "BEGIN:VCARD\r\nN:Smi\r\n th;A\r\n\tnn\r\nBD\r\n AY:1970\r\n 0301\r\nEND:VCARD\r\n",
         {{u"Ann", u"Smith", March1st1970}}},
        // Unfolding happens on bytes: a UTF-8 sequence split over two lines joins again.
        {"fold inside a UTF-8 sequence",
         "BEGIN:VCARD\nN:M\xC3\n \xBCller;J\xC3\xBCrgen\nEND:VCARD\n",
         {{u"J\u00FCrgen", u"M\u00FCller", {}}}},
        {"2.1 quoted-printable with soft breaks and CHARSET",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FC=\r\n"
         "ller;J=FC=\r\nrgen\r\nEND:VCARD\r\n",
         {{u"J\u00FCrgen", u"M\u00FCller", {}}}},
        {"bare 2.1 parameters",
         "BEGIN:VCARD\nN;CHARSET=UTF-8;QUOTED-PRINTABLE:=C3=89lise;Ren=C3=A9\nEND:VCARD\n",
         {{u"Ren\u00E9", u"\u00C9lise", {}}}},
        {"CHARSET on a plain 8-bit value",
         "BEGIN:VCARD\nN;CHARSET=windows-1252:Fran\xE7ois;Ren\xE9\nEND:VCARD\n",
         {{u"Ren\u00E9", u"Fran\u00E7ois", {}}}},
        {"8-bit text without CHARSET",
         "BEGIN:VCARD\nN:M\xFCller;J\xFCrgen\nEND:VCARD\n",
         {{u"J\u00FCrgen", u"M\u00FCller", {}}}},
        {"group prefix and lower-case names",
         "begin:vcard\nitem1.n:Smith;Ann\nitem2.bday:19700301\nend:vcard\n",
         {{u"Ann", u"Smith", March1st1970}}},
        {"quoted parameter with ; and :",
         "BEGIN:VCARD\nN;X-NOTE=\"a;b:c\":Smith;Ann\nEND:VCARD\n",
         {{u"Ann", u"Smith", {}}}},
        {"escapes, N split only on bare ;",
         "BEGIN:VCARD\nN:O\\;Neil\\\\;Ann\\, Jr\\nX;Q;;\nEND:VCARD\n",
         {{u"Ann, Jr\nX", u"O;Neil\\", {}}}},
        {"given name only", "BEGIN:VCARD\nN:;John;;;\nEND:VCARD\n", {{u"John", u"", {}}}},
        {"empty N falls back to FN",
         "BEGIN:VCARD\nN:;;;;\nFN:Dr. Ann Smith\\, PhD\nEND:VCARD\n",
         {{u"Dr. Ann Smith, PhD", u"", {}}}},
        {"no names at all", "BEGIN:VCARD\nBDAY:19700301\nEND:VCARD\n", {{u"", u"", March1st1970}}},
        {"UTF-8 BOM",
         "\xEF\xBB\xBF"
         "BEGIN:VCARD\nN:Smith;Ann\nEND:VCARD\n",
         {{u"Ann", u"Smith", {}}}},
        {"UTF-16LE with BOM",
         Utf16Bytes(u"BEGIN:VCARD\r\nN:M\u00FCller;Ann\r\nBDAY:1970-03-01\r\nEND:VCARD\r\n", true),
         {{u"Ann", u"M\u00FCller", March1st1970}}},
        {"UTF-16BE with BOM",
         Utf16Bytes(u"BEGIN:VCARD\nN:\u5F20;\u4E09\nEND:VCARD\n", false),
         {{u"\u4E09", u"\u5F20", {}}}},
        {"Apple's omitted year",
         "BEGIN:VCARD\nN:Smith;Ann\nBDAY;X-APPLE-OMIT-YEAR=1604:1604-04-15\nEND:VCARD\n",
         {{u"Ann", u"Smith", CalendarDate{0, 4, 15}}}},
        // A base64 photo folded over many lines ends in "=" padding; it is no soft break.
        {"folded base64 photo ending in =",
         "BEGIN:VCARD\nPHOTO;ENCODING=b;TYPE=JPEG:AAAA\n AAA=\nN:Smith;Ann\nEND:VCARD\n",
         {{u"Ann", u"Smith", {}}}},
        {"first usable birthday wins",
         "BEGIN:VCARD\nN:Smith;Ann\nBDAY:unknown\nBDAY:19700301\nBDAY:19800101\nEND:VCARD\n",
         {{u"Ann", u"Smith", March1st1970}}},
    };
    for (const Case& c : cases)
        ExpectContacts(ReadVCards(c.Input), c.Want, c.Name);
}

// Checks a date against the calendar without calling the reader, so the sweep below holds the
// reader's dates to a rule of its own. 29 February passes the table and is then refused in a year
// that is not a leap year: 1971 and 1900 fail, 1972 and 2000 pass. Year 0 is the year-less form,
// and 29 February with Year 0 passes.
bool IsRealDay(const CalendarDate& date) {
    static constexpr int32_t Lengths[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (date.Month < 1 || date.Month > 12 || date.Day < 1) return false;
    if (date.Day > Lengths[date.Month - 1]) return false;
    const bool leap = (date.Year % 4 == 0 && date.Year % 100 != 0) || date.Year % 400 == 0;
    return !(date.Month == 2 && date.Day == 29 && date.Year != 0 && !leap);
}

// The fixture cards, whole and cut off after every byte, and the fuzz corpus: each gives a list
// of cards without harm, and every birthday handed out is a real day.
TEST(VCardReaderTest, FixturesTheirTruncationsAndTheFuzzCorpusReadSafely) {
    // With EveryTruncation the file is read cut after each byte, from zero bytes up to the whole
    // file; without it the file is read only whole, as the corpus is.
    struct Folder {
        const char* Path;
        bool EveryTruncation;
    };
    size_t files = 0;
    for (const Folder folder :
         {Folder{FEN_VCARD_FIXTURES, true}, Folder{FEN_VCARD_CORPUS, false}}) {
        for (const auto& item : std::filesystem::recursive_directory_iterator(folder.Path)) {
            if (!item.is_regular_file()) continue;
            std::ifstream file(item.path(), std::ios::binary);
            // The whole file as raw bytes: binary mode keeps CR and every other byte as stored.
            const std::string bytes((std::istreambuf_iterator<char>(file)), {});
            ++files;
            // A file of n bytes is read n + 1 times when every truncation is wanted, at lengths 0
            // through n inclusive; this is why the loop uses <=.
            size_t length = folder.EveryTruncation ? 0 : bytes.size();
            for (; length <= bytes.size(); ++length) {
                // A view of the first length bytes, so no copy of the prefix is made for each cut.
                const std::string_view cut = std::string_view(bytes).substr(0, length);
                for (const VCardContact& contact : ReadVCards(cut)) {
                    // Cards without a birthday pass. The assertion ends the test at the first
                    // impossible date, and its message gives the file and the cut length.
                    if (!contact.Birthday) continue;
                    ASSERT_TRUE(IsRealDay(*contact.Birthday))
                        << item.path() << " cut at " << length;
                }
            }
        }
    }
    // Keeps the test from passing with nothing read: empty folders would leave the loops nothing
    // to check.
    EXPECT_GT(files, 10u);
}

// Tests ParseVCardBirthday on its own. Each row gives a value, the X-APPLE-OMIT-YEAR year if there
// is one, and the wanted date, or none for a value that names no day.
TEST(VCardReaderTest, BirthdayForms) {
    struct Case {
        const char* Name;
        std::u16string Value;
        std::optional<int32_t> OmitYear;
        std::optional<CalendarDate> Want;
    };
    // A written year 0000 gives no date, which leaves a Year of 0 free to mean a year left out.
    // The omit-year clears only a year equal to it: 1970-03-01 with the marker 1604 keeps 1970,
    // and 1604-04-15 without the marker keeps 1604.
    const std::vector<Case> cases = {
        // Bad values first: each gives no date.
        {"empty", u"", {}, {}},
        {"text", u"circa 1800", {}, {}},
        {"year only", u"1970", {}, {}},
        {"year and month", u"1970-03", {}, {}},
        {"month only", u"--03", {}, {}},
        {"day only", u"---01", {}, {}},
        {"month 13", u"19701301", {}, {}},
        {"day 0", u"1970-03-00", {}, {}},
        {"30 February", u"1970-02-30", {}, {}},
        {"29 February in a common year", u"19710229", {}, {}},
        {"year 0000 does not exist", u"0000-04-15", {}, {}},
        {"garbage after T", u"1970-03-01Tnoon", {}, {}},
        {"misplaced dashes", u"197-003-01", {}, {}},
        {"basic", u"19700301", {}, CalendarDate{1970, 3, 1}},
        {"extended", u"1970-03-01", {}, CalendarDate{1970, 3, 1}},
        {"padded with blanks", u" 1970-03-01\t", {}, CalendarDate{1970, 3, 1}},
        // The date as written, never moved by a time zone.
        {"date-time UTC late", u"1970-03-01T23:30:00Z", {}, CalendarDate{1970, 3, 1}},
        {"date-time basic UTC", u"19700301T000000Z", {}, CalendarDate{1970, 3, 1}},
        {"date-time with offset", u"1970-03-01T00:00:00+14:00", {}, CalendarDate{1970, 3, 1}},
        {"date-time with fraction", u"1970-03-01T00:00:00.000Z", {}, CalendarDate{1970, 3, 1}},
        {"date-time local", u"19700301t102200", {}, CalendarDate{1970, 3, 1}},
        {"year-less basic", u"--0415", {}, CalendarDate{0, 4, 15}},
        {"year-less extended", u"--04-15", {}, CalendarDate{0, 4, 15}},
        {"year-less 29 February", u"--0229", {}, CalendarDate{0, 2, 29}},
        {"year-less 30 February", u"--0230", {}, {}},
        {"Apple omitted year", u"1604-04-15", 1604, CalendarDate{0, 4, 15}},
        {"Apple omitted year on 29 February", u"1604-02-29", 1604, CalendarDate{0, 2, 29}},
        {"omit-year of another year keeps it", u"1970-03-01", 1604, CalendarDate{1970, 3, 1}},
        {"1604 without the marker is a year", u"1604-04-15", {}, CalendarDate{1604, 4, 15}},
        {"29 February 2000", u"20000229", {}, CalendarDate{2000, 2, 29}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::optional<CalendarDate> got = ParseVCardBirthday(c.Value, c.OmitYear);
        EXPECT_TRUE(SameDate(got, c.Want)) << Describe(got) << " vs " << Describe(c.Want);
    }
}

// What the anniversary becomes for each way address books write one. Bad and unwanted forms
// come first; "unreadable" means a date was written that names no day.
TEST(VCardReaderTest, AnniversaryForms) {
    // Lines goes between the fixed N line and END:VCARD. Unreadable is the AnniversaryUnreadable
    // value wanted.
    struct Case {
        const char* Name;
        std::string Lines;  // between N and END:VCARD
        std::optional<CalendarDate> Want;
        bool Unreadable;
    };
    // June13th has Year 0, the date that a year-less value or Apple's omitted year reads to.
    constexpr CalendarDate June13th2004{2004, 6, 13};
    constexpr CalendarDate June13th{0, 6, 13};
    // An X-ABDATE counts only with an X-ABLabel of the same group, in either order and whatever
    // the case of the group (ITEM2 matches item2); without a group no label is tied to it. An
    // X-ABDATE that is ignored is no anniversary at all, so it leaves the unreadable flag false.
    // The named properties win over Apple's even when written after it, and an unreadable named
    // one still lets a readable later form through.
    const std::vector<Case> cases = {
        {"none", "BDAY:19700301\n", {}, false},
        {"text value", "ANNIVERSARY;VALUE=text:our wedding\n", {}, true},
        {"30 February", "X-ANNIVERSARY:2004-02-30\n", {}, true},
        {"29 February in a common year", "ANNIVERSARY:20030229\n", {}, true},
        // An unlabelled X-ABDATE, or one labelled otherwise, is some other date.
        {"Apple date without label", "item1.X-ABDATE:2004-06-13\n", {}, false},
        {"Apple date labelled other",
         "item1.X-ABDATE:2004-06-13\nitem1.X-ABLabel:_$!<Other>!$_\n",
         {},
         false},
        {"Apple label of another group",
         "item1.X-ABDATE:2004-06-13\nitem2.X-ABLabel:_$!<Anniversary>!$_\n",
         {},
         false},
        {"Apple date without group",
         "X-ABDATE:2004-06-13\nX-ABLabel:_$!<Anniversary>!$_\n",
         {},
         false},
        {"4.0 basic", "ANNIVERSARY:20040613\n", June13th2004, false},
        {"4.0 date-time", "ANNIVERSARY:20040613T150000Z\n", June13th2004, false},
        {"4.0 without year", "ANNIVERSARY:--0613\n", June13th, false},
        {"4.0 with VALUE=date", "ANNIVERSARY;VALUE=date:2004-06-13\n", June13th2004, false},
        {"3.0 X-ANNIVERSARY", "X-ANNIVERSARY:2004-06-13\n", June13th2004, false},
        {"3.0 X-ANNIVERSARY without year", "X-ANNIVERSARY:--06-13\n", June13th, false},
        {"Evolution", "X-EVOLUTION-ANNIVERSARY:2004-06-13\n", June13th2004, false},
        {"KAddressBook", "X-KADDRESSBOOK-X-Anniversary:2004-06-13\n", June13th2004, false},
        {"lower case with group", "item9.anniversary:20040613\n", June13th2004, false},
        {"Apple label after the date",
         "item1.X-ABDATE;type=pref:2004-06-13\nitem1.X-ABLabel:_$!<Anniversary>!$_\n", June13th2004,
         false},
        {"Apple label before the date, groups in other case",
         "ITEM2.X-ABLabel:_$!<Anniversary>!$_\nitem2.X-ABDATE:2004-06-13\n", June13th2004, false},
        {"Apple label of the user's own",
         "item1.X-ABDATE:2004-06-13\nitem1.X-ABLabel:Wedding anniversary\n", June13th2004, false},
        {"Apple omitted year",
         "item1.X-ABDATE;X-APPLE-OMIT-YEAR=1604:1604-06-13\nitem1.X-ABLabel:_$!<Anniversary>!$_\n",
         June13th, false},
        {"Apple: the labelled one among other dates",
         "item1.X-ABDATE:1999-01-01\nitem1.X-ABLabel:_$!<Other>!$_\n"
         "item2.X-ABDATE:2004-06-13\nitem2.X-ABLabel:_$!<Anniversary>!$_\n",
         June13th2004, false},
        {"first readable wins", "ANNIVERSARY:soon\nX-ANNIVERSARY:20040613\nANNIVERSARY:19990101\n",
         June13th2004, false},
        {"named property before Apple's",
         "item1.X-ABDATE:1999-01-01\nitem1.X-ABLabel:_$!<Anniversary>!$_\n"
         "ANNIVERSARY:20040613\n",
         June13th2004, false},
        {"Apple's when the named one is unreadable",
         "ANNIVERSARY:soon\nitem1.X-ABDATE:2004-06-13\nitem1.X-ABLabel:_$!<Anniversary>!$_\n",
         June13th2004, false},
        // The birthday is read as it always is beside an anniversary.
        {"beside a birthday", "BDAY:19700301\nANNIVERSARY:20040613\n", June13th2004, false},
    };
    // Each row is wrapped in a 4.0 card named Smith;Ann, so exactly one card must come out with
    // those names, whatever the anniversary lines hold.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<VCardContact> cards =
            ReadVCards("BEGIN:VCARD\nVERSION:4.0\nN:Smith;Ann\n" + c.Lines + "END:VCARD\n");
        ASSERT_EQ(cards.size(), 1u);
        EXPECT_TRUE(cards[0].FirstName == u"Ann" && cards[0].LastName == u"Smith");
        EXPECT_TRUE(SameDate(cards[0].Anniversary, c.Want))
            << Describe(cards[0].Anniversary) << " vs " << Describe(c.Want);
        EXPECT_EQ(cards[0].AnniversaryUnreadable, c.Unreadable);
        // Only the rows whose lines hold BDAY carry a birthday, and both of them hold a readable
        // one, so a birthday must be present exactly for those rows.
        const bool hasBirthday = c.Lines.find("BDAY") != std::string::npos;
        EXPECT_EQ(cards[0].Birthday.has_value(), hasBirthday);
    }
}

// A name followed by ten million separators, in the value and among the parameters: the
// reader keeps the two name parts it needs instead of one text per separator.
TEST(VCardReaderTest, LongRunsOfSeparatorsAreReadInOnePass) {
    // Ten million bytes of ';', used by both rows; each row's input is this run plus a few short
    // lines.
    const std::string separators(10 * 1000 * 1000, ';');
    struct Case {
        const char* Name;
        std::string Bytes;
        Expected Want;
    };
    // In the first row the separators are empty N fields after Ann; in the second they are empty
    // parameters between N and its colon. Both must still give Doe, Ann and the birthday written
    // after them.
    const std::vector<Case> cases = {
        {"in the name's value",
         "BEGIN:VCARD\r\nN:Doe;Ann" + separators + "\r\nBDAY:19700301\r\nEND:VCARD\r\n",
         {u"Ann", u"Doe", March1st1970}},
        {"among the name's parameters",
         "BEGIN:VCARD\r\nN" + separators + ":Doe;Ann\r\nBDAY:19700301\r\nEND:VCARD\r\n",
         {u"Ann", u"Doe", March1st1970}},
    };
    // ru_maxrss is the peak resident size of the process, in kilobytes on Linux. The difference is
    // how far reading this input raised that peak, and the bound 200 * 1024 is 200 MB.
    for (const Case& c : cases) {
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        ExpectContacts(ReadVCards(c.Bytes), {c.Want}, c.Name);
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        // One text per separator took 837 MB here; the input itself is 10 MB.
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 200 * 1024) << c.Name << ", kB";
    }
}

}  // namespace
}  // namespace fen::formats
