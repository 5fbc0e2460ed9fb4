/*
 * Keeps a local copy of one CardDAV address book for each pair of address and user. The copy is a
 * folder holding card files named by a hash of their path, and a state.json that records the
 * book's address, name and sync support, its sync token and the ETag of each card.
 * FetchAddressBook loads that state and picks the book, asking DiscoverAddressBooks only when
 * needed. It then lists what changed, by sync-collection REPORT or by PROPFIND, and fetches the
 * changed cards in multiget batches. Finally it drops cards the server no longer has, deletes
 * files the state does not know, and saves the state last. Every failure stops the run and comes
 * back as a DavError.
 */
#include "sync/address_book_sync.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QUrl>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>

#include "sync/multistatus.h"
#include "sync/server_login.h"

namespace fen::sync {

namespace {

// Cards asked for in one multiget: small enough that one answer stays far below the size
// bound, large enough that 1,000 cards take ten requests.
constexpr size_t MultigetBatch = 100;

// These properties are asked of every address during discovery. One answer can show a book, a
// calendar, a principal or a home set.
const char* const DiscoveryProps =
    "<d:resourcetype/><d:displayname/><d:current-user-principal/>"
    "<card:addressbook-home-set/><d:supported-report-set/>";

// The given properties go inside one prop element, with the DAV and CardDAV namespaces declared.
std::string PropfindBody(const std::string& props) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<d:propfind xmlns:d=\"DAV:\" xmlns:card=\"urn:ietf:params:xml:ns:carddav\">"
           "<d:prop>" +
           props + "</d:prop></d:propfind>";
}

DavError Query(DavClient& client, const std::string& method, const std::string& url,
               const std::string& depth, const std::string& body, Multistatus& out) {
    return QueryMultistatus(client, method, url, depth, body, out);
}

// The path of an address, as hrefs are compared: percent-encoding made uniform.
std::string PathKey(const DavClient& client, const std::string& href) {
    // Resolve makes the href absolute against the client's address. Only the path is kept, so a
    // relative href and an absolute href of the same card give the same key.
    return QUrl(QString::fromStdString(client.Resolve(href)))
        .path(QUrl::FullyEncoded)
        .toStdString();
}

// Returns the first href of the property, or an empty string when the property or its hrefs are
// missing.
std::string FirstHref(const DavItem& item, std::string_view ns, std::string_view name) {
    const DavProperty* property = item.Find(ns, name);
    if (!property || property->Hrefs.empty()) return {};
    return property->Hrefs.front();
}

bool IsAddressBook(const DavItem& item) {
    const DavProperty* type = item.Find(DavNamespace, "resourcetype");
    return type && type->HasChild(CardDavNamespace, "addressbook");
}

AddressBook BookOf(const DavClient& client, const DavItem& item) {
    AddressBook book;
    book.Url = client.Resolve(item.Href);
    // The display name is trimmed, so a name of only spaces counts as none.
    book.Name =
        QString::fromStdString(item.Text(DavNamespace, "displayname")).trimmed().toStdString();
    // Without a name, the last path segment is used; for example, ".../ann/contacts/" gives
    // "contacts". A book at the root gives "/".
    if (book.Name.empty()) {
        const QString path = QUrl(QString::fromStdString(book.Url)).path();
        const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        book.Name = parts.isEmpty() ? std::string("/") : parts.last().toStdString();
    }
    const DavProperty* reports = item.Find(DavNamespace, "supported-report-set");
    // This flag decides whether ListChanges uses a sync-collection REPORT with a token or a full
    // PROPFIND.
    book.SyncCollection = reports && reports->HasChild(DavNamespace, "sync-collection");
    return book;
}

// The user's copy of one address book on disk.
struct Copy {
    std::string Folder;  // holds state.json and cards/
    std::string BookUrl;
    std::string BookName;
    bool SyncCollection = false;
    // This is empty for books without sync-collection, and after a change of book.
    std::string SyncToken;
    std::map<std::string, std::string> Etags;  // card path -> ETag
};

std::string StateRoot() {
    return ServerStateFolder("address-books");
}

// Returns the first length hex digits of the text's SHA-256: 32 for card file names and 16 for a
// copy's folder.
std::string Hex(const std::string& text, int length) {
    return QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha256)
        .toHex()
        .left(length)
        .toStdString();
}

