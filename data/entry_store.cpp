#include "data/entry_store.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "data/entry_order.h"
#include "data/occurrence_calendar.h"
#include "platform/clock/clock.h"
#include "platform/settings/settings_store.h"
#include "platform/settings/settings_transaction.h"

namespace fen {

namespace {

using platform::SettingsKey;
using platform::SettingsStatus;

// Value names of the application key and of an entry's subkey.
constexpr std::u16string_view DisplayPeriodValue = u"DisplayPeriod";
constexpr std::u16string_view CardReminderPeriodValue = u"CardReminderPeriod";
constexpr std::u16string_view GiftReminderPeriodValue = u"GiftReminderPeriod";
constexpr std::u16string_view AlwaysDisplayNextValue = u"AlwaysDisplayNext";
constexpr std::u16string_view ModifiedValue = u"Modified";
constexpr std::u16string_view TypeValue = u"Type";
constexpr std::u16string_view FirstNameValue = u"FirstName";
constexpr std::u16string_view LastNameValue = u"LastName";
constexpr std::u16string_view DescriptionValue = u"Description";
constexpr std::u16string_view DOBDayValue = u"DOBDay";
constexpr std::u16string_view DOBMonthValue = u"DOBMonth";
constexpr std::u16string_view DOBYearValue = u"DOBYear";
constexpr std::u16string_view ScheduleValue = u"Schedule";
constexpr std::u16string_view SchedulePeriodValue = u"SchedulePeriod";
constexpr std::u16string_view TaskTextValue = u"TaskText";
constexpr std::u16string_view LS1Value = u"LS1";
constexpr std::u16string_view LS2Value = u"LS2";

// Every value the loader reads, by its place in ReadValueNames: an entry's most common ones
// first, so that matching a stored name against the table usually ends early.
enum class ReadValue : uint8_t {
    Type,
    DOBDay,
    DOBMonth,
    DOBYear,
    Schedule,
    FirstName,
    LastName,
    Description,
    SchedulePeriod,
    TaskText,
    LS1,
    LS2,
    DisplayPeriod,
    CardReminderPeriod,
    GiftReminderPeriod,
    AlwaysDisplayNext,
};
constexpr std::u16string_view ReadValueNames[] = {
    TypeValue,
    DOBDayValue,
    DOBMonthValue,
    DOBYearValue,
    ScheduleValue,
    FirstNameValue,
    LastNameValue,
    DescriptionValue,
    SchedulePeriodValue,
    TaskTextValue,
    LS1Value,
    LS2Value,
    DisplayPeriodValue,
    CardReminderPeriodValue,
    GiftReminderPeriodValue,
    AlwaysDisplayNextValue,
};

std::u16string_view NameOf(ReadValue value) {
    return ReadValueNames[static_cast<size_t>(value)];
}

constexpr std::u16string_view BirthdayTypeName = u"Birthday";
constexpr std::u16string_view OccasionTypeName = u"Occasion";

// Texts are read into 256 bytes: 127 units and the terminator.
constexpr uint32_t TextReadLimit = 256;
constexpr uint32_t NumberBytes = 4;
constexpr uint32_t SubkeyNameUnits = 256;

// The readers below answer Read(value, buffer, capacity, size): true with the stored size, or
// false when the value is absent or larger than the buffer. LoadEntry reads the store itself;
// LoadAll reads a copy taken in one pass, with the same results.
class StoreReader {
public:
    explicit StoreReader(SettingsKey key) : Key(key) {}
    bool Read(ReadValue value, void* buffer, uint32_t capacity, uint32_t& size) const {
        size = capacity;
        return platform::ReadSettingsValue(Key, NameOf(value), buffer, size) == SettingsStatus::Ok;
    }

private:
    SettingsKey Key;
};

bool SameAsciiName(std::string_view stored, std::u16string_view wanted) {
    if (stored.size() != wanted.size()) return false;
    for (size_t i = 0; i < stored.size(); ++i) {
        char16_t a = static_cast<unsigned char>(stored[i]);
        char16_t b = wanted[i];
        // Names are nearly always stored as written here, and equal units need no folding.
        if (a == b) continue;
        if (a >= u'A' && a <= u'Z') a = static_cast<char16_t>(a + 32);
        if (b >= u'A' && b <= u'Z') b = static_cast<char16_t>(b + 32);
        if (a != b) return false;
    }
    return true;
}

char LowerAscii(char unit) {
    return unit >= 'A' && unit <= 'Z' ? static_cast<char>(unit + 32) : unit;
}

// A name's length and lower-cased first unit in one number: of the names read, only those
// with the same tag can be the same name, and few are.
constexpr uint32_t NameTag(size_t length, char16_t first) {
    const char16_t lower =
        first >= u'A' && first <= u'Z' ? static_cast<char16_t>(first + 32) : first;
    return static_cast<uint32_t>(length << 16) | lower;
}

constexpr auto ReadValueTags = [] {
    std::array<uint32_t, std::size(ReadValueNames)> tags{};
    for (size_t i = 0; i < tags.size(); ++i)
        tags[i] = NameTag(ReadValueNames[i].size(), ReadValueNames[i][0]);
    return tags;
}();

constexpr size_t LongestReadName = [] {
    size_t longest = 0;
    for (const std::u16string_view name : ReadValueNames)
        longest = std::max(longest, name.size());
    return longest;
}();

// The names read, as the bytes a name written by this program is stored in (they are ASCII).
constexpr auto ReadValueBytes = [] {
    std::array<std::array<char, LongestReadName>, std::size(ReadValueNames)> bytes{};
    for (size_t i = 0; i < bytes.size(); ++i) {
        for (size_t j = 0; j < ReadValueNames[i].size(); ++j)
            bytes[i][j] = static_cast<char>(ReadValueNames[i][j]);
    }
    return bytes;
}();

// Whether the stored name is the i-th name read; its tag must be that name's, so that the
// lengths are equal. The same bytes are the same name, and are what is nearly always stored.
bool IsReadName(std::string_view stored, size_t i) {
    return std::memcmp(stored.data(), ReadValueBytes[i].data(), stored.size()) == 0 ||
           SameAsciiName(stored, ReadValueNames[i]);
}

// Finds every value it may be asked for in one pass over the copy, instead of one search of
// the copy per value read.
class ViewReader {
public:
    explicit ViewReader(std::span<const platform::SettingsValueView> values) {
        for (const platform::SettingsValueView& value : values) {
            // No name read is empty or longer; this also keeps the length within the tag.
            if (value.Name.empty() || value.Name.size() > LongestReadName) continue;
            const uint32_t tag =
                NameTag(value.Name.size(), static_cast<unsigned char>(LowerAscii(value.Name[0])));
            for (size_t i = 0; i < ReadValueTags.size(); ++i) {
                if (ReadValueTags[i] != tag || !IsReadName(value.Name, i)) continue;
                // The first value of the name, as a search from the start would find it.
                if (!Found[i]) Found[i] = &value;
                break;
            }
        }
    }
    bool Read(ReadValue wanted, void* buffer, uint32_t capacity, uint32_t& size) const {
        const platform::SettingsValueView* value = Found[static_cast<size_t>(wanted)];
        if (!value || value->Data.size() > capacity) return false;
        size = static_cast<uint32_t>(value->Data.size());
        if (size > 0) std::memcpy(buffer, value->Data.data(), size);
        return true;
    }

private:
    std::array<const platform::SettingsValueView*, std::size(ReadValueNames)> Found{};
};

// A stored number overwrites the field's bytes as far as it reaches, as a read into the field
// itself would; one that cannot be read leaves the field alone.
template <typename Reader>
void ReadNumber(const Reader& reader, ReadValue value, int32_t& field) {
    std::array<unsigned char, NumberBytes> bytes{};
    std::memcpy(bytes.data(), &field, NumberBytes);
    uint32_t size = 0;
    if (!reader.Read(value, bytes.data(), NumberBytes, size)) return;
    std::memcpy(&field, bytes.data(), NumberBytes);
}

// The units up to the first zero unit; empty when the text cannot be read.
template <typename Reader>
WideString ReadText(const Reader& reader, ReadValue value) {
    // Not cleared: only the units read are looked at.
    std::array<char16_t, TextReadLimit / 2> units;
    uint32_t size = 0;
    if (!reader.Read(value, units.data(), TextReadLimit, size)) return {};
    std::u16string_view text(units.data(), size / 2);
    return WideString(text.substr(0, text.find(u'\0')));
}

// The stored type name, compared in place: loading many entries should not build two texts
// per entry only to compare them.
template <typename Reader>
EntryType ReadType(const Reader& reader) {
    // Not cleared: only the units read are looked at.
    std::array<char16_t, TextReadLimit / 2> units;
    uint32_t size = 0;
    if (!reader.Read(ReadValue::Type, units.data(), TextReadLimit, size)) return EntryType::None;
    std::u16string_view text(units.data(), size / 2);
    text = text.substr(0, text.find(u'\0'));
    if (text == BirthdayTypeName) return EntryType::Birthday;
    if (text == OccasionTypeName) return EntryType::Occasion;
    return EntryType::None;
}

template <typename Reader>
void FillEntry(ReminderEntry& entry, const Reader& reader, const platform::CalendarDate& today) {
    const EntryType type = ReadType(reader);
    if (type == EntryType::Birthday) {
        entry.Type = EntryType::Birthday;
        entry.FirstName = ReadText(reader, ReadValue::FirstName);
        entry.LastName = ReadText(reader, ReadValue::LastName);
        ReadNumber(reader, ReadValue::DOBDay, entry.DOBDay);
        ReadNumber(reader, ReadValue::DOBMonth, entry.DOBMonth);
        ReadNumber(reader, ReadValue::DOBYear, entry.DOBYear);
        ReadNumber(reader, ReadValue::Schedule, entry.ScheduleFlags);
        ReadNumber(reader, ReadValue::LS1, entry.LS1);
        ReadNumber(reader, ReadValue::LS2, entry.LS2);
    } else if (type == EntryType::Occasion) {
        entry.Type = EntryType::Occasion;
        entry.Description = ReadText(reader, ReadValue::Description);
        ReadNumber(reader, ReadValue::DOBDay, entry.DOBDay);
        ReadNumber(reader, ReadValue::DOBMonth, entry.DOBMonth);
        ReadNumber(reader, ReadValue::DOBYear, entry.DOBYear);
        ReadNumber(reader, ReadValue::Schedule, entry.ScheduleFlags);
        ReadNumber(reader, ReadValue::SchedulePeriod, entry.SchedulePeriod);
        entry.TaskText = ReadText(reader, ReadValue::TaskText);
        ReadNumber(reader, ReadValue::LS1, entry.LS1);
    }
    entry.Normalise();
    UpdateNextOccurrence(entry, today);
}

template <typename Reader>
void ReadSettings(const Reader& reader, EntryStore& store) {
    ReadNumber(reader, ReadValue::DisplayPeriod, store.DisplayPeriod);
    ReadNumber(reader, ReadValue::CardReminderPeriod, store.CardReminderPeriod);
    ReadNumber(reader, ReadValue::GiftReminderPeriod, store.GiftReminderPeriod);
    int32_t always = store.AlwaysDisplayNext ? 1 : 0;
    ReadNumber(reader, ReadValue::AlwaysDisplayNext, always);
    store.AlwaysDisplayNext = always != 0;
}

bool WriteNumber(SettingsKey key, std::u16string_view name, int32_t value) {
    return platform::WriteSettingsValue(key, name, platform::SettingsTypeNumber, &value,
                                        NumberBytes) == SettingsStatus::Ok;
}

platform::SettingsValueWrite TextWrite(std::u16string_view name, const WideString& text) {
    return {name, platform::SettingsTypeText, text.Data(),
            static_cast<uint32_t>((text.Length() + 1) * 2)};
}

platform::SettingsValueWrite NumberWrite(std::u16string_view name, const int32_t& value) {
    return {name, platform::SettingsTypeNumber, &value, NumberBytes};
}

// Hands use the values a save of the entry writes, in the order it writes them.
template <typename Use>
auto WithEntryValues(const ReminderEntry& entry, Use use) {
    // Made once: a save of every entry of a large import would allocate them each time.
    static const WideString birthday(BirthdayTypeName);
    static const WideString occasion(OccasionTypeName);
    if (entry.Type == EntryType::Birthday) {
        const platform::SettingsValueWrite values[] = {
            TextWrite(TypeValue, birthday),
            TextWrite(FirstNameValue, entry.FirstName),
            TextWrite(LastNameValue, entry.LastName),
            NumberWrite(DOBDayValue, entry.DOBDay),
            NumberWrite(DOBMonthValue, entry.DOBMonth),
            NumberWrite(DOBYearValue, entry.DOBYear),
            NumberWrite(ScheduleValue, entry.ScheduleFlags)};
        return use(std::span<const platform::SettingsValueWrite>(values));
    }
    const platform::SettingsValueWrite values[] = {
        TextWrite(TypeValue, occasion),
        TextWrite(DescriptionValue, entry.Description),
        NumberWrite(DOBDayValue, entry.DOBDay),
        NumberWrite(DOBMonthValue, entry.DOBMonth),
        NumberWrite(DOBYearValue, entry.DOBYear),
        NumberWrite(ScheduleValue, entry.ScheduleFlags),
        NumberWrite(SchedulePeriodValue, entry.SchedulePeriod),
        TextWrite(TaskTextValue, entry.TaskText)};
    return use(std::span<const platform::SettingsValueWrite>(values));
}

// The entry's values in one write: an import saves them for thousands of entries.
bool WriteEntryValues(SettingsKey key, const ReminderEntry& entry) {
    return WithEntryValues(entry, [key](std::span<const platform::SettingsValueWrite> values) {
        return platform::WriteSettingsValues(key, values) == SettingsStatus::Ok;
    });
}

// Whether one of the stored values has exactly the write's name (in the same case), type and
// bytes: writing it again would leave everything as it is.
bool HoldsExactly(std::span<const platform::SettingsValueView> stored,
                  const platform::SettingsValueWrite& write) {
    const std::string_view bytes(static_cast<const char*>(write.Data), write.ByteCount);
    for (const platform::SettingsValueView& value : stored) {
        if (value.Name.size() != write.Name.size() ||
            !std::equal(value.Name.begin(), value.Name.end(), write.Name.begin(),
                        [](char a, char16_t b) { return static_cast<unsigned char>(a) == b; })) {
            continue;
        }
        return value.Type == write.Type && value.Data == bytes;
    }
    return false;
}

// Whether a save of the entry as it was read from path and values would write only what they
// hold already: the same key name and every value the save writes, byte for byte.
bool StoredAsSaveWrites(const ReminderEntry& entry, std::string_view path,
                        std::span<const platform::SettingsValueView> values) {
    if (entry.EntryKey.ToUtf8() != path) return false;
    return WithEntryValues(entry, [values](std::span<const platform::SettingsValueWrite> writes) {
        return std::all_of(writes.begin(), writes.end(),
                           [values](const platform::SettingsValueWrite& write) {
                               return HoldsExactly(values, write);
                           });
    });
}

// The number after a key's first character, read like the C library's text-to-integer
// conversion: leading blanks, an optional sign, digits up to the first non-digit, 0 without
// digits. Values beyond the 32-bit range saturate just past it instead of overflowing.
int64_t KeyNumber(std::u16string_view name) {
    constexpr int64_t Beyond = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    if (name.empty()) return 0;
    std::u16string_view text = name.substr(1);
    size_t pos = 0;
    while (pos < text.size() && (text[pos] == u' ' || (text[pos] >= u'\t' && text[pos] <= u'\r')))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
        negative = text[pos] == u'-';
        ++pos;
    }
    int64_t value = 0;
    for (; pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9'; ++pos) {
        value = std::min(value * 10 + (text[pos] - u'0'), Beyond);
    }
    return negative ? -value : value;
}

WideString KeyName(int64_t number) {
    return WideString(u"#") + WideString::FromNumber(number);
}

std::u16string ApplicationSubkey(const WideString& entryKey) {
    std::u16string path(ApplicationKey);
    path += u'\\';
    path += entryKey.View();
    return path;
}

// A new entry's date is 1 January with an unknown year; a new occasion's task period a week.
void SetNewEntryDefaults(ReminderEntry& entry) {
    entry.DOBDay = 1;
    entry.DOBMonth = 1;
    entry.DOBYear = 0;
    if (entry.Type == EntryType::Occasion) entry.SchedulePeriod = 7;
}

}  // namespace

