#include "shell/startup.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "list/list_messages.h"
#include "list/reminder_list_view.h"
#include "platform/language/language.h"
#include "platform/running_copy/running_copy.h"
#include "platform/settings/settings_store.h"
#include "platform/window/message_box.h"
#include "platform/window/window.h"
#include "resources/shell_resource_ids.h"
#include "shell/app_context.h"
#include "shell/main_window.h"
#include "shell/store_problem.h"

namespace fen {

namespace {

using platform::WindowHandle;

using platform::MessageCaption;
constexpr char16_t OwnerSilentText[] =
    FEN_TR("Message",
           "Fennimore is already running but does not answer. Wait a moment and "
           "start it again, or end the other copy first.");

// Tells the user why this launch ends without a window: in a box, and on the terminal for
// launches without a desktop to show it on.
void TellUser(const WideString& text) {
    const WideString shown(platform::Translate("Message", text.View()));
    std::fprintf(stderr, "fennimore: %s\n", shown.ToUtf8().c_str());
    platform::MessageBox(WindowHandle::None, text.View(), MessageCaption,
                         platform::MessageBoxOk | platform::MessageBoxIconExclamation);
}

// Claims the window for this process, or hands the later launch's wish to the copy that owns
// it. nullopt when this process builds the window; otherwise the exit code to end with.
std::optional<int32_t> ClaimOrHandOver(const WideString& commandLine) {
    // Tied to the store as well: two windows must never hold one store, however each reaches
    // its runtime folder.
    platform::LaunchClaim claim = platform::ClaimOrFindRunningCopy(
        MainWindowClassName, MainWindowTitle, platform::RunningCopyAnswerWait,
        platform::SettingsStorePath());
    switch (claim.Standing) {
        case platform::LaunchStanding::Owner:
            return std::nullopt;
        case platform::LaunchStanding::HandOver:
            if (!commandLine.IsEmpty()) claim.Link->SendMessage(MsgResetView);
            claim.Link->BringToForeground();
            return 0;
        case platform::LaunchStanding::OwnerSilent:
            // Another process holds the window; a second one would change the same entries.
            TellUser(OwnerSilentText);
            return 1;
        case platform::LaunchStanding::NoFolder:
            break;
    }
    // Without a private folder no launch can find another, so any of them could open a second
    // window over the same entries.
    TellUser(WideString(platform::FillIn(
        platform::Translate(
            "Message", FEN_TR("Message",
                              "Fennimore cannot make sure that only one copy of it runs, because "
                              "no private folder for it can be had (%1). Set XDG_RUNTIME_DIR to a "
                              "folder that only you can use and start it again.")),
        {WideString::FromUtf8(claim.Problem).View()})));
    return 1;
}

// Later launches find this window from now on; they may only ask for the reset.
void AnnounceRunningCopy(WindowHandle window) {
    platform::RunningCopyHandlers handlers;
    handlers.AllowedMessages = {MsgResetView};
    handlers.Deliver = [window](uint32_t message) { platform::SendMessage(window, message, 0, 0); };
    handlers.BringToForeground = [window] { platform::SetForegroundWindow(window); };
    platform::PublishRunningCopy(MainWindowClassName, MainWindowTitle, std::move(handlers),
                                 platform::SettingsStorePath());
}

void ShortenByMenuBar(WindowHandle window, WindowHandle menuBar) {
    if (menuBar == WindowHandle::None) return;
    platform::Rect frame = platform::GetWindowRect(window);
    platform::Rect bar = platform::GetWindowRect(menuBar);
    int32_t height = (frame.Bottom - (bar.Bottom - bar.Top)) - frame.Top;
    platform::MoveWindow(window, frame.Left, frame.Top, frame.Width(), height, false);
}

}  // namespace

bool StartUp(AppContext& context, platform::InstanceHandle instance, const WideString& commandLine,
             int32_t showMode, int32_t* exitCode) {
    context.Instance = instance;
    if (std::optional<int32_t> ended = ClaimOrHandOver(commandLine)) {
        if (exitCode) *exitCode = *ended;
        return false;
    }

    platform::WindowClass mainClass;
    mainClass.Name = MainWindowClassName;
    mainClass.Style = platform::ClassHorizontalRedraw | platform::ClassVerticalRedraw;
    mainClass.Proc = MainWindowProc;
    mainClass.Background = platform::Rgb(255, 255, 255);
    platform::RegisterWindowClass(mainClass);
    ReminderListView::RegisterListClass(instance);

    auto* mainWindow = new MainWindow();
    WindowHandle window = platform::CreateWindow(
        MainWindowClassName, MainWindowTitle, platform::StyleVisible, platform::DefaultPosition,
        platform::DefaultPosition, platform::DefaultPosition, platform::DefaultPosition,
        WindowHandle::None, reinterpret_cast<intptr_t>(mainWindow));
    if (window == WindowHandle::None) {
        // No window means the create message never came, so the object is still ours to free.
        delete mainWindow;
        return false;
    }
    AnnounceRunningCopy(window);

    ShortenByMenuBar(window, mainWindow->MenuBar);
    platform::SendMessage(window, platform::MsgCommand, CommandSortByPriority, 0);
    platform::ShowWindow(window, showMode);
    platform::UpdateWindow(window);
    TellIfStoreUnreadable(window, context.StoreLoaded);
    TellIfEntriesDamaged(window, *context.Store);
    return true;
}

int32_t RunMainLoop() {
    return platform::RunMessageLoop(platform::LoadAccelerators(MainAcceleratorsId));
}

int32_t MainEntry(platform::InstanceHandle instance, const WideString& commandLine,
                  int32_t showMode) {
    int32_t exitCode = 0;
    if (!StartUp(App(), instance, commandLine, showMode, &exitCode)) return exitCode;
    const int32_t result = RunMainLoop();
    // A later launch must not find a socket that nobody serves any more.
    platform::StopPublishingRunningCopy();
    return result;
}

}  // namespace fen
