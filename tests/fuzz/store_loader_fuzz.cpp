// The loader must take whatever another program left in the application key: any value
// name, any type, any size, on any subkey. The input is turned into such values, written in
// one transaction, and loaded; every entry that comes out must keep the entry's invariants.
// The store is a file on a memory file system (in $FENNIMORE_FUZZ_STORE_DIR, default /dev/shm, one
// per process).
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/calendar_rules.h"
#include "data/entry_store.h"
#include "platform/settings/settings_store.h"
#include "tests/fuzz/scratch_store.h"

namespace {

using fen::platform::SettingsCurrentUser;
using fen::platform::SettingsKey;
using fen::platform::SettingsStatus;

// Value names the loader may read, plus the case variants dobday and TYPE, so that matching of
// names by case is tested alongside the exact spellings.
constexpr std::array<std::u16string_view, 19> ValueNames = {u"Type",
                                                            u"FirstName",
                                                            u"LastName",
                                                            u"Description",
                                                            u"DOBDay",
                                                            u"DOBMonth",
                                                            u"DOBYear",
                                                            u"Schedule",
                                                            u"SchedulePeriod",
                                                            u"TaskText",
                                                            u"LS1",
                                                            u"LS2",
                                                            u"Modified",
                                                            u"DisplayPeriod",
                                                            u"CardReminderPeriod",
                                                            u"dobday",
                                                            u"AlwaysDisplayNext",
                                                            u"GiftReminderPeriod",
                                                            u"TYPE"};

// Subkey names in the entry-key pattern, including zero, a negative number, the largest signed
// 32-bit value and a number too large for 32 bits, so that number parsing is tested at its edges.
constexpr std::array<std::u16string_view, 8> SubkeyNames = {
    u"#1", u"#2", u"#3", u"#17", u"#0", u"#-4", u"#2147483647", u"#99999999999"};

// Type codes offered from a fixed table; WriteValues also lets the input pick any 32-bit type
// beyond these.
constexpr std::array<uint32_t, 5> Types = {1, 4, 0, 3, 7};

std::u16string Units(FuzzedDataProvider& input, size_t most) {
    // Reads up to most UTF-16 units from little-endian byte pairs, and an odd last byte is
    // dropped; for example, the bytes 41 00 42 give the single unit 0x0041.
    const std::string bytes = input.ConsumeRandomLengthString(most * 2);
    std::u16string units(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                         static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    }
    return units;
}

// Values, typed and sized as the input says, on the application key and its subkeys.
void WriteValues(FuzzedDataProvider& input) {
    // The store file is shared by every run in the process, so deleting the top key first clears
    // what the previous input wrote.
    fen::platform::DeleteSettingsKey(SettingsCurrentUser, u"Software");
    SettingsKey application = 0;
    if (fen::platform::CreateSettingsKey(SettingsCurrentUser, fen::ApplicationKey,
                                         fen::platform::SettingsAccessAll,
                                         application) != SettingsStatus::Ok)
        return;
    // At most 64 values per input keeps each run short; the loop also stops once the input is used
    // up.
    for (int written = 0; written < 64 && input.remaining_bytes() > 0; ++written) {
        // The range runs two past the table: an index inside it picks a listed subkey,
        // SubkeyNames.size() takes a subkey name from the input, and size + 1 leaves subkey empty,
        // so the value goes on the application key itself.
        const auto where = input.ConsumeIntegralInRange<size_t>(0, SubkeyNames.size() + 1);
        std::u16string subkey;
        if (where < SubkeyNames.size()) subkey = SubkeyNames[where];
        if (where == SubkeyNames.size()) subkey = Units(input, 12);
        std::u16string name;
        const auto which = input.ConsumeIntegralInRange<size_t>(0, ValueNames.size());
        // An index equal to the table size takes the name from the input instead, so any name can
        // be written, the empty one included.
        name = which < ValueNames.size() ? std::u16string(ValueNames[which]) : Units(input, 12);
        const auto typeIndex = input.ConsumeIntegralInRange<size_t>(0, Types.size());
        // As with names, the one index past the table lets the input supply an arbitrary 32-bit
        // type.
        const uint32_t type =
            typeIndex < Types.size() ? Types[typeIndex] : input.ConsumeIntegral<uint32_t>();
        // Up to 600 bytes of data, with no check that the length suits the type, so a number value
        // may come with any size.
        const std::string data = input.ConsumeRandomLengthString(600);
        SettingsKey key = application;
        // If a subkey cannot be created, this value is skipped rather than written to the
        // application key.
        if (!subkey.empty() &&
            fen::platform::CreateSettingsKey(application, subkey, fen::platform::SettingsAccessAll,
                                             key) != SettingsStatus::Ok)
            continue;
        fen::platform::WriteSettingsValue(key, name, type, data.data(),
                                          static_cast<uint32_t>(data.size()));
        // Only subkey handles are closed here; the application key stays open for the next value
        // and is closed after the loop.
        if (key != application) fen::platform::CloseSettingsKey(key);
    }
    // A refused name spoils the transaction; the next input starts over either way.
    fen::platform::CloseSettingsKey(application);
}

// Holds a loaded entry to what must be true however odd the stored values were: a known type, a
// real day of its month for the stored year, a year of 0 or from 1900 to 2099, texts within
// MaxTextLength, and days to go from 0 to 365.
bool KeepsInvariants(const fen::ReminderEntry& entry) {
    if (entry.Type != fen::EntryType::Birthday && entry.Type != fen::EntryType::Occasion)
        return false;
    if (entry.DOBMonth < 1 || entry.DOBMonth > 12 || entry.DOBDay < 1 ||
        entry.DOBDay > fen::DaysInMonth(entry.DOBMonth, entry.DOBYear))
        return false;
    if (entry.DOBYear != 0 && (entry.DOBYear < 1900 || entry.DOBYear > 2099)) return false;
    for (const fen::WideString* text :
         {&entry.FirstName, &entry.LastName, &entry.Description, &entry.TaskText}) {
        if (text->Length() > fen::MaxTextLength) return false;
    }
    // An occasion whose start year lies ahead has a negative age; an unknown year has none.
    if (entry.DOBYear == 0 && entry.AgeAtNext != 0) return false;
    return entry.DaysToGo >= 0 && entry.DaysToGo <= 365;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UseScratchStore();
    FuzzedDataProvider input(data, size);
    // The values are written before the store object exists, so LoadAll meets them as if another
    // program had left them.
    WriteValues(input);
    fen::EntryStore store;
    store.LoadAll();
    // Each entry is checked as LoadAll left it and again after LoadEntry reloads it, so that both
    // loading paths are held to the invariants.
    for (int32_t i = 0; i < store.Count(); ++i) {
        fen::ReminderEntry* entry = store.At(i);
        if (!KeepsInvariants(*entry)) __builtin_trap();
        store.LoadEntry(entry);
        if (!KeepsInvariants(*entry)) __builtin_trap();
    }
    // A new key must still start with # and have at least one more unit, whatever subkeys the
    // input left behind, such as #2147483647 or #99999999999.
    const fen::WideString key = store.AllocateEntryKey();
    if (key.Length() < 2 || key.View()[0] != u'#') __builtin_trap();
    return 0;
}
