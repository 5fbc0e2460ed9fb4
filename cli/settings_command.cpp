/*
 * Implements the settings subcommand over four integer values in the application's settings key:
 * it lists them with their defaults and meanings, or it stores one after checking its name and
 * value. RunSettings checks the operands, FindSetting matches the name without regard to case,
 * ParseValue turns the text into days or a switch, and ChangeSetting writes the value together
 * with a Modified flag. The Settings table supplies the names, stored value names, defaults and
 * kinds for both the listing and the change. A key whose value reads as damaged is rewritten from
 * its readable values before the change is written.
 */
#include "cli/settings_command.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "cli/companion_text.h"
#include "cli/exit_codes.h"
#include "cli/store_access.h"
#include "data/entry_store.h"
#include "formats/unicode_text.h"
#include "platform/settings/settings_store.h"

namespace fen {

namespace {

constexpr std::string_view Usage = "settings [NAME VALUE]";

// Days to go never exceed 365, so a longer period would mean the same as 365.
constexpr int32_t LongestPeriod = 365;

// Name is what the user types and sees; ValueName is the value's name in the store; Default is
// shown, and is used whenever no valid number is stored.
struct Setting {
    std::string_view Name;
    std::u16string_view ValueName;
    int32_t Default = 0;
    bool Switch = false;  // on or off; any non-zero stored number is on
    std::u16string_view Meaning;
};

// The order here is the order of the listing; the unknown-setting message in RunSettings spells
// out the same four names separately.
constexpr std::array<Setting, 4> Settings = {{
    {"DisplayPeriod", u"DisplayPeriod", 14, false,
     FEN_TR("Companion", "days ahead an entry counts as coming up")},
    {"CardReminderPeriod", u"CardReminderPeriod", 7, false,
     FEN_TR("Companion", "days before a birthday its card is due")},
    {"GiftReminderPeriod", u"GiftReminderPeriod", 7, false,
     FEN_TR("Companion", "days before a birthday its gift is due")},
    {"AlwaysDisplayNext", u"AlwaysDisplayNext", 1, true,
     FEN_TR("Companion", "show the next entries when none is that close")},
}};

// Compares bytes with ASCII case folding; std::equal over both ranges also fails on different
// lengths, so "Display" does not match "DisplayPeriod".
bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

const Setting* FindSetting(std::string_view name) {
    for (const Setting& setting : Settings) {
        if (SameName(setting.Name, name)) return &setting;
    }
    return nullptr;
}

std::string Shown(const Setting& setting, int32_t value) {
    // A switch shows any non-zero value as on, so a stored 2 is listed as on.
    if (setting.Switch) return value != 0 ? "on" : "off";
    return std::to_string(value);
}

// The text and at least one space, filled up to width.
std::string Padded(std::string text, size_t width) {
    // Always adds at least one space: "abc" at width 5 becomes "abc  ", and a 6-character text at
    // width 5 becomes 7 characters.
    text.resize(std::max(width, text.size() + 1), ' ');
    return text;
}

std::optional<int32_t> ParseValue(const Setting& setting, std::string_view text) {
    if (setting.Switch) {
        // The words are matched without regard to case, so "ON", "Yes" and "1" all mean on;
        // anything else, "2" included, is rejected.
        for (std::string_view on : {"on", "true", "yes", "1"}) {
            if (SameName(text, on)) return 1;
        }
        for (std::string_view off : {"off", "false", "no", "0"}) {
            if (SameName(text, off)) return 0;
        }
        return std::nullopt;
    }
    int32_t days = 0;
    // from_chars takes an optional minus sign but no plus sign or leading spaces, and the whole
    // text must be consumed, so "7d" and " 7" fail; a number too large for int32_t sets the error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), days);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // Accepts 0 to 365 inclusive; 366 or -1 give nullopt, and RunSettings then reports the allowed
    // range.
    if (days < 0 || days > LongestPeriod) return std::nullopt;
    return days;
}

// The stored value, or the default when there is none or it cannot be read as a number.
int32_t StoredValue(platform::SettingsKey key, const Setting& setting) {
    int32_t value = 0;
    uint32_t size = sizeof value;
    // size is in and out: the read reports the stored length, and a value of any other length is
    // treated as unreadable; key 0 means the key could not be opened.
    if (key == 0 ||
        platform::ReadSettingsValue(key, setting.ValueName, &value, size) !=
            platform::SettingsStatus::Ok ||
        size != sizeof value) {
        return setting.Default;
    }
    return value;
}

int ShowSettings(std::ostream& out, std::ostream& err) {
    // A missing store passes this check, and a key that fails to open falls back to 0, so every
    // setting is still listed with its default.
    if (!SettingsStoreReadable(err)) return ExitFailed;
    platform::SettingsKey key = 0;
    if (platform::OpenSettingsKey(platform::SettingsCurrentUser, ApplicationKey, key) !=
        platform::SettingsStatus::Ok) {
        key = 0;
    }
    for (const Setting& setting : Settings) {
        const std::string value = Shown(setting, StoredValue(key, setting));
        const std::string fallback =
            TrFill(FEN_TR("Companion", "default %1"), {Shown(setting, setting.Default)});
        // Columns of 20, 5 and 13 characters, each at least one space wider than its text,
        // followed by the translated meaning.
        out << Padded(std::string(setting.Name), 20) << Padded(value, 5) << Padded(fallback, 13)
            << Tr(setting.Meaning) << '\n';
    }
    if (key != 0) platform::CloseSettingsKey(key);
    out.flush();
    // The stream state after the flush decides the exit code, so output that could not be written
    // gives a failure.
    return out ? ExitOk : ExitFailed;
}

// The application key's values that can be read, those kept apart included, copied.
bool ReadableApplicationValues(std::vector<platform::SettingsValueCopy>& values) {
    values.clear();
    bool inKey = false;
    // inKey is true only while the reported path is empty, so only values reported under an empty
    // path are copied.
    const platform::SettingsStatus status = platform::StreamSettingsTree(
        platform::SettingsCurrentUser, ApplicationKey,
        [&inKey](std::string_view path) { inKey = path.empty(); },
        [&inKey, &values](const platform::SettingsValueView& value) {
            if (inKey)
                values.push_back({std::string(value.Name), value.Type, std::string(value.Data)});
        });
    // Damaged still counts as success: the values that could be read are in values.
    return status == platform::SettingsStatus::Ok || status == platform::SettingsStatus::Damaged;
}

// The settings are left as they are while their values cannot be read whole; the user's change
// of a setting writes the key anew, from the values that can be read and the change.
platform::SettingsStatus WriteDamagedKeyAnew(platform::SettingsKey key) {
    std::vector<platform::SettingsValueCopy> kept;
    // Every readable value is copied before anything is deleted, so a failed read leaves the key
    // untouched.
    if (!ReadableApplicationValues(kept)) return platform::SettingsStatus::Failed;
    // Deletes, then rewrites; the first failing status stops the loop and is returned, and a value
    // whose name does not convert to UTF-16 is left out of the new key.
    platform::SettingsStatus status = platform::DeleteSettingsValues(key);
    for (const platform::SettingsValueCopy& value : kept) {
        if (status != platform::SettingsStatus::Ok) break;
        std::u16string name;
        if (!formats::Utf8ToUtf16(value.Name, name)) continue;
        status = platform::WriteSettingsValue(key, name, value.Type, value.Data.data(),
                                              static_cast<uint32_t>(value.Data.size()));
    }
    return status;
}

int ChangeSetting(const Setting& setting, int32_t value, std::ostream& err) {
    if (!SettingsStoreReadable(err)) return ExitFailed;
    platform::SettingsKey key = 0;
    platform::SettingsStatus status = platform::CreateSettingsKey(
        platform::SettingsCurrentUser, ApplicationKey, platform::SettingsAccessAll, key);
    if (status == platform::SettingsStatus::Ok) {
        const int32_t modified = 1;
        uint32_t size = 0;
        platform::SettingsStatus written = platform::SettingsStatus::Ok;
        // A null buffer with size 0 only probes the value; a Damaged answer leads to the whole key
        // being rebuilt before the new value is written.
        if (platform::ReadSettingsValue(key, setting.ValueName, nullptr, size) ==
            platform::SettingsStatus::Damaged) {
            written = WriteDamagedKeyAnew(key);
        }
        if (written == platform::SettingsStatus::Ok) {
            written = platform::WriteSettingsValue(
                key, setting.ValueName, platform::SettingsTypeNumber, &value, sizeof value);
        }
        // Modified is written only when the setting's own write succeeded.
        if (written == platform::SettingsStatus::Ok) {
            platform::WriteSettingsValue(key, u"Modified", platform::SettingsTypeNumber, &modified,
                                         sizeof modified);
        }
        // Closing commits both values, or neither when a write failed.
        status = platform::CloseSettingsKey(key);
        // A write error takes precedence over the close result, so the message names the first
        // step that failed.
        if (written != platform::SettingsStatus::Ok) status = written;
    }
    if (status != platform::SettingsStatus::Ok) {
        err << ErrorPrefix
            << TrFill(FEN_TR("Companion", "%1 was not changed: %2 (%3)"),
                      {setting.Name, platform::SettingsStatusText(status),
                       platform::SettingsStorePath()})
            << '\n';
        return ExitFailed;
    }
    return ExitOk;
}

}  // namespace

int RunSettings(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CommandLine line;
    if (!line.Parse(args, {})) return UsageError(err, line.Error(), Usage);
    const std::vector<std::string>& operands = line.Operands();
    if (operands.empty()) return ShowSettings(out, err);
    // Zero operands list the settings; one operand, or three or more, are usage errors.
    if (operands.size() != 2)
        return UsageError(err, Tr(FEN_TR("Companion", "expected a NAME and a VALUE")), Usage);
    const Setting* setting = FindSetting(operands[0]);
    if (!setting) {
        return UsageError(
            err,
            TrFill(FEN_TR("Companion",
                          "unknown setting \"%1\"; the settings are DisplayPeriod, "
                          "CardReminderPeriod, GiftReminderPeriod and AlwaysDisplayNext"),
                   {operands[0]}),
            Usage);
    }
    // For example, "settings displayperiod 30" finds DisplayPeriod, parses 30 and stores it.
    const std::optional<int32_t> value = ParseValue(*setting, operands[1]);
    if (!value) {
        const std::string wanted =
            setting->Switch ? TrFill(FEN_TR("Companion", "%1 must be on or off, not \"%2\""),
                                     {setting->Name, operands[1]})
                            : TrFill(FEN_TR("Companion",
                                            "%1 must be a number of days from 0 to %2, not \"%3\""),
                                     {setting->Name, std::to_string(LongestPeriod), operands[1]});
        return UsageError(err, wanted, Usage);
    }
    return ChangeSetting(*setting, *value, err);
}

}  // namespace fen