EntryStore::~EntryStore() {
    Clear();
}

ReminderEntry* EntryStore::At(int32_t index) const {
    assert(index >= 0 && index < Count() && "entry index out of range");
    return Entries[static_cast<size_t>(index)].get();
}

namespace {

// An entry's four cache lines, and the blocks of its texts once the entry itself has arrived.
void PrefetchEntry(const ReminderEntry* entry) {
    if (!entry) return;
    const auto* bytes = reinterpret_cast<const char*>(entry);
    static_assert(sizeof(ReminderEntry) <= 4 * 64, "four cache lines");
    __builtin_prefetch(bytes);
    __builtin_prefetch(bytes + 64);
    __builtin_prefetch(bytes + 128);
    __builtin_prefetch(bytes + sizeof(ReminderEntry) - 1);
}

void PrefetchTexts(const ReminderEntry& entry) {
    __builtin_prefetch(entry.FirstName.Data());
    __builtin_prefetch(entry.LastName.Data());
    __builtin_prefetch(entry.Description.Data());
    __builtin_prefetch(entry.TaskText.Data());
}

}  // namespace

void EntryStore::Clear() {
    Unsaved.clear();
    // In sorted order the entries lie scattered over the heap: asking for each a few steps
    // before it is freed makes freeing 100,000 of them about a third faster with transparent
    // huge pages off and on (docs/performance/store-load-cold/). A place may be empty: CatchUp
    // moves entries out of the store it loaded.
    constexpr size_t EntryAhead = 16;
    constexpr size_t TextsAhead = 8;
    for (size_t i = 0; i < Entries.size(); ++i) {
        if (i + EntryAhead < Entries.size()) PrefetchEntry(Entries[i + EntryAhead].get());
        if (i + TextsAhead < Entries.size()) {
            if (const ReminderEntry* ahead = Entries[i + TextsAhead].get()) PrefetchTexts(*ahead);
        }
        Entries[i].reset();
    }
    Entries.clear();
}