// Hashing the card's path gives every card a file name of fixed length and fixed characters,
// whatever the path holds.
QString CardFile(const Copy& copy, const std::string& path) {
    return QString::fromStdString(copy.Folder + "/cards/" + Hex(path, 32) + ".vcf");
}

QString StateFile(const Copy& copy) {
    return QString::fromStdString(copy.Folder + "/state.json");
}

// A missing or unreadable state leaves the copy empty, so the run then behaves as a first fetch.
// The read stops at 64 MiB. JSON that does not parse gives an empty object, and every field stays
// empty.
void LoadCopy(Copy& copy) {
    QFile file(StateFile(copy));
    if (!file.open(QIODevice::ReadOnly)) return;
    const QJsonObject state = QJsonDocument::fromJson(file.read(64 * 1024 * 1024)).object();
    copy.BookUrl = state.value(QLatin1String("book")).toString().toStdString();
    copy.BookName = state.value(QLatin1String("name")).toString().toStdString();
    copy.SyncCollection = state.value(QLatin1String("syncCollection")).toBool();
    copy.SyncToken = state.value(QLatin1String("syncToken")).toString().toStdString();
    const QJsonObject cards = state.value(QLatin1String("cards")).toObject();
    for (auto it = cards.begin(); it != cards.end(); ++it) {
        // A card whose file is gone is fetched again.
        const std::string path = it.key().toStdString();
        // A card without its file gets no ETag. ListChanges then counts it as changed, and it is
        // fetched again.
        if (QFile::exists(CardFile(copy, path)))
            copy.Etags[path] = it.value().toString().toStdString();
    }
}

