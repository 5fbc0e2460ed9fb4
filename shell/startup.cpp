#include "shell/startup.h"

#include <optional>
#include <utility>

#include "list/list_messages.h"
#include "list/reminder_list_view.h"
#include "platform/running_copy/running_copy.h"
#include "platform/window/window.h"
#include "resources/shell_resource_ids.h"
#include "shell/app_context.h"
#include "shell/main_window.h"
#include "shell/store_problem.h"

namespace fen {

namespace {

using platform::WindowHandle;

// Hands the later launch's wish to the running copy; true when one answered.
bool HandOverToRunningCopy(const WideString& commandLine) {
    std::optional<platform::RunningCopyLink> runningCopy =
        platform::RunningCopyLink::Find(MainWindowClassName, MainWindowTitle);
    if (!runningCopy) return false;
    if (!commandLine.IsEmpty()) runningCopy->SendMessage(MsgResetView);
    runningCopy->BringToForeground();
    return true;
}

// Later launches find this window from now on; they may only ask for the reset.
void AnnounceRunningCopy(WindowHandle window) {
    platform::RunningCopyHandlers handlers;
    handlers.AllowedMessages = {MsgResetView};
    handlers.Deliver = [window](uint32_t message) { platform::SendMessage(window, message, 0, 0); };
    handlers.BringToForeground = [window] { platform::SetForegroundWindow(window); };
    platform::PublishRunningCopy(MainWindowClassName, MainWindowTitle, std::move(handlers));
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
             int32_t showMode) {
    context.Instance = instance;
    if (HandOverToRunningCopy(commandLine)) return false;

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
    return true;
}

int32_t RunMainLoop() {
    return platform::RunMessageLoop(platform::LoadAccelerators(MainAcceleratorsId));
}

int32_t MainEntry(platform::InstanceHandle instance, const WideString& commandLine,
                  int32_t showMode) {
    if (!StartUp(App(), instance, commandLine, showMode)) return 0;
    return RunMainLoop();
}

}  // namespace fen
