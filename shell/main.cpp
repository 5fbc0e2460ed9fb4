#include <iostream>
#include <string_view>

#include "platform/contacts/contacts_service.h"
#include "platform/language/language.h"
#include "platform/window/contacts_source_dialog.h"
#include "platform/window/window.h"
#include "resources/program_resources.h"
#include "shell/server_contacts.h"
#include "shell/startup.h"

namespace {

// The command line as one text: the arguments the platform left, joined by single spaces.
// Only whether it is empty matters to a later launch.
fen::WideString CommandLineOf(int argc, char** argv) {
    fen::WideString commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += fen::WideString(u" ");
        commandLine += fen::WideString::FromUtf8(argv[i]);
    }
    return commandLine;
}

}  // namespace

// The process entry. The AppContext and the other process-wide objects are built before this
// runs and torn down after it returns.
int main(int argc, char** argv) {
    // The two conventional questions are answered on the terminal, without a window.
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::cout << "fennimore " FENNIMORE_VERSION "\n";
        return 0;
    }
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::cout << "usage: fennimore [--version | --help]\n"
                     "\n"
                     "Shows the Reminders window, or brings the running one to the front.\n"
                     "The terminal companion is fennimore-cli; see fennimore(1).\n";
        return 0;
    }
    // Shown in the user's language where there is a catalogue for it.
    fen::platform::LoadTranslations();
    // The command line is the program's alone: Qt would take options such as -reverse or
    // -qwindowtitle out of it, changing a first launch and hiding them from a later one.
    const fen::WideString commandLine = CommandLineOf(argc, argv);
    static int platformArgc = 1;
    static char* platformArgv[] = {argv[0], nullptr};
    fen::platform::InitialisePlatform(platformArgc, platformArgv);
    // With no source named anywhere, the contacts import asks the user with a file dialog.
    fen::platform::SetContactsSourceAsker(fen::platform::AskForContactsSourceWithDialog);
    // A source may be an address book on a server.
    fen::platform::SetContactsServerReader(fen::ReadServerContacts);
    fen::RegisterProgramResources();
    return fen::MainEntry(fen::platform::CurrentInstance(), commandLine,
                          fen::platform::ShowDefault);
}
