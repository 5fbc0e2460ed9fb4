/*
 * Reads an address book from a server for the contacts service. It splits the address, takes a
 * stored password when the address names a user or asks for one, then fetches through callbacks
 * that choose the book and report progress. A refusal leads to one more ask and fetch; a password
 * the user typed is kept only after the server took it. Every failure returns nullopt with a
 * message in problem.
 */
#include "shell/server_contacts.h"

#include <cctype>
#include <memory>

#include "base/wide_string.h"
#include "platform/window/message_box.h"
#include "platform/window/server_dialogs.h"
#include "sync/address_book_sync.h"
#include "sync/server_login.h"

namespace fen {

namespace {

// Fills options with what the user typed; false when the dialog was cancelled.
bool AskLogin(const std::string& server, sync::DavOptions& options) {
    // The login box starts from the user already in options.
    const std::optional<platform::ServerLogin> login =
        platform::AskForServerLogin(server, options.User);
    if (!login) return false;
    options.User = login->User;
    options.Password = login->Password;
    return true;
}

}  // namespace

std::optional<platform::ServerContacts> ReadServerContacts(const std::string& address,
                                                           std::string& problem) {
    sync::ServerAddress split;
    if (!sync::SplitServerAddress(address, split, problem)) {
        // Turns the split's message into a sentence: capital first letter and a full stop.
        problem[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(problem[0])));
        problem += ".";
        return std::nullopt;
    }
    const std::string server = sync::ServerName(split.Address);
    // The message given when the first login box is cancelled.
    const sync::DavError cancelled = sync::MakeDavError(sync::DavFailure::Cancelled, server);
    sync::AddressBookFetch fetch;
    fetch.Address = split.Address;
    fetch.Options = sync::DefaultDavOptions();
    fetch.Options.User = split.User;
    // Marks a password the user typed, because only such a password is kept afterwards.
    bool typed = false;
    // With no user in the address nothing is loaded or asked before the first fetch; a refusal
    // from the server leads to the ask.
    if (!split.User.empty()) {
        std::string ignored;
        if (!sync::LoadPassword(split.Address, split.User, fetch.Options.Password, ignored)) {
            if (!AskLogin(server, fetch.Options)) {
                problem = cancelled.Message;
                return std::nullopt;
            }
            typed = true;
        }
    }
    // Shows the names in the server's order; the box's answer goes straight back to the fetch.
    fetch.Choose = [&server](const std::vector<sync::AddressBook>& books) {
        std::vector<std::string> names;
        for (const sync::AddressBook& book : books)
            names.push_back(book.Name);
        return platform::AskForAddressBook(server, names);
    };
    std::unique_ptr<platform::ServerProgress> progress;
    // The progress window is made on the first report with a known total, so a fetch that never
    // gives a total shows none.
    fetch.Progress = [&progress, &server](int64_t done, int64_t total) {
        if (total == 0) return;
        if (!progress) progress = std::make_unique<platform::ServerProgress>(server);
        progress->Set(done, total);
    };

    sync::AddressBookCopy copy;
    sync::DavError error = sync::FetchAddressBook(fetch, copy);
    // A refused or missing password is asked for once more.
    if (error.Kind == sync::DavFailure::Unauthorized) {
        if (!AskLogin(server, fetch.Options)) {
            // A cancel at this point reports the server's refusal rather than the cancel message.
            problem = error.Message;
            return std::nullopt;
        }
        typed = true;
        error = sync::FetchAddressBook(fetch, copy);
    }
    // Closes the progress window before any box can appear.
    progress.reset();
    if (error.Failed()) {
        problem = error.Message;
        return std::nullopt;
    }
    std::string keepProblem;
    // Kept under the user in the options, which may be the one typed in the box.
    if (typed && !sync::KeepPassword(split.Address, fetch.Options.User, fetch.Options.Password,
                                     keepProblem)) {
        const std::string warning =
            "The password was not kept, so it will be asked for again next time: " + keepProblem +
            ".";
        platform::MessageBox({}, WideString::FromUtf8(warning).View(), platform::MessageCaption,
                             platform::MessageBoxIconExclamation);
    }
    // The address returned carries the user that the fetch succeeded with.
    return platform::ServerContacts{copy.Folder,
                                    sync::AddressWithUser(split.Address, fetch.Options.User)};
}

}  // namespace fen