// mkpath also succeeds on a folder that exists. The permissions are then set to owner-only read,
// write and search, and a failure there fails the call too.
bool MakePrivateFolder(const QString& path) {
    if (!QDir().mkpath(path)) return false;
    return QFile::setPermissions(
        path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    // QSaveFile writes beside the target and only replaces it on commit. A failed write or commit
    // therefore leaves the old file in place and returns false.
    QSaveFile save(path);
    if (!save.open(QIODevice::WriteOnly)) return false;
    save.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    save.write(bytes);
    return save.commit();
}

// The whole state is written in one compact JSON file through WriteFile, so a reader sees either
// the old state or the new one.
bool SaveCopy(const Copy& copy) {
    QJsonObject cards;
    for (const auto& [path, etag] : copy.Etags)
        cards.insert(QString::fromStdString(path), QString::fromStdString(etag));
    QJsonObject state;
    state.insert(QLatin1String("book"), QString::fromStdString(copy.BookUrl));
    state.insert(QLatin1String("name"), QString::fromStdString(copy.BookName));
    state.insert(QLatin1String("syncCollection"), copy.SyncCollection);
    state.insert(QLatin1String("syncToken"), QString::fromStdString(copy.SyncToken));
    state.insert(QLatin1String("cards"), cards);
    return WriteFile(StateFile(copy), QJsonDocument(state).toJson(QJsonDocument::Compact));
}

// The folder keeps exactly the cards the state knows: those gone from the server, those of a
// book used before, and those a failed run wrote but did not record go, as the import reads
// every file there.
void RemoveOtherCards(const Copy& copy) {
    // Known cards are compared by file name, since the folder holds only the hashed names.
    std::set<QString> known;
    for (const auto& [path, etag] : copy.Etags)
        known.insert(QFileInfo(CardFile(copy, path)).fileName());
    QDir cards(QString::fromStdString(copy.Folder + "/cards"));
    for (const QString& name : cards.entryList(QDir::Files)) {
        if (known.count(name) == 0) cards.remove(name);
    }
}

// The book to use: the one chosen before, else the only one, else the one named, else the
// user's choice.
DavError ChooseBook(DavClient& client, const AddressBookFetch& fetch, const Copy& copy,
                    AddressBook& chosen) {
    // The saved book is reused without asking the server when no name was asked for or the asked
    // name is the saved one.
    if (!copy.BookUrl.empty() && (fetch.BookName.empty() || fetch.BookName == copy.BookName)) {
        chosen = {copy.BookUrl, copy.BookName, copy.SyncCollection};
        return {};
    }
    std::vector<AddressBook> books;
    if (DavError error = DiscoverAddressBooks(client, books); error.Failed()) return error;
    // A server that answers but lists no book gives NotFound, with the reason in the message.
    if (books.empty())
        return MakeDavError(DavFailure::NotFound, client.ServerName(), 0,
                            "it has no address book for this user");
    auto named = [&books](const std::string& name) -> const AddressBook* {
        for (const AddressBook& book : books) {
            if (book.Name == name) return &book;
        }
        return nullptr;
    };
    // An asked name must match exactly. With duplicate names, the first book listed wins.
    if (!fetch.BookName.empty()) {
        if (const AddressBook* book = named(fetch.BookName)) {
            chosen = *book;
            return {};
        }
        return MakeDavError(DavFailure::NotFound, client.ServerName(), 0,
                            "it has no address book named \"" + fetch.BookName + "\"");
    }
    if (books.size() == 1) {
        chosen = books.front();
        return {};
    }
    // No callback, a callback that returns nothing, or an answer that names no listed book all end
    // as Cancelled.
    const std::optional<std::string> answer = fetch.Choose ? fetch.Choose(books) : std::nullopt;
    const AddressBook* book = answer ? named(*answer) : nullptr;
    if (!book) return MakeDavError(DavFailure::Cancelled, client.ServerName());
    chosen = *book;
    return {};
}

struct Changes {
    std::vector<std::string> Changed;  // card paths to fetch
    std::set<std::string> Removed;
    std::string SyncToken;
};

// Members of the book with their ETags, all of them (full) or those changed since the token.
DavError ListChanges(DavClient& client, const AddressBook& book, const Copy& copy,
                     Changes& changes) {
    Multistatus listing;
    // A PROPFIND always lists every member, so its listing is always full.
    bool full = true;
    const std::string bookPath = PathKey(client, book.Url);
    if (book.SyncCollection) {
        auto report = [&](const std::string& token) {
            // The sync-collection REPORT goes at depth 0 with sync level 1 and asks only for
            // ETags. An empty token asks for every member.
            return Query(client, "REPORT", book.Url, "0",
                         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                         "<d:sync-collection xmlns:d=\"DAV:\"><d:sync-token>" +
                             XmlEscape(token) +
                             "</d:sync-token><d:sync-level>1</d:sync-level>"
                             "<d:prop><d:getetag/></d:prop></d:sync-collection>",
                         listing);
        };
        // Without a saved token, the first report is already a full listing.
        full = copy.SyncToken.empty();
        DavError error = report(copy.SyncToken);
        // A token the server no longer knows: start again from a full listing.
        if (error.Failed() && !full && (error.Status == 403 || error.Status == 409)) {
            full = true;
            error = report({});
        }
        if (error.Failed()) return error;
        // The new token is only kept here; it is saved with the state after the cards have been
        // fetched.
        changes.SyncToken = listing.SyncToken;
    } else {
        const DavError error = Query(client, "PROPFIND", book.Url, "1",
                                     PropfindBody("<d:getetag/><d:resourcetype/>"), listing);
        if (error.Failed()) return error;
    }
    std::set<std::string> seen;
    for (const DavItem& item : listing.Items) {
        const std::string path = PathKey(client, item.Href);
        // The book itself and any book inside it are not cards.
        if (path == bookPath || IsAddressBook(item)) continue;
        // A member answered with 404 is one the server deleted; this is how sync-collection
        // reports removals.
        if (item.Status == 404) {
            changes.Removed.insert(path);
            continue;
        }
        // Other statuses outside 2xx are neither fetched nor marked as seen. In a full listing,
        // such a known card therefore counts as removed below.
        if (item.Status < 200 || item.Status >= 300) continue;
        seen.insert(path);
        const std::string etag = item.Text(DavNamespace, "getetag");
        const auto known = copy.Etags.find(path);
        // A card is fetched when its path is new, when the server gave no ETag, or when the ETag
        // differs. For example, a saved "\"a1\"" against a listed "\"a2\"" is fetched.
        if (known == copy.Etags.end() || etag.empty() || known->second != etag)
            changes.Changed.push_back(path);
    }
    // Only a full listing shows which members are absent; an incremental one names only what
    // changed.
    if (full) {
        for (const auto& [path, etag] : copy.Etags) {
            if (seen.count(path) == 0) changes.Removed.insert(path);
        }
    }
    return {};
}

// The body asks for the ETag and the card data of paths[from] up to paths[to - 1].
std::string MultigetBody(const std::vector<std::string>& paths, size_t from, size_t to) {
    std::string body =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<card:addressbook-multiget xmlns:d=\"DAV:\" xmlns:card=\"urn:ietf:params:xml:ns:carddav\">"
        "<d:prop><d:getetag/><card:address-data/></d:prop>";
    for (size_t i = from; i < to; ++i)
        body += "<d:href>" + XmlEscape(paths[i]) + "</d:href>";
    return body + "</card:addressbook-multiget>";
}

}  // namespace

