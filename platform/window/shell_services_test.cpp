/*
 * Exercises the desktop shell services with Google Test against a small registered menu and bar.
 * It covers menu item grey and check state, the bottom menu bar, popup choices arriving as posted
 * commands, tap-and-hold on mouse presses, and opening help pages. Each test gets a fresh
 * top-level window of a plain class, made in SetUp and destroyed in TearDown. Popup menus,
 * gestures and program start-up go through guard seams that fix a choice or record what was shown
 * or started, so nothing waits for a user.
 */
#include "platform/window/shell_services.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/desktop/process.h"
#include "platform/language/language.h"
#include "platform/window/menu.h"
#include "platform/window/resources.h"
#include "platform/window/window.h"
#include "platform/window/window_internal.h"
#include "testing/window/test_seams.h"

namespace fen::platform {
namespace {

// Menu 7102 has four popups, and command ids are unique across them, so state calls can find an
// item by its id in any popup.
constexpr MenuItemTemplate NewItems[] = {{40005, u"Birthday"}, {40006, u"Occasion"}};
constexpr MenuItemTemplate SortItems[] = {{40010, u"By Priority"}, {40011, u"By Name"}};
constexpr MenuItemTemplate ToolsItems[] = {{1002, u"Edit reminder"},
                                           {1003, u"Delete reminder"},
                                           {0, u"", MenuSeparator},
                                           {1004, u"Import from contacts"}};
constexpr MenuItemTemplate HelpItems[] = {{40015, u"Contents"}, {40016, u"About"}};
constexpr PopupTemplate Popups[] = {
    {u"New", NewItems}, {u"Sort", SortItems}, {u"Tools", ToolsItems}, {u"Help", HelpItems}};
constexpr MenuTemplate TestMenu{Popups};
// Each button names the index of its popup in Popups, in the same order, so the second button
// opens Sort.
constexpr MenuBarButton Buttons[] = {
    {40001, u"New", 0}, {40007, u"Sort", 1}, {40017, u"Tools", 2}, {40012, u"Help", 3}};
// Its first field is the menu id that LoadMenu is given, here the same 7102 the bar is registered
// under.
constexpr MenuBarTemplate TestBar{7102, Buttons};

// Leaves every message to DefaultWindowProc, so the window reacts only as the platform's default
// does.
intptr_t PlainProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return DefaultWindowProc(window, message, wParam, lParam);
}

class ShellServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterMenu(7102, TestMenu);
        RegisterMenuBar(7102, TestBar);
        RegisterWindowClass(WindowClass{u"ShellTestClass", 0, PlainProc, 0xFFFFFF});
        // No parent is given, so it is a top-level window with a host widget, which CreateMenuBar
        // needs.
        Window =
            CreateWindow(u"ShellTestClass", u"Reminders", StyleVisible, DefaultPosition,
                         DefaultPosition, DefaultPosition, DefaultPosition, WindowHandle::None, 0);
    }
    void TearDown() override {
        DestroyWindow(Window);
        // Runs what the destruction left queued before the next test starts.
        PumpMessages();
    }
    WindowHandle Window = WindowHandle::None;
};

TEST_F(ShellServicesTest, MenuItemsGreyAndCheckByCommandInAnyPopup) {
    const MenuHandle menu = LoadMenu(7102);
    ASSERT_NE(menu, MenuHandle::None);
    // A fresh menu reports MenuEnabled for an item of the Tools popup, even though the call names
    // only the top-level menu.
    EXPECT_EQ(GetMenuItemState(menu, 1003), static_cast<int32_t>(MenuEnabled));
    EXPECT_TRUE(EnableMenuItem(menu, 1003, MenuGrayed));
    EXPECT_TRUE(CheckMenuItem(menu, 40010, MenuChecked));
    EXPECT_EQ(GetMenuItemState(menu, 1003), static_cast<int32_t>(MenuGrayed));
    EXPECT_EQ(GetMenuItemState(menu, 40010), static_cast<int32_t>(MenuChecked));
    EXPECT_TRUE(CheckMenuItem(menu, 40010, 0));
    EXPECT_TRUE(EnableMenuItem(menu, 1003, MenuEnabled));
    // Both items are back at their start state of 0, which must equal MenuEnabled for the first
    // check to hold.
    EXPECT_EQ(GetMenuItemState(menu, 40010), 0);
    EXPECT_EQ(GetMenuItemState(menu, 1003), 0);
    EXPECT_FALSE(EnableMenuItem(menu, 4242, MenuGrayed));
    // An unknown id fails and reports state -1, the same answer an item of a destroyed menu gives
    // below.
    EXPECT_EQ(GetMenuItemState(menu, 4242), -1);
    // Tools has four items because the separator counts as one.
    EXPECT_EQ(GetMenuItems(GetSubMenu(menu, 2)).size(), 4u);
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_EQ(GetMenuItemState(menu, 1003), -1);
}

