// A running copy as the window publishes it (the same pair, only message 1174 allowed), for
// the socket and contention runs where the whole window is not needed. Every message that
// reaches it is printed ("DELIVERED <number>", "FOREGROUND"), so a harness can count them.
// With --save-every MS it also saves an entry on its event loop at that interval, as the
// window does for the user's changes, reporting each save as the crash driver does
// ("TRY SAVE <key> B <generation>", then "OK" or "FAIL").
//   reliability_running_copy [--save-every MS]
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/entry_store.h"
#include "platform/running_copy/running_copy.h"
#include "tests/reliability/entry_generation.h"

namespace {

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int saveEvery = 0;
    if (argc == 3 && std::string(argv[1]) == "--save-every") saveEvery = std::atoi(argv[2]);

    fen::platform::RunningCopyHandlers handlers;
    handlers.AllowedMessages = {1174};
    handlers.Deliver = [](uint32_t message) { Say("DELIVERED " + std::to_string(message)); };
    handlers.BringToForeground = [] { Say("FOREGROUND"); };
    if (!fen::platform::PublishRunningCopy(u"PLXMAIN01T", u"Reminders", std::move(handlers))) {
        Say("NOT PUBLISHED");
        return 1;
    }

    fen::EntryStore store;
    store.LoadAll();
    int64_t generation = 1'000'000'000;
    std::vector<fen::ReminderEntry*> own;
    QTimer saver;
    if (saveEvery > 0) {
        QObject::connect(&saver, &QTimer::timeout, [&store, &generation, &own] {
            // A handful of its own entries, edited over and over; other programs' entries
            // are theirs.
            fen::ReminderEntry* entry = nullptr;
            const bool create = own.size() < 5;
            if (create) {
                entry = store.CreateBirthday();
            } else {
                entry = own[static_cast<size_t>(generation) % own.size()];
            }
            fen::reliability::ApplyGeneration(*entry, generation);
            Say("TRY SAVE " + entry->EntryKey.ToUtf8() + " B " + std::to_string(generation));
            const bool saved = store.SaveEntry(entry);
            Say(saved ? "OK " + entry->EntryKey.ToUtf8() : "FAIL");
            ++generation;
            if (saved && create) own.push_back(entry);
            if (!saved && create) store.RemoveEntry(entry);
            if (!saved && !create) store.LoadEntry(entry);
        });
        saver.start(saveEvery);
    }
    Say("READY");
    return app.exec();
}