ReminderEntry* EntryStore::Append(EntryType type, const WideString& key) {
    auto entry = std::make_unique<ReminderEntry>(type, key.IsEmpty() ? AllocateEntryKey() : key);
    SetNewEntryDefaults(*entry);
    // A key the caller chose is no safer than one allocated here: either may have been taken
    // by another program before the entry's first save.
    Unsaved.insert(entry.get());
    Entries.push_back(std::move(entry));
    return Entries.back().get();
}

ReminderEntry* EntryStore::CreateBirthday(const WideString& key) {
    return Append(EntryType::Birthday, key);
}

ReminderEntry* EntryStore::CreateOccasion(const WideString& key) {
    return Append(EntryType::Occasion, key);
}

void EntryStore::RemoveEntry(ReminderEntry* entry) {
    const auto found = std::find_if(Entries.begin(), Entries.end(),
                                    [entry](const auto& held) { return held.get() == entry; });
    assert(found != Entries.end() && "RemoveEntry of an entry the store does not hold");
    Unsaved.erase(entry);
    if (found != Entries.end()) Entries.erase(found);
}

namespace {

WideString NameForDuplicates(const ReminderEntry& entry) {
    return entry.Type == EntryType::Birthday ? entry.DisplayName() : entry.Description;
}

bool SameKey(const WideString& a, const WideString& b) {
    return a.ToLower() == b.ToLower();
}

}  // namespace