TEST_F(ShellServicesTest, MenuBarLiesOverTheOwnersBottomAndAnswersItsMenu) {
    MenuBarRequest request{Window, MenuBarFromResource, 7102, WindowHandle::None};
    ASSERT_TRUE(CreateMenuBar(request));
    ASSERT_NE(request.Bar, WindowHandle::None);
    // The menu handle comes back through the message's intptr_t result.
    const auto menu = static_cast<MenuHandle>(SendMessage(request.Bar, MsgMenuBarGetMenu, 0, 0));
    EXPECT_EQ(menu, GetMenuBarMenu(request.Bar));
    // 40011 sits in the Sort popup and is unchecked and enabled.
    EXPECT_EQ(GetMenuItemState(menu, 40011), 0);

    // Start-up shortens the window by the bar's height so that the two no longer overlap.
    const Rect window = GetWindowRect(Window);
    const Rect bar = GetWindowRect(request.Bar);
    EXPECT_EQ(bar.Bottom, window.Bottom);
    EXPECT_GT(bar.Height(), 10);
    // The new height is the old one less the bar's: for a window from 0 to 400 and a 30-pixel bar,
    // the new bottom is 370, which is the bar's top.
    MoveWindow(Window, window.Left, window.Top, window.Width(),
               window.Bottom - (bar.Bottom - bar.Top) - window.Top, false);
    EXPECT_EQ(GetWindowRect(Window).Bottom, bar.Top);
    // The client area is measured from 0, so its bottom equals the new height.
    EXPECT_EQ(GetClientRect(Window).Bottom, window.Height() - bar.Height());

    // A button opens its popup of the menu (through the pop-up seam here) and the choice
    // reaches the owner as a command.
    CheckMenuItem(menu, 40010, MenuChecked);
    // The seam answers 40011 for whatever popup opens and records what it was shown.
    PopupMenuGuard chooser(40011);
    MessageSpyGuard spy(Window);
    // Buttons are found in creation order, so index 1 is Sort.
    auto* sort = internal::Find(request.Bar)->Widget->findChildren<QToolButton*>().at(1);
    sort->click();
    // The command shows up only after pumping, because the choice is posted to the owner.
    PumpMessages();
    ASSERT_EQ(chooser.Shown.size(), 1u);
    ASSERT_EQ(chooser.Shown[0].Items.size(), 2u);
    EXPECT_EQ(chooser.Shown[0].Items[0].Text, u"By Priority");
    EXPECT_EQ(chooser.Shown[0].Items[0].Flags, static_cast<uint32_t>(MenuChecked));
    EXPECT_LT(chooser.Shown[0].ScreenPoint.Y, bar.Top) << "the popup opens upwards";
    ASSERT_EQ(spy.Only(MsgCommand).size(), 1u);
    EXPECT_EQ(spy.Only(MsgCommand)[0].WParam, MakeParam(40011, 0));

    MenuBarRequest empty{Window, MenuBarEmpty, 0, WindowHandle::None};
    // An empty bar on a live owner succeeds without making a window.
    EXPECT_TRUE(CreateMenuBar(empty));
    EXPECT_EQ(empty.Bar, WindowHandle::None);
    MenuBarRequest missing{Window, MenuBarFromResource, 4242, WindowHandle::None};
    // No template is registered under 4242.
    EXPECT_FALSE(CreateMenuBar(missing));
}

