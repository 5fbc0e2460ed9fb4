#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock/clock.h"

namespace fen::platform {

// The contacts are vCard files: one .vcf file with many cards, or a folder searched
// recursively for them. The service hands out a session, its contacts folder, the folder's
// items and item i (1 .. count) by pointer; each one is given back with its release function
// (log-off for the session), which also accepts nullptr. A get that fails returns nullptr or
// nothing. Objects are used on one thread.
struct ContactsSession;
struct ContactsFolder;
struct ContactItems;
struct ContactItem;

// A birthday as the contacts hand it out: whole days since 30 December 1899, the epoch of
// automation dates. A card without a usable birthday gives 1 January 4501, a year no import
// accepts; a card without a year gives its day in 2400, a leap year that the entry rules store
// as unknown.
struct ContactDate {
    int64_t Serial = 0;
};
// The dates a card without a birthday and a card whose birthday names no day of the calendar
// give; both lie beyond every year an import accepts. An anniversary gives the same.
inline constexpr CalendarDate NoContactBirthday{4501, 1, 1};
inline constexpr CalendarDate UnreadableContactBirthday{4502, 1, 1};

// Finds the source, in this order: the path given to this process
// (SetContactsSourceForProcess), $FENNIMORE_CONTACTS, the remembered choice (when it still
// exists or is a server address), and last the asker. A path from this process or from the
// asker is remembered in $XDG_CONFIG_HOME/fennimore/contacts-source (~/.config when unset).
// Fails (nullptr) when there is no source, the asker is cancelled or the path does not exist.
ContactsSession* ContactsLogOn();
void ContactsLogOff(ContactsSession* session);

ContactsFolder* GetContactsFolder(ContactsSession* session);
void ReleaseContactsFolder(ContactsFolder* folder);

// Reads every card of the source. Files that cannot be read, are not regular files or are
// larger than ContactsFileSizeLimit (contacts_file.h) are passed over.
ContactItems* GetContactItems(ContactsFolder* folder);

// The files GetContactItems passed over, in the order met, each with the reason for the user.
struct SkippedContactsFile {
    std::string Path;
    std::string Reason;
};
std::vector<SkippedContactsFile> GetSkippedContactsFiles(const ContactItems* items);
void ReleaseContactItems(ContactItems* items);
std::optional<int32_t> GetContactCount(const ContactItems* items);

// index runs from 1 to the count; any other index fails. An item is read while its items are
// held: it is given back before them.
ContactItem* GetContactItem(const ContactItems* items, int32_t index);
void ReleaseContactItem(ContactItem* item);

std::optional<std::u16string> GetContactFirstName(const ContactItem* item);
std::optional<std::u16string> GetContactLastName(const ContactItem* item);
std::optional<ContactDate> GetContactBirthday(const ContactItem* item);
// The card's anniversary (ANNIVERSARY and the address books' own forms, formats/vcard_reader.h),
// handed out as a birthday is.
std::optional<ContactDate> GetContactAnniversary(const ContactItem* item);

// Year, month and day of a contact date; fails outside the years 100 .. 9999.
std::optional<CalendarDate> ConvertContactDate(ContactDate date);
ContactDate MakeContactDate(CalendarDate date);

// How the log-on asks for a source when nothing else names one: a path, or nothing when the
// user cancels. Without an asker the log-on fails. The window program sets the file dialog
// (contacts_source_dialog.h) at its start; leaving the dialog out of this file keeps the
// terminal companion free of the widget libraries.
using ContactsSourceAsker = std::function<std::optional<std::string>()>;
void SetContactsSourceAsker(ContactsSourceAsker asker);

// A source named for this process alone (the terminal companion's argument); it comes before
// $FENNIMORE_CONTACTS. nullopt forgets it.
void SetContactsSourceForProcess(std::optional<std::string> path);

// A source may also be an address book on a server: an http:// or https:// address (the user
// name may be in it, never a password). The server reader, which each program sets at its
// start, brings the book into a local folder of cards and gives that folder with the address
// to remember (the user name the server took written into it), or nothing with the reason for
// the user. A server address is remembered only once it was read.
struct ServerContacts {
    std::string Folder;
    std::string Address;
};
using ContactsServerReader =
    std::function<std::optional<ServerContacts>(const std::string& address, std::string& problem)>;
void SetContactsServerReader(ContactsServerReader reader);
bool IsContactsServerAddress(const std::string& source);

// Why the last log-on failed when that can be told (a server's fault); empty otherwise.
std::string ContactsLogOnProblem();

// The file that keeps the user's choice; empty when neither XDG_CONFIG_HOME nor HOME is an
// absolute path, and then nothing is remembered.
std::string RememberedContactsSourceFile();

}  // namespace fen::platform