ValidationResult EntryStore::CheckEntry(const ReminderEntry* entry) const {
    const ValidationResult result = entry->Validate();
    if (result != ValidationResult::Ok) return result;
    const std::optional<StoredView> stored = ReadStoredView(*entry);
    if (stored && stored->Duplicate) return ValidationResult::Duplicate;
    // Entries never saved are known only here; the saved ones count as the store holds them.
    const WideString name = NameForDuplicates(*entry);
    for (const auto& other : Entries) {
        if (other.get() == entry || other->Type != entry->Type) continue;
        if (stored && Unsaved.count(other.get()) == 0) continue;
        if (NameForDuplicates(*other) == name) return ValidationResult::Duplicate;
    }
    return ValidationResult::Ok;
}

std::optional<EntryStore::StoredView> EntryStore::ReadStoredView(const ReminderEntry& entry) const {
    // An entry never saved owns no stored key: whatever is stored there is another entry.
    const bool ownKeyStored = Unsaved.count(&entry) == 0;
    const WideString name = NameForDuplicates(entry);
    StoredView view;
    EntryStore reader;
    const bool read = reader.VisitStoredEntries([&](ReminderEntry& stored) {
        const bool atKey = SameKey(stored.EntryKey, entry.EntryKey);
        if (atKey && ownKeyStored) {
            view.AtKey = std::make_unique<ReminderEntry>(std::move(stored));
            return;
        }
        if (stored.Type == entry.Type && NameForDuplicates(stored) == name) view.Duplicate = true;
    });
    if (!read) return std::nullopt;
    return view;
}