TEST_F(ShellServicesTest, PopupMenuChoiceArrivesAsAPostedCommand) {
    const MenuHandle popup = CreatePopupMenu();
    AppendMenuItem(popup, MenuEnabled, 1000, u"New Birthday");
    AppendMenuItem(popup, MenuGrayed, 1002, u"Edit");
    AppendMenuItem(popup, MenuSeparator, 0, u"");
    AppendMenuItem(popup, MenuEnabled, 1004, u"Import from contacts");

    // Choice is what the seam picks, with 0 meaning the popup is dismissed; Result is what
    // TrackPopupMenu returns; Posted holds the wParams of the commands expected after pumping.
    struct Case {
        const char* Name;
        uint16_t Choice;
        int32_t Result;
        std::vector<uintptr_t> Posted;
    };
    const Case cases[] = {
        {"enabled item", 1000, 1, {MakeParam(1000, 0)}},
        {"greyed item cannot be chosen", 1002, 0, {}},
        {"dismissed", 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PopupMenuGuard chooser(c.Choice);
        MessageSpyGuard spy(Window);
        // The result here is 1 for a chosen item, not its id; only TrackReturnCommand, below,
        // returns the id.
        EXPECT_EQ(TrackPopupMenu(popup, TrackLeftAlign, 10, 20, Window), c.Result);
        EXPECT_TRUE(spy.Only(MsgCommand).empty()) << "the choice is posted, not sent";
        PumpMessages();
        std::vector<uintptr_t> posted;
        for (const SpiedMessage& message : spy.Only(MsgCommand))
            posted.push_back(message.WParam);
        EXPECT_EQ(posted, c.Posted);
        ASSERT_EQ(chooser.Shown.size(), 1u);
        // The seam records the point that was passed in as the point the popup was shown at.
        EXPECT_EQ(chooser.Shown[0].ScreenPoint, (Point{10, 20}));
        // Whatever is chosen, the greyed Edit item is shown greyed.
        EXPECT_EQ(chooser.Shown[0].Items[1].Flags, static_cast<uint32_t>(MenuGrayed));
    }
    PopupMenuGuard chooser(1004);
    // With TrackReturnCommand the chosen id comes back as the result.
    EXPECT_EQ(TrackPopupMenu(popup, TrackReturnCommand, 0, 0, Window), 1004);
    DestroyMenu(popup);
}

// Sends a mouse event straight to the window's widget at client point 20,30; a press carries the
// pressed button as held, and a release carries no held buttons.
void Press(WindowHandle window, Qt::MouseButton button, QEvent::Type type) {
    QWidget* widget = internal::Find(window)->Widget;
    const QPointF local(20, 30);
    QMouseEvent event(type, local, widget->mapToGlobal(local), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    // sendEvent delivers at once, so the press is seen before RecognizeTapAndHold is asked.
    QCoreApplication::sendEvent(widget, &event);
}

TEST_F(ShellServicesTest, TapAndHoldIsAHeldLeftPressOrARightPress) {
    MessageSpyGuard spy(Window);
    Press(Window, Qt::RightButton, QEvent::MouseButtonPress);
    // A right button held down counts as tap-and-hold at once.
    EXPECT_EQ(RecognizeTapAndHold(Window, 20, 30, 1), GestureContextMenu);
    Press(Window, Qt::RightButton, QEvent::MouseButtonRelease);

    Press(Window, Qt::LeftButton, QEvent::MouseButtonPress);
    Press(Window, Qt::LeftButton, QEvent::MouseButtonRelease);
    // After the release the left button is no longer down, so nothing is recognised.
    EXPECT_EQ(RecognizeTapAndHold(Window, 20, 30, 1), 0) << "a quick tap";

    Press(Window, Qt::LeftButton, QEvent::MouseButtonPress);
    EXPECT_EQ(RecognizeTapAndHold(Window, 20, 30, 1), GestureContextMenu) << "held without moving";
    Press(Window, Qt::LeftButton, QEvent::MouseButtonRelease);

    PumpMessages();
    const auto presses = spy.Only(MsgLButtonDown);
    ASSERT_EQ(presses.size(), 3u) << "a right press arrives as a left press too";
    // The first press carries client point 20,30, packed by MakeParam.
    EXPECT_EQ(presses[0].LParam, static_cast<intptr_t>(MakeParam(20, 30)));

    // With the gesture seam fixed at 0, even a right press is recognised as nothing.
    const GestureGuard fixed(0);
    Press(Window, Qt::RightButton, QEvent::MouseButtonPress);
    EXPECT_EQ(RecognizeTapAndHold(Window, 20, 30, 1), 0);
    Press(Window, Qt::RightButton, QEvent::MouseButtonRelease);
}

// Puts an environment variable back when the test ends.
class EnvironmentGuard {
public:
    // Keeps only the name pointer, so the name must outlive the guard, as string literals do; any
    // old value is copied first so it can be put back.
    EnvironmentGuard(const char* name, const std::string& value) : Name(name) {
        if (const char* old = std::getenv(name)) Old = old;
        // The overwrite flag 1 replaces a value that is already set.
        setenv(name, value.c_str(), 1);
    }
    ~EnvironmentGuard() {
        if (Old) {
            setenv(Name, Old->c_str(), 1);
            return;
        }
        // A variable that was unset before is removed, not left empty.
        unsetenv(Name);
    }
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

private:
    const char* Name;
    std::optional<std::string> Old;
};

class ProgramStarterGuard {
public:
    ProgramStarterGuard() {
        // Replaces the program starter: it records the program and then each argument in one flat
        // list, and reports success.
        SetProgramStarterForTesting(
            [this](const std::string& program, const std::vector<std::string>& arguments) {
                Started.push_back(program);
                for (const std::string& argument : arguments)
                    Started.push_back(argument);
                return true;
            });
    }
    ~ProgramStarterGuard() { SetProgramStarterForTesting(nullptr); }
    ProgramStarterGuard(const ProgramStarterGuard&) = delete;
    ProgramStarterGuard& operator=(const ProgramStarterGuard&) = delete;
    std::vector<std::string> Started;
};

TEST_F(ShellServicesTest, HelpPageOpensWithItsAnchorAsOneArgument) {
    // QTemporaryDir replaces the trailing XXXXXX with random characters. The space, semicolon and
    // $(x) in the name would split or expand the path on a shell command line, so the two recorded
    // entries expected below show that the URL arrived as one argument.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/fen help; $(x)XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    QFile page(folder.filePath(QStringLiteral("pxguide.htm")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html></html>");
    page.close();
    // Points the help page lookup at this folder for the length of the test.
    const EnvironmentGuard helpDir("FENNIMORE_HELP_DIR", folder.path().toStdString());

    struct Case {
        const char* Name;
        std::u16string Target;
        bool Opened;
    };
    const Case cases[] = {
        {"no such page", u"file:missing.htm#Main_Contents", false},
        {"a path is not a page name", u"file:../pxguide.htm", false},
        {"the help page", u"file:pxguide.htm#Main_Contents", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new guard for each case, so Started holds only that case's calls.
        ProgramStarterGuard starter;
        EXPECT_EQ(OpenHelpPage(c.Target), c.Opened);
        if (!c.Opened) {
            EXPECT_TRUE(starter.Started.empty());
            continue;
        }
        ASSERT_EQ(starter.Started.size(), 2u);
        EXPECT_EQ(starter.Started[0], "xdg-open");
        const std::string url = starter.Started[1];
        EXPECT_EQ(url.rfind("file://", 0), 0u) << url;
        EXPECT_NE(url.find("pxguide.htm#Main_Contents"), std::string::npos) << url;
    }
}

TEST_F(ShellServicesTest, HelpPageComesInTheCataloguesLanguageElseInEnglish) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("de")));
    for (const QString& name : {QStringLiteral("pxguide.htm"), QStringLiteral("de/pxguide.htm")}) {
        QFile page(folder.filePath(name));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html></html>");
    }
    const EnvironmentGuard helpDir("FENNIMORE_HELP_DIR", folder.path().toStdString());
    // Canonical paths are used, so the comparison holds even where the temporary folder is reached
    // through a link.
    const std::string english = QDir(folder.path()).canonicalPath().toStdString() + "/pxguide.htm";
    const std::string german =
        QDir(folder.path()).canonicalPath().toStdString() + "/de/pxguide.htm";

    struct Case {
        const char* Name;
        const char* Language;  // the catalogue loaded; none for English
        // A reference to the strings above, which outlive the cases.
        const std::string& Page;
    };
    const Case cases[] = {
        {"English has no catalogue", nullptr, english},
        {"a translated page", "de_DE", german},
        {"a language without its page has the English one", "fr_FR", english},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Language) {
            ASSERT_TRUE(LoadTranslationsFor(c.Language));
        }
        ProgramStarterGuard starter;
        EXPECT_TRUE(OpenHelpPage(u"file:pxguide.htm#Main_Contents"));
        // Unloaded after each case, so the next case starts from English again.
        UnloadTranslations();
        ASSERT_EQ(starter.Started.size(), 2u);
        // The anchor is kept after the chosen page's full path.
        EXPECT_EQ(starter.Started[1], "file://" + c.Page + "#Main_Contents");
    }
}

}  // namespace
}  // namespace fen::platform
