#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sync/dav_client.h"

namespace fen::sync {

struct AddressBook {
    std::string Url;              // absolute
    std::string Name;             // displayname, else the last part of its path
    bool SyncCollection = false;  // offers RFC 6578 sync-collection
};

// Finds the user's address books from the client's base address: the address itself when it
// is an address book, else through /.well-known/carddav (RFC 6764), the current user principal
// and its addressbook-home-set. An empty list is not an error; the address of a calendar is
// (its server may well have address books, but the user named something else).
DavError DiscoverAddressBooks(DavClient& client, std::vector<AddressBook>& books);

struct AddressBookFetch {
    std::string Address;   // the server address as the user gave it, without user information
    DavOptions Options;    // user, password, CA file, bounds
    std::string BookName;  // the book to take when there are several (its name); may be empty
    // Asked when there are several books and BookName names none of them: the chosen book's
    // name, or nothing to cancel (the fetch then fails with DavFailure::Cancelled).
    std::function<std::optional<std::string>(const std::vector<AddressBook>&)> Choose;
    // Cards fetched so far of those to fetch; called before the first and after each batch.
    std::function<void(int64_t done, int64_t total)> Progress;
};

struct AddressBookCopy {
    std::string Folder;  // local folder holding one .vcf per card of the book
    std::string BookUrl;
    std::string BookName;
    int64_t CardsFetched = 0;  // cards downloaded by this run
    int64_t CardsRemoved = 0;  // cards gone from the server since the last run
};

// Brings the user's local copy of the address book up to date and gives its folder. The copy
// and its sync state (sync token, ETags, the chosen book) live in
// $XDG_STATE_HOME/fennimore/address-books/<one folder per address and user>, readable by the
// user alone. A later run asks only for what changed: sync-collection when the book offers it,
// else ETags from a PROPFIND. On any failure the copy keeps what it had.
DavError FetchAddressBook(const AddressBookFetch& fetch, AddressBookCopy& copy);

}  // namespace fen::sync