namespace {

// Calls use(name) for every stored subkey of the application key; false when they could not
// all be read. A missing application key has no subkeys.
template <typename Use>
bool ForEachStoredKey(Use use) {
    SettingsKey key = 0;
    const SettingsStatus opened =
        platform::OpenSettingsKey(platform::SettingsCurrentUser, ApplicationKey, key);
    if (opened == SettingsStatus::NotFound) return true;
    if (opened != SettingsStatus::Ok) return false;
    std::array<char16_t, SubkeyNameUnits> buffer{};
    bool complete = true;
    for (uint32_t index = 0;; ++index) {
        uint32_t units = SubkeyNameUnits;
        const SettingsStatus status =
            platform::EnumerateSettingsSubkey(key, index, buffer.data(), units);
        if (status == SettingsStatus::NoMoreItems) break;
        if (status != SettingsStatus::Ok) {
            complete = false;
            break;
        }
        use(std::u16string_view(buffer.data(), units));
    }
    platform::CloseSettingsKey(key);
    return complete;
}

// Whether the application key's values cannot be read whole: the key is then left as it is
// until the user writes the settings again, and the entries save without the mark.
bool ApplicationKeyDamaged(SettingsKey application) {
    uint32_t size = 0;
    return platform::ReadSettingsValue(application, ModifiedValue, nullptr, size) ==
           SettingsStatus::Damaged;
}

// Marks the store modified when changed and ends the transaction: commits the change and the
// mark, or rolls both back. True only when the change, the mark and the commit all succeeded.
// The mark is written as MarkModified writes it, through the application key the transaction
// holds open already: opening it again would find its path once more for every save.
bool EndApplicationWrite(platform::SettingsTransaction& write, bool changed) {
    if (!changed ||
        (!ApplicationKeyDamaged(write.Key()) && !WriteNumber(write.Key(), ModifiedValue, 1))) {
        write.Rollback();
        return false;
    }
    return write.Commit() == SettingsStatus::Ok;
}

}  // namespace