DavError DiscoverAddressBooks(DavClient& client, std::vector<AddressBook>& books) {
    // The list is cleared first, so a failure part-way through never leaves books from an earlier
    // call.
    books.clear();
    const std::string body = PropfindBody(DiscoveryProps);
    Multistatus start;
    const DavError startError = Query(client, "PROPFIND", client.Base(), "0", body, start);
    if (!startError.Failed()) {
        for (const DavItem& item : start.Items) {
            // When the base address is itself a book, it is the only one returned.
            if (IsAddressBook(item)) {
                books.push_back(BookOf(client, item));
                return {};
            }
            const DavProperty* type = item.Find(DavNamespace, "resourcetype");
            // A calendar at the base address ends discovery with a message that says so, instead
            // of a search for books.
            if (type && type->HasChild(CalDavNamespace, "calendar")) {
                DavError error = MakeDavError(DavFailure::NotFound, client.ServerName());
                error.Message = "The address " + client.Resolve(item.Href) + " on the server " +
                                client.ServerName() +
                                " is a calendar, not an address book: give the address of an "
                                "address book, or the server's to find them.";
                return error;
            }
        }
    } else if (startError.Kind != DavFailure::NotFound &&
               startError.Kind != DavFailure::Forbidden &&
               startError.Kind != DavFailure::ServerError) {
        return startError;
    }
    // Returns the first non-empty href of the property over all items of the answer.
    auto firstOf = [](const Multistatus& answer, std::string_view ns, std::string_view name) {
        for (const DavItem& item : answer.Items) {
            if (std::string href = FirstHref(item, ns, name); !href.empty()) return href;
        }
        return std::string();
    };
    std::string home = firstOf(start, CardDavNamespace, "addressbook-home-set");
    std::string principal = firstOf(start, DavNamespace, "current-user-principal");
    // The well-known address is tried only when the base named neither a home set nor a principal.
    // If that request fails, the base's own failure is returned when there was one.
    if (home.empty() && principal.empty()) {
        Multistatus known;
        const DavError error = Query(client, "PROPFIND", "/.well-known/carddav", "0", body, known);
        if (error.Failed()) return startError.Failed() ? startError : error;
        home = firstOf(known, CardDavNamespace, "addressbook-home-set");
        principal = firstOf(known, DavNamespace, "current-user-principal");
    }
    if (home.empty() && !principal.empty()) {
        Multistatus answer;
        if (DavError error = Query(client, "PROPFIND", principal, "0", body, answer);
            error.Failed())
            return error;
        home = firstOf(answer, CardDavNamespace, "addressbook-home-set");
    }
    // Without a home set, the result is success with no books. ChooseBook then reports that there
    // is no address book.
    if (home.empty()) return {};
    Multistatus members;
    if (DavError error = Query(client, "PROPFIND", home, "1", body, members); error.Failed())
        return error;
    for (const DavItem& item : members.Items) {
        // A depth-1 answer lists the home set and its members; only the members that are books are
        // kept.
        if (IsAddressBook(item)) books.push_back(BookOf(client, item));
    }
    return {};
}

