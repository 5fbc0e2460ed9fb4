// The process-wide objects, defined in one place so that their order is fixed: C++ builds the
// objects of one translation unit in the order written and destroys them in reverse, each
// registered for destruction as soon as it is built. The name-field objects and the list
// controls' map are made on first use by their own folders; asking for the name-field objects
// here puts them right after the context, and the list map comes later still. So at exit every
// map goes first and the AppContext, with the store and the fonts, goes last.

#include "base/handle_map.h"
#include "editors/capitalising_edit.h"
#include "platform/window/handles.h"
#include "shell/app_context.h"
#include "shell/main_window.h"

namespace fen {

namespace {

struct MainWindowMapHolder {
    ~MainWindowMapHolder() { NoteTeardownStep("main-window map"); }
    HandleMap<platform::WindowHandle, MainWindow> Map;
};

AppContext TheAppContext;

[[maybe_unused]] bool NameFieldObjectsMade = [] {
    CreateNameFieldObjects();
    return true;
}();

MainWindowMapHolder MainWindows;

}  // namespace

AppContext& App() {
    return TheAppContext;
}

HandleMap<platform::WindowHandle, MainWindow>& MainWindowMap() {
    return MainWindows.Map;
}

}  // namespace fen