std::optional<WideString> EntryStore::AllocateKeyAboveStored() const {
    int64_t next = 1;
    const bool complete = ForEachStoredKey(
        [&next](std::u16string_view name) { next = std::max(next, KeyNumber(name) + 1); });
    if (!complete || next > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return KeyName(next);
}

WideString EntryStore::AllocateEntryKey() const {
    constexpr int64_t Largest = std::numeric_limits<int32_t>::max();
    int64_t next = 1;
    auto count = [&next](std::u16string_view name) {
        const int64_t number = KeyNumber(name);
        if (number >= next) next = number + 1;
    };
    const bool complete = ForEachStoredKey(count);
    // When the stored keys could not all be read, the keys in memory stand in for them, so
    // that a new entry does not take the key of one that may be stored.
    if (!complete) {
        for (const auto& entry : Entries)
            count(entry->EntryKey.View());
    }
    if (next <= Largest) return KeyName(next);
    // A number at the top of the range leaves no "one more": take the lowest free one instead,
    // so that the new entry never lands on an existing key.
    std::unordered_set<std::u16string> taken;
    ForEachStoredKey([&taken](std::u16string_view name) { taken.emplace(name); });
    if (!complete) {
        for (const auto& entry : Entries)
            taken.emplace(entry->EntryKey.View());
    }
    for (int64_t candidate = 1; candidate <= Largest; ++candidate) {
        const WideString name = KeyName(candidate);
        if (taken.count(std::u16string(name.View())) == 0) return name;
    }
    return KeyName(Largest);
}

bool EntryStore::LoadAll() {
    return Load(nullptr);
}

bool EntryStore::Load(std::vector<bool>* asSaved) {
    Clear();
    // No mark (a store that does not exist yet) leaves the default, which no later mark matches:
    // whoever follows the store then reads it whole once it is there.
    LoadedMark = {};
    platform::ReadSettingsChangeMark(platform::SettingsCurrentUser, ApplicationKey, LoadedMark);
    DamagedEntries.clear();
    std::vector<bool> loadedAsSaved;
    const bool complete = VisitStored(
        // Moved, not copied: a copy would allocate every name a second time.
        [this, asSaved, &loadedAsSaved](ReminderEntry& loaded, bool stored) {
            Entries.push_back(std::make_unique<ReminderEntry>(std::move(loaded)));
            if (asSaved) loadedAsSaved.push_back(stored);
        },
        [this](size_t count) { Entries.reserve(count); }, asSaved != nullptr);
    if (!complete) {
        Clear();
        return false;
    }
    const std::vector<uint32_t> order = SortByPriority();
    if (asSaved) {
        asSaved->clear();
        asSaved->reserve(order.size());
        for (const uint32_t index : order)
            asSaved->push_back(loadedAsSaved[index]);
    }
    return true;
}

bool EntryStore::VisitStoredEntries(const std::function<void(ReminderEntry&)>& visit,
                                    const std::function<void(size_t)>& counted) {
    return VisitStored([&visit](ReminderEntry& entry, bool) { visit(entry); }, counted, false);
}

bool EntryStore::VisitStored(const std::function<void(ReminderEntry&, bool)>& visit,
                             const std::function<void(size_t)>& counted, bool judgeSaves) {
    // One pass over the application key and its subkeys gives the same entries as opening
    // each subkey in turn; only the order in which they are met differs, and the sort decides
    // the order anyway.
    bool settingsRead = false;
    // A save also sets "Modified": only where it is set as a save sets it can a save change
    // nothing.
    bool modifiedAsSaved = false;
    // The key visited next is damaged: the store says so just before it visits it.
    bool damaged = false;
    DamagedEntries.clear();
    const platform::CalendarDate today = platform::LocalToday();
    ReminderEntry entry(EntryType::Birthday, {});
    const SettingsStatus status = platform::VisitSettingsSubkeys(
        platform::SettingsCurrentUser, ApplicationKey,
        [this, &settingsRead, &modifiedAsSaved, &damaged, judgeSaves, &today, &entry, &visit](
            std::string_view path, std::span<const platform::SettingsValueView> values) {
            if (!settingsRead) {
                settingsRead = true;
                ReadSettings(ViewReader(values), *this);
                const int32_t modified = 1;
                modifiedAsSaved =
                    judgeSaves && HoldsExactly(values, NumberWrite(ModifiedValue, modified));
                if (damaged) DamagedEntries.push_back({});
                damaged = false;
                return;
            }
            const bool readWhole = !damaged;
            damaged = false;
            // A name holding "\\" (only a raw write to the file can make one) cannot be told
            // from the path of a deeper key, so it is no entry.
            if (path.find('\\') != std::string_view::npos) return;
            // As CreateBirthday leaves a new entry before LoadEntry fills it.
            entry = ReminderEntry(EntryType::Birthday, WideString::FromUtf8(path));
            SetNewEntryDefaults(entry);
            FillEntry(entry, ViewReader(values), today);
            if (!readWhole) {
                DamagedEntries.push_back({entry.EntryKey, entry.DisplayName()});
                // Without its type the values read make no entry.
                if (entry.Type == EntryType::None) return;
            }
            visit(entry, readWhole && modifiedAsSaved && StoredAsSaveWrites(entry, path, values));
        },
        [&counted](uint64_t count) {
            if (counted) counted(static_cast<size_t>(count));
        },
        [&damaged](std::string_view) { damaged = true; });
    // No application key (no store yet, or none in it) is an empty store, not a failure; a
    // damaged key stays with its entry.
    return status == SettingsStatus::Ok || status == SettingsStatus::NotFound ||
           status == SettingsStatus::Damaged;
}

bool EntryStore::IsDamaged(const WideString& key) const {
    return std::any_of(DamagedEntries.begin(), DamagedEntries.end(),
                       [&key](const DamagedEntry& damaged) { return damaged.Key == key; });
}

void EntryStore::ForgetDamage(const WideString& key) {
    std::erase_if(DamagedEntries,
                  [&key](const DamagedEntry& damaged) { return damaged.Key == key; });
}

bool EntryStore::ReadChangesSince(const platform::SettingsChangeMark& since, size_t most,
                                  StoredChanges& changes) {
    changes = {};
    const platform::CalendarDate today = platform::LocalToday();
    const SettingsStatus status = platform::VisitSettingsSubkeysChangedSince(
        platform::SettingsCurrentUser, ApplicationKey, since,
        [&changes, &today, most](std::string_view path,
                                 std::span<const platform::SettingsValueView> values) {
            // As VisitStored: a name holding "\\" is no entry.
            if (path.find('\\') != std::string_view::npos || changes.TooMany) return;
            if (changes.Written.size() == most) {
                changes.TooMany = true;
                return;
            }
            ReminderEntry& entry =
                changes.Written.emplace_back(EntryType::Birthday, WideString::FromUtf8(path));
            SetNewEntryDefaults(entry);
            FillEntry(entry, ViewReader(values), today);
        },
        [&changes](std::string_view name) {
            if (name.find('\\') == std::string_view::npos)
                changes.Deleted.push_back(WideString::FromUtf8(name));
        },
        changes.Now);
    // No application key: everything is gone, which a whole read shows.
    if (status == SettingsStatus::NotFound) {
        changes.Now = {};
        return true;
    }
    return status == SettingsStatus::Ok;
}

ReminderEntry* EntryStore::Adopt(ReminderEntry entry) {
    Entries.push_back(std::make_unique<ReminderEntry>(std::move(entry)));
    return Entries.back().get();
}

std::optional<EntryStore::CaughtUp> EntryStore::CatchUp() {
    EntryStore stored;
    std::vector<bool> storedAsSaved;
    if (!stored.Load(&storedAsSaved)) return std::nullopt;
    // Damaged settings leave every entry read whole; a damaged entry does not.
    if (std::any_of(stored.Damaged().begin(), stored.Damaged().end(),
                    [](const DamagedEntry& damaged) { return !damaged.Key.IsEmpty(); })) {
        return std::nullopt;
    }
    CaughtUp result;
    std::unordered_map<std::u16string, size_t> held;
    for (size_t i = 0; i < Entries.size(); ++i) {
        if (Unsaved.count(Entries[i].get()) == 0) held.emplace(Entries[i]->EntryKey.View(), i);
    }
    result.StoredAsSaved.assign(Entries.size(), false);
    for (size_t i = 0; i < stored.Entries.size(); ++i) {
        std::unique_ptr<ReminderEntry>& fresh = stored.Entries[i];
        const auto found = held.find(std::u16string(fresh->EntryKey.View()));
        if (found == held.end()) {
            Entries.push_back(std::move(fresh));
            result.StoredAsSaved.push_back(storedAsSaved[i]);
            continue;
        }
        *Entries[found->second] = *fresh;
        result.StoredAsSaved[found->second] = storedAsSaved[i];
        held.erase(found);
    }
    result.Gone.reserve(held.size());
    for (const auto& [key, index] : held)
        result.Gone.push_back(Entries[index].get());
    return result;
}

void EntryStore::RecomputeAll() {
    const platform::CalendarDate today = platform::LocalToday();
    for (const auto& entry : Entries)
        UpdateNextOccurrence(*entry, today);
    SortByPriority();
}

std::vector<uint32_t> EntryStore::SortByPriority() {
    std::vector<const ReminderEntry*> entries;
    entries.reserve(Entries.size());
    for (const auto& entry : Entries)
        entries.push_back(entry.get());
    std::vector<std::unique_ptr<ReminderEntry>> sorted;
    sorted.reserve(Entries.size());
    std::vector<uint32_t> order = SortedPositions(entries, EntryOrder::ByPriority);
    for (const uint32_t index : order)
        sorted.push_back(std::move(Entries[index]));
    Entries = std::move(sorted);
    return order;
}

void EntryStore::LoadEntry(ReminderEntry* entry) {
    SettingsKey key = 0;
    if (platform::OpenSettingsKey(platform::SettingsCurrentUser, ApplicationSubkey(entry->EntryKey),
                                  key) == SettingsStatus::Ok) {
        FillEntry(*entry, StoreReader(key), platform::LocalToday());
        platform::CloseSettingsKey(key);
        // The entry is now the stored one; a save of it is an edit.
        Unsaved.erase(entry);
        return;
    }
    entry->Normalise();
    UpdateNextOccurrence(*entry);
}

bool EntryStore::SaveEntry(const ReminderEntry* entry) {
    return Save(entry, true);
}

bool EntryStore::SaveEntryAtFreeKey(const ReminderEntry* entry) {
    return Save(entry, false);
}

bool EntryStore::Save(const ReminderEntry* entry, bool keyMayBeTaken) {
    if (!entry) return false;
    // The entry's values and "Modified" are one transaction: all of it is stored, or nothing.
    platform::SettingsTransaction write(platform::SettingsCurrentUser, ApplicationKey);
    if (write.Begun() != SettingsStatus::Ok) return false;
    const SettingsKey application = write.Key();
    // Another program (fennimore-cli, a second store) may have taken a new entry's key since
    // it was allocated; writing there would mix two entries' values. Inside the transaction
    // the stored keys cannot change, so a key allocated now is free.
    const bool firstSave = Unsaved.count(entry) != 0;
    if (firstSave && keyMayBeTaken) {
        SettingsKey taken = 0;
        if (platform::OpenSettingsKey(application, entry->EntryKey.View(), taken) ==
            SettingsStatus::Ok) {
            platform::CloseSettingsKey(taken);
            for (const auto& held : Entries) {
                if (held.get() == entry) held->EntryKey = AllocateEntryKey();
            }
        }
    }
    bool written = false;
    SettingsKey key = 0;
    // Values that could not be read are never built on: the user's save of the entry replaces
    // them all with what the entry holds.
    const bool damaged = IsDamaged(entry->EntryKey);
    if (platform::CreateSettingsKey(application, entry->EntryKey.View(),
                                    platform::SettingsAccessAll, key) == SettingsStatus::Ok) {
        written = (!damaged || platform::DeleteSettingsValues(key) == SettingsStatus::Ok) &&
                  WriteEntryValues(key, *entry);
        platform::CloseSettingsKey(key);
    }
    const bool saved = EndApplicationWrite(write, written);
    if (saved) Unsaved.erase(entry);
    if (saved && damaged) ForgetDamage(entry->EntryKey);
    return saved;
}

bool EntryStore::DeleteEntry(const ReminderEntry* entry) {
    if (!entry) return false;
    platform::SettingsTransaction write(platform::SettingsCurrentUser, ApplicationKey);
    if (write.Begun() != SettingsStatus::Ok) return false;
    const SettingsKey application = write.Key();
    // A subkey that is already gone is what the caller asked for. An entry never saved owns no
    // subkey: one under its key belongs to another program and stays.
    const SettingsStatus deleted =
        Unsaved.count(entry) != 0
            ? SettingsStatus::NotFound
            : platform::DeleteSettingsKey(application, entry->EntryKey.View());
    const bool done = deleted == SettingsStatus::Ok || deleted == SettingsStatus::NotFound;
    const bool ended = EndApplicationWrite(write, done);
    if (ended) ForgetDamage(entry->EntryKey);
    return ended;
}

bool EntryStore::MarkModified() {
    SettingsKey key = 0;
    if (platform::CreateSettingsKey(platform::SettingsCurrentUser, ApplicationKey,
                                    platform::SettingsAccessWrite, key) != SettingsStatus::Ok) {
        return false;
    }
    const bool written = WriteNumber(key, ModifiedValue, 1);
    const bool closed = platform::CloseSettingsKey(key) == SettingsStatus::Ok;
    return written && closed;
}

namespace {

// One detail as an editor shows it. A detail the user left alone takes the stored value; one
// the user changed keeps the user's, and conflicts when another program changed it otherwise.
template <typename Value>
void MergeDetail(const Value& opened, const Value& user, const Value& stored, Value& merged,
                 bool& conflict) {
    if (user == opened) {
        merged = stored;
        return;
    }
    if (stored != opened && stored != user) conflict = true;
    merged = user;
}

// The user's edit applied onto the stored entry. The date is one detail: mixing the day of
// one with the month of another could make a day that never comes.
ReminderEntry MergeEdit(const ReminderEntry& opened, const ReminderEntry& user,
                        const ReminderEntry& stored, bool& conflict) {
    ReminderEntry merged = stored;
    using Date = std::array<int32_t, 3>;
    Date date{};
    MergeDetail(Date{opened.DOBDay, opened.DOBMonth, opened.DOBYear},
                Date{user.DOBDay, user.DOBMonth, user.DOBYear},
                Date{stored.DOBDay, stored.DOBMonth, stored.DOBYear}, date, conflict);
    merged.DOBDay = date[0];
    merged.DOBMonth = date[1];
    merged.DOBYear = date[2];
    // Each mark by itself: a card and a gift are separate choices.
    int32_t flags = 0;
    for (const int32_t mark : {ScheduleCard, ScheduleGift, ScheduleTask}) {
        bool set = false;
        MergeDetail((opened.ScheduleFlags & mark) != 0, (user.ScheduleFlags & mark) != 0,
                    (stored.ScheduleFlags & mark) != 0, set, conflict);
        if (set) flags |= mark;
    }
    merged.ScheduleFlags = flags;
    if (stored.Type == EntryType::Birthday) {
        MergeDetail(opened.FirstName, user.FirstName, stored.FirstName, merged.FirstName, conflict);
        MergeDetail(opened.LastName, user.LastName, stored.LastName, merged.LastName, conflict);
        return merged;
    }
    MergeDetail(opened.Description, user.Description, stored.Description, merged.Description,
                conflict);
    MergeDetail(opened.SchedulePeriod, user.SchedulePeriod, stored.SchedulePeriod,
                merged.SchedulePeriod, conflict);
    MergeDetail(opened.TaskText, user.TaskText, stored.TaskText, merged.TaskText, conflict);
    return merged;
}

}  // namespace

EntryStore::EditSave EntryStore::SaveNewEntry(ReminderEntry* entry) {
    EditSave result;
    // The duplicate test and the save in one write: nobody can add the same name in between.
    platform::SettingsTransaction write(platform::SettingsCurrentUser, ApplicationKey);
    if (write.Begun() != SettingsStatus::Ok) return result;
    const std::optional<StoredView> stored = ReadStoredView(*entry);
    if (!stored) return result;
    if (stored->Duplicate) {
        result.Outcome = EditOutcome::Duplicate;
        return result;
    }
    if (!Save(entry, true) || write.Commit() != SettingsStatus::Ok) return result;
    result.Outcome = EditOutcome::Saved;
    return result;
}

EntryStore::EditSave EntryStore::SaveEditedEntry(ReminderEntry* entry,
                                                 const ReminderEntry& opened) {
    EditSave result;
    platform::SettingsTransaction write(platform::SettingsCurrentUser, ApplicationKey);
    if (write.Begun() != SettingsStatus::Ok) return result;
    std::optional<StoredView> stored = ReadStoredView(*entry);
    if (!stored) return result;
    if (!stored->AtKey || stored->AtKey->Type != opened.Type) {
        result.Outcome = EditOutcome::Gone;
        return result;
    }
    bool conflict = false;
    ReminderEntry merged = MergeEdit(opened, *entry, *stored->AtKey, conflict);
    merged.Normalise();
    // The merged name may be another entry's even when the user's was not.
    if (!(merged.Type == entry->Type && NameForDuplicates(merged) == NameForDuplicates(*entry))) {
        const std::optional<StoredView> again = ReadStoredView(merged);
        if (!again) return result;
        stored->Duplicate = again->Duplicate;
    }
    if (stored->Duplicate) {
        result.Outcome = EditOutcome::Duplicate;
        return result;
    }
    const ReminderEntry user = *entry;
    *entry = merged;
    UpdateNextOccurrence(*entry);
    if (!Save(entry, true) || write.Commit() != SettingsStatus::Ok) {
        *entry = user;
        return result;
    }
    result.Outcome = EditOutcome::Saved;
    result.ChangedElsewhere = conflict;
    return result;
}

EntryStore::EditSave EntryStore::SaveAgainAtFreeKey(ReminderEntry* entry) {
    // A first save looks for a free key inside its write; the old key is not reused, so that
    // nothing that remembers the deleted entry by its key finds this one there.
    const WideString before = entry->EntryKey;
    Unsaved.insert(entry);
    entry->EntryKey = AllocateEntryKey();
    EditSave result = SaveNewEntry(entry);
    if (result.Outcome == EditOutcome::Saved) return result;
    entry->EntryKey = before;
    Unsaved.erase(entry);
    return result;
}

bool EntryStore::PriorityLess(const ReminderEntry* a, const ReminderEntry* b) {
    if (a->DaysToGo != b->DaysToGo) return a->DaysToGo < b->DaysToGo;
    return NameLess(a, b);
}

bool EntryStore::NameLess(const ReminderEntry* a, const ReminderEntry* b) {
    return a->SortName().ToLower() < b->SortName().ToLower();
}

}  // namespace fen