DavError FetchAddressBook(const AddressBookFetch& fetch, AddressBookCopy& result) {
    // The result is cleared first, so a failure returns no counts or paths from an earlier call.
    result = {};
    DavClient client(fetch.Address, fetch.Options);
    const std::string root = StateRoot();
    if (root.empty())
        return MakeDavError(DavFailure::LocalError, client.ServerName(), 0,
                            "there is no home folder to keep the address book in");
    Copy copy;
    // The folder is named by a hash of address and user, so each pair keeps its own state and
    // cards.
    copy.Folder = root + "/" + Hex(fetch.Address + "\n" + fetch.Options.User, 16);
    LoadCopy(copy);

    AddressBook book;
    if (DavError error = ChooseBook(client, fetch, copy, book); error.Failed()) return error;
    // With a different book, the old ETags and token are forgotten. Every card is then fetched,
    // and the old book's files are deleted by RemoveOtherCards.
    if (book.Url != copy.BookUrl) {
        copy.Etags.clear();
        copy.SyncToken.clear();
    }
    Changes changes;
    DavError listed = ListChanges(client, book, copy, changes);
    // The book chosen before may be gone: find the user's books again, once.
    if (listed.Kind == DavFailure::NotFound && !copy.BookUrl.empty() && fetch.BookName.empty()) {
        Copy fresh;
        fresh.Folder = copy.Folder;
        if (DavError error = ChooseBook(client, fetch, fresh, book); error.Failed()) return error;
        copy.Etags.clear();
        copy.SyncToken.clear();
        changes = {};
        listed = ListChanges(client, book, copy, changes);
    }
    if (listed.Failed()) return listed;

    const QString cards = QString::fromStdString(copy.Folder + "/cards");
    // The folders are made only after the listing succeeded. Each of the three is limited to its
    // owner.
    if (!MakePrivateFolder(QString::fromStdString(root)) ||
        !MakePrivateFolder(QString::fromStdString(copy.Folder)) || !MakePrivateFolder(cards)) {
        return MakeDavError(DavFailure::LocalError, client.ServerName(), 0,
                            "the folder " + copy.Folder + " could not be made");
    }
    const int64_t total = static_cast<int64_t>(changes.Changed.size());
    if (fetch.Progress) fetch.Progress(0, total);
    // Card files are written batch by batch; the state is saved last, so a run that fails
    // half-way leaves the old state and the next run fetches those cards again.
    size_t from = 0;
    // The batch size only shrinks during a run; later batches keep the smaller size.
    size_t batch = MultigetBatch;
    while (from < changes.Changed.size()) {
        const size_t to = std::min(changes.Changed.size(), from + batch);
        Multistatus answer;
        const DavError error = Query(client, "REPORT", book.Url, "1",
                                     MultigetBody(changes.Changed, from, to), answer);
        // Cards with large photos: fewer at a time, down to one card per answer.
        if (error.Kind == DavFailure::TooLarge && to - from > 1) {
            batch = (to - from) / 2;
            continue;
        }
        if (error.Failed()) return error;
        for (const DavItem& item : answer.Items) {
            const DavProperty* data = item.Find(CardDavNamespace, "address-data");
            const std::string path = PathKey(client, item.Href);
            // Such a card keeps whatever ETag and file it had before.
            if (!data || item.Status != 200) continue;  // gone since it was listed
            if (!WriteFile(CardFile(copy, path), QByteArray::fromStdString(data->Text)))
                return MakeDavError(DavFailure::LocalError, client.ServerName(), 0,
                                    "a card could not be written to " + copy.Folder);
            // The ETag comes from the multiget answer. If the server leaves it out, it is saved as
            // empty, and the card is fetched again on every run.
            copy.Etags[path] = item.Text(DavNamespace, "getetag");
            ++result.CardsFetched;
        }
        from = to;
        // Progress counts the cards asked for, including any skipped as gone.
        if (fetch.Progress) fetch.Progress(static_cast<int64_t>(to), total);
    }
    for (const std::string& path : changes.Removed) {
        // A removal is counted only for a card the state held.
        if (copy.Etags.erase(path) > 0) ++result.CardsRemoved;
    }
    // This runs after the removals, so the files of removed cards are deleted too.
    RemoveOtherCards(copy);
    copy.BookUrl = book.Url;
    copy.BookName = book.Name;
    copy.SyncCollection = book.SyncCollection;
    // For a book listed by PROPFIND the token is empty, so the next run lists the book in full
    // again.
    copy.SyncToken = changes.SyncToken;
    if (!SaveCopy(copy))
        return MakeDavError(DavFailure::LocalError, client.ServerName(), 0,
                            "the address book's state could not be written to " + copy.Folder);
    // The caller gets the cards folder, not the copy's folder that holds state.json.
    result.Folder = cards.toStdString();
    result.BookUrl = book.Url;
    result.BookName = book.Name;
    return {};
}

}  // namespace fen::sync
