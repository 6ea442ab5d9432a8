// The menu tree, each window's own menu bar built from it, the enabling rule
// before a menu opens or a shortcut is matched, and the dispatch of a chosen
// item.
#include "framework/Application.h"
#include "framework/Controls.h"
#include "framework/Menus.h"
#include "framework/Runtime.h"
#include "framework/Window.h"
#include "tests/support/ProgramFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <map>

// Lets String and lists of String serve as QTest data column types.
Q_DECLARE_METATYPE(String)
Q_DECLARE_METATYPE(std::vector<String>)

namespace {

// Fills in an item and hands it to parent. The shortcut defaults to none and the role to None.
void Add(MenuItem& parent, std::shared_ptr<MenuItem> item, const String& name, const String& text,
         bool autoEnabled, const String& shortcut = {}, MenuRole role = MenuRole::None) {
    item->Name = name;
    // A QuitMenuItem comes with its role.
    if (role != MenuRole::None) {
        item->Role = role;
    }
    item->Value = text;
    item->AutoEnabled = autoEnabled;
    item->Shortcut = shortcut;
    // Nothing is enabled until the framework prepares the menus.
    item->Enabled = false;
    // The parent takes the item; item is empty after the move.
    parent.AddMenu(std::move(item));
}

// A tree shaped like the program's: an untitled menu, File, Edit, Window.
std::shared_ptr<MenuBar> NewMenuBar() {
    auto bar = std::make_shared<MenuBar>();
    // The untitled menu has empty text, and eachWindowShowsTheTreeAsItsOwnMenuBar finds it hidden
    // in the Qt bar.
    Add(*bar, std::make_shared<MenuItem>(), "Untitled", "", false);
    Add(*bar, std::make_shared<MenuItem>(), "FileMenu", "File", false);
    // Close is AutoEnabled, has the Close role and has no shortcut.
    Add(*bar->Child("FileMenu"), std::make_shared<MenuItem>(), "CloseMenuItem", "Close", true, {},
        MenuRole::Close);
    // A QuitMenuItem, so Add leaves its role to the class. It is AutoEnabled, like Close.
    Add(*bar->Child("FileMenu"), std::make_shared<QuitMenuItem>(), "FileQuit", "Quit", true,
        "Cmd+Q");
    Add(*bar, std::make_shared<MenuItem>(), "EditMenu", "Edit", false);
    auto edit = bar->Child("EditMenu");
    Add(*edit, std::make_shared<MenuItem>(), "EditUndo", "Undo", false, "Cmd+Z", MenuRole::Undo);
    // The separator, the second of Edit's five Qt actions.
    Add(*edit, std::make_shared<MenuItem>(), "Separator", "-", false);
    Add(*edit, std::make_shared<MenuItem>(), "EditCut", "Cut", false, "Cmd+X", MenuRole::Cut);
    Add(*edit, std::make_shared<MenuItem>(), "EditCopy", "Copy", false, "Cmd+C", MenuRole::Copy);
    Add(*edit, std::make_shared<MenuItem>(), "EditPaste", "Paste", false, "Cmd+V", MenuRole::Paste);
    Add(*bar, std::make_shared<MenuItem>(), "WindowMenu", "Window", false);
    // Other is not AutoEnabled, so only a window's enabling event turns it on.
    Add(*bar->Child("WindowMenu"), std::make_shared<MenuItem>(), "OtherMenuItem", "Other", false);
    return bar;
}

// The leaf items whose state the enabling event records. The menus and the separator are left out.
const std::vector<String> kItems = {"CloseMenuItem", "FileQuit",  "EditUndo",     "EditCut",
                                    "EditCopy",      "EditPaste", "OtherMenuItem"};

// A window with a field, a read-only text with a bold word and a button; its
// enabling event enables the items named in enables.
class ProgramWindow : public Window {
public:
    // bar is the tree this window shows, which may be shared with other windows.
    ProgramWindow(String fullName, std::shared_ptr<::MenuBar> bar)
        : Window(std::move(fullName)), bar(std::move(bar)) {}

    void Layout() override {
        SetMenuBar(bar);
        // Visible is set so that Open can wait for the window to become active.
        SetProperties({{"Width", 300}, {"Height", 200}, {"Visible", true}});
    }
    void CreateControls() override {
        // Field is the editable text the editing tests work on. Notes is read-only and holds
        // "help", and Button has no text to edit.
        Add<TextField>("Field", {{"Left", 10}, {"Top", 10}, {"Width", 100}, {"Height", 22}});
        Add<TextArea>("Notes", {{"Left", 10},
                                {"Top", 40},
                                {"Width", 200},
                                {"Height", 80},
                                {"Value", "help"},
                                {"ReadOnly", true}});
        Add<PushButton>("Button", {{"Left", 10}, {"Top", 130}, {"Width", 80}, {"Height", 30}});
        // Makes "help" bold; CheckOutcome reads Bold(0) to see that it stays bold.
        std::dynamic_pointer_cast<TextArea>(ControlByName("Notes"))->StyledText().Bold(0, 4, true);
    }
    void Event_EnableMenuItems() override {
        // Counts calls, so a test can require exactly one enabling for each opened menu.
        ++enablings;
        for (const String& name : kItems) {
            // Recorded before this window enables anything, so seenAtEntry shows only what the
            // framework set first.
            seenAtEntry[name] = MenuBar()->Lookup(name)->Enabled;
        }
        for (const String& name : enables) {
            // Enables items in the shared tree. The reset before another window's enabling turns
            // them off again, as aMenuOpensAfterTheResetAndTheFrontWindowsEnabling shows.
            MenuBar()->Lookup(name)->Enabled = true;
        }
    }

    // A handler noting its item's name in calls, answering result.
    void Handle(const String& itemName, bool result) {
        // calls records which items reached this window. result decides what the handler answers
        // to the framework's chain.
        AddMenuHandler(itemName, [this, itemName, result] {
            calls.push_back(itemName);
            return result;
        });
    }

    // Searches every menu of the window for an action whose ShownText equals text. It returns the
    // first match, or null.
    QAction* Action(const QString& text) const {
        for (QAction* menu : Widget()->findChild<QMenuBar*>()->actions()) {
            for (QAction* action : menu->menu()->actions()) {
                if (ShownText(*action) == text) {
                    return action;
                }
            }
        }
        return nullptr;
    }
    // The menu whose title's ShownText equals title, or null.
    QMenu* Menu(const QString& title) const {
        for (QAction* menu : Widget()->findChild<QMenuBar*>()->actions()) {
            if (ShownText(*menu) == title) {
                return menu->menu();
            }
        }
        return nullptr;
    }
    QWidget* Control(const String& name) const {
        // The Qt widget behind a named control, through its RectControl.
        return std::dynamic_pointer_cast<RectControl>(ControlByName(name))->Widget();
    }

    std::vector<String> enables;
    std::map<String, bool> seenAtEntry;
    int enablings = 0;
    std::vector<String> calls;

private:
    template <typename C> void Add(const String& name, const PropertyTable& look) {
        // The control is added to the window before its properties are set.
        auto control = New<C>();
        AddControl(name, control);
        control->SetProperties(look);
    }

    std::shared_ptr<::MenuBar> bar;
};

std::shared_ptr<ProgramWindow> Open(const std::shared_ptr<MenuBar>& bar,
                                    String fullName = "MenuWnd.MenuWnd") {
    auto window = std::make_shared<ProgramWindow>(std::move(fullName), bar);
    // Constructor builds the window and its controls. A window that never becomes active only logs
    // a warning, so the tests' own checks report the outcome.
    window->Constructor();
    if (!QTest::qWaitForWindowActive(window->Widget())) {
        qWarning("the window did not become active");
    }
    return window;
}

// Opens and closes a menu, as the user looking into it.
void LookInto(QMenu* menu) {
    // Popping the menu up runs the reset and the enabling. Closing it at once leaves the enabled
    // states on its actions.
    menu->popup(QPoint(0, 0));
    menu->close();
}

class NotingApp : public Application {
public:
    // Records each failure that reaches the application; the failures column of
    // aChosenItemGoesDownTheChainUntilServed counts them.
    bool UnhandledException(const RuntimeException& error) override {
        failures.push_back(error.Message);
        return true;
    }
    std::vector<String> failures;
};

} // namespace

class MenuBarTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Each test starts its own runtime. The trace hook adds one to quits for each "Quit" step.
        StartRuntime();
        quits = 0;
        RuntimeSetTraceHook([this](const String& step) { quits += step == "Quit"; });
    }

    void cleanup() {
        // The hook is removed before the finalizers run, so steps during teardown are not counted.
        // qWait(0) then lets pending events run.
        RuntimeSetTraceHook({});
        RuntimePerformFinalizers();
        QTest::qWait(0);
    }

    void theTreeFindsItemsByName() {
        auto bar = NewMenuBar();
        QCOMPARE(bar->Child("EditMenu")->Value, String("Edit"));
        // Child looks only among direct children, and EditCopy lies inside EditMenu. Lookup
        // searches the whole tree.
        QVERIFY(!bar->Child("EditCopy"));
        QCOMPARE(bar->Lookup("EditCopy")->Value, String("Copy"));
        QCOMPARE(bar->Lookup("EditMenu"), bar->Child("EditMenu"));
        QVERIFY(std::dynamic_pointer_cast<QuitMenuItem>(bar->Lookup("FileQuit")));
        QVERIFY(bar->Lookup("FileQuit")->Role == MenuRole::Quit);
        QVERIFY(!bar->Lookup("Nothing"));
        QVERIFY_THROWS_EXCEPTION(NilObjectException, bar->AddMenu(nullptr));
    }

    void eachWindowShowsTheTreeAsItsOwnMenuBar() {
        auto bar = NewMenuBar();
        auto first = Open(bar);
        auto second = Open(bar, "OtherWnd.OtherWnd");
        // Both windows hold the same tree, yet each has its own QAction for every item.
        QCOMPARE(first->MenuBar(), second->MenuBar());
        QVERIFY(first->Action("Copy") && first->Action("Copy") != second->Action("Copy"));

        QStringList titles;
        for (QAction* menu : first->Widget()->findChild<QMenuBar*>()->actions()) {
            // Only visible titles are collected; the untitled menu is hidden.
            if (menu->isVisible()) {
                titles << menu->text();
            }
        }
        QCOMPARE(titles, (QStringList{"&File", "&Edit", "&Window"}));
        const QList<QAction*> edit = first->Menu("Edit")->actions();
        QCOMPARE(edit.size(), 5);
        // Index 1 is the separator between Undo and Cut.
        QVERIFY(edit[1]->isSeparator());
        QCOMPARE(first->Action("Quit")->shortcut(), QKeySequence("Ctrl+Q"));
        QCOMPARE(first->Action("Undo")->shortcut(), QKeySequence("Ctrl+Z"));
        QCOMPARE(first->Action("Paste")->shortcut(), QKeySequence("Ctrl+V"));
        QVERIFY(first->Action("Close")->shortcut().isEmpty());
    }

    void aMenuOpensAfterTheResetAndTheFrontWindowsEnabling() {
        auto bar = NewMenuBar();
        auto first = Open(bar);
        first->enables = {"EditCopy", "OtherMenuItem"};
        // Left over from an earlier round: the reset must put them back.
        bar->Lookup("EditPaste")->Enabled = true;
        bar->Lookup("FileQuit")->Enabled = false;

        LookInto(first->Menu("Edit"));
        QCOMPARE(first->enablings, 1);
        // After the reset each item equals its AutoEnabled flag. Paste, left on, goes off; Quit,
        // left off, goes on. Only Close and Quit are on at entry.
        QCOMPARE(first->seenAtEntry, (std::map<String, bool>{{"CloseMenuItem", true},
                                                             {"FileQuit", true},
                                                             {"EditUndo", false},
                                                             {"EditCut", false},
                                                             {"EditCopy", false},
                                                             {"EditPaste", false},
                                                             {"OtherMenuItem", false}}));
        // Copy and Other are on through the window's enables, and Quit through the reset. Paste
        // and Undo stay off.
        QVERIFY(first->Action("Copy")->isEnabled());
        QVERIFY(first->Action("Other")->isEnabled());
        QVERIFY(first->Action("Quit")->isEnabled());
        QVERIFY(!first->Action("Paste")->isEnabled());
        QVERIFY(!first->Action("Undo")->isEnabled());

        // Another window enabling nothing sees only what the framework enables.
        auto second = Open(bar, "OtherWnd.OtherWnd");
        LookInto(second->Menu("File"));
        QVERIFY(!second->Action("Copy")->isEnabled());
        QVERIFY(second->Action("Close")->isEnabled());
        // The second window's enabling changes only its own Qt actions; the first window's actions
        // keep their state.
        QVERIFY(first->Action("Copy")->isEnabled());
    }

    void aChosenItemGoesDownTheChainUntilServed_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("app");
        QTest::addColumn<std::vector<String>>("calls");
        QTest::addColumn<int>("quitsByTheItem");
        QTest::addColumn<int>("failures");
        // -1: no handler; 0: answers False; 1: answers True; 2: fails.
        QTest::newRow("the window serves")
            << "Other" << 1 << 1 << std::vector<String>{"window"} << 0 << 0;
        QTest::newRow("False passes it to the application")
            << "Other" << 0 << 1 << std::vector<String>{"window", "app"} << 0 << 0;
        QTest::newRow("the application alone")
            << "Other" << -1 << 0 << std::vector<String>{"app"} << 0 << 0;
        // The window's handler throws. The application's handler is skipped, and NotingApp records
        // one failure.
        QTest::newRow("a failure ends the chain")
            << "Other" << 2 << 1 << std::vector<String>{"window"} << 0 << 1;
        // Both handlers answer False, so the Quit item acts on its own and one Quit step is
        // traced.
        QTest::newRow("an unserved Quit quits by itself")
            << "Quit" << 0 << 0 << std::vector<String>{"window", "app"} << 1 << 0;
        // There is no application handler, and the window's True ends the chain before Quit can
        // act on its own.
        QTest::newRow("a served Quit does not")
            << "Quit" << 1 << -1 << std::vector<String>{"window"} << 0 << 0;
    }

    void aChosenItemGoesDownTheChainUntilServed() {
        QFETCH(QString, item);
        QFETCH(int, window);
        QFETCH(int, app);
        QFETCH(std::vector<String>, calls);
        QFETCH(int, quitsByTheItem);
        QFETCH(int, failures);
        auto application = std::make_shared<NotingApp>();
        // Makes this application the next link in the chain after the window.
        RuntimeRegisterAppObject(application);
        auto front = Open(NewMenuBar());
        const String name = item == "Quit" ? "FileQuit" : "OtherMenuItem";
        std::vector<String> seen;
        // Returns a handler that notes who ran it. It answers by the data codes: 1 answers True, 0
        // answers False, and 2 throws.
        auto handler = [&seen](const String& who, int answer) -> MenuHandler {
            return [&seen, who, answer] {
                seen.push_back(who);
                if (answer == 2) {
                    throw RuntimeException("the handler failed");
                }
                return answer == 1;
            };
        };
        if (window >= 0) {
            front->AddMenuHandler(name, handler("window", window));
        }
        if (app >= 0) {
            application->AddMenuHandler(name, handler("app", app));
        }
        // Other is not AutoEnabled, so the window enables it before its trigger can be served.
        // Quit is AutoEnabled and needs no help.
        front->enables = {"OtherMenuItem"};
        int quitsSeen = -1;
        // Runs inside RuntimeRun's event loop, which Quit(0) then ends. quits is read before
        // Quit(0), so the count covers only what the item did.
        QTimer::singleShot(0, [&] {
            LookInto(front->Menu(item == "Quit" ? "File" : "Window"));
            front->Action(item)->trigger();
            quitsSeen = quits;
            Quit(0);
        });
        RuntimeRun();
        // seen lists the handlers in the order they were called.
        QCOMPARE(seen, calls);
        QCOMPARE(quitsSeen, quitsByTheItem);
        QCOMPARE(int(application->failures.size()), failures);
    }

    // Close that no handler serves closes the front window as its close box
    // does; a handler that serves it decides alone.
    void anUnservedCloseClosesTheFrontWindow_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("app");
        QTest::addColumn<bool>("closed");
        // -1: no handler; 0: answers False; 1: answers True.
        QTest::newRow("no handler") << -1 << -1 << true;
        QTest::newRow("handlers answering False") << 0 << 0 << true;
        QTest::newRow("the window serves") << 1 << -1 << false;
        QTest::newRow("the application serves") << -1 << 1 << false;
    }

    void anUnservedCloseClosesTheFrontWindow() {
        QFETCH(int, window);
        QFETCH(int, app);
        QFETCH(bool, closed);
        auto application = std::make_shared<NotingApp>();
        RuntimeRegisterAppObject(application);
        auto front = Open(NewMenuBar());
        auto other = Open(NewMenuBar(), "OtherWnd.OtherWnd");
        // front is shown and activated again after other opened, so it is the front window that
        // Close acts on.
        front->Show();
        QVERIFY(QTest::qWaitForWindowActive(front->Widget()));
        if (window >= 0) {
            front->AddMenuHandler("CloseMenuItem", [window] { return window == 1; });
        }
        if (app >= 0) {
            application->AddMenuHandler("CloseMenuItem", [app] { return app == 1; });
        }
        LookInto(front->Menu("File"));
        front->Action("Close")->trigger();
        // GetImplicitWindow gives null once the window has closed.
        QCOMPARE(!GetImplicitWindow("MenuWnd.MenuWnd"), closed);
        // The other window stays open; only the front one is affected.
        QCOMPARE(GetImplicitWindow("OtherWnd.OtherWnd"), std::shared_ptr<Window>(other));
        QCOMPARE(quits, 0);
    }

    // Alt with a menu's first letter opens it, F10 the first menu, Alt alone
    // the menu bar; the titles as the program gave them are unchanged. One
    // Escape closes the menu and hands the keys back to the field.
    void menusOpenFromTheKeyboard_data() {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("menu");
        QTest::newRow("Alt+F") << QKeySequence(Qt::ALT | Qt::Key_F) << "File";
        QTest::newRow("Alt+E") << QKeySequence(Qt::ALT | Qt::Key_E) << "Edit";
        QTest::newRow("Alt+W") << QKeySequence(Qt::ALT | Qt::Key_W) << "Window";
        QTest::newRow("F10") << QKeySequence(Qt::Key_F10) << "File";
        // Alt highlights the bar at File because the untitled menu is hidden. Right moves to Edit,
        // and Down opens it.
        QTest::newRow("Alt, Right, Down")
            << QKeySequence(Qt::Key_Alt, Qt::Key_Right, Qt::Key_Down) << "Edit";
    }

    void menusOpenFromTheKeyboard() {
        QFETCH(QKeySequence, keys);
        QFETCH(QString, menu);
        auto bar = NewMenuBar();
        auto window = Open(bar);
        window->enables = {"EditCopy"};
        QWidget* field = window->Control("Field");
        field->setFocus();
        // Each key goes to whatever widget has focus at that moment, because after Alt the focus
        // leaves the field.
        for (int i = 0; i < keys.count(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), keys[i].key(),
                            keys[i].keyboardModifiers());
        }
        // QTRY_COMPARE polls until the popup opens or the wait times out.
        QTRY_COMPARE(QApplication::activePopupWidget(), window->Menu(menu));
        // Opened as with the mouse: the items enabled as the window says.
        QCOMPARE(window->enablings, 1);
        QVERIFY(window->Action("Copy")->isEnabled());
        // The tree's title stays "File", without the '&' the Qt bar shows.
        QCOMPARE(bar->Child("FileMenu")->Value, String("File"));

        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(QApplication::focusWidget(), field);
        // No title is left highlighted in the bar.
        QVERIFY(!window->Widget()->findChild<QMenuBar*>()->activeAction());
        QTest::keyClicks(QApplication::focusWidget(), "xyz");
        // The field took none of the menus' keys, and the keys after Escape.
        QCOMPARE(std::dynamic_pointer_cast<TextField>(window->ControlByName("Field"))->Text(),
                 String("xyz"));
    }

    // Each title and item has an underlined letter, unique within its menu,
    // that chooses it: the editing items the ones Linux desktops give them,
    // the others their first free letter, at a word's start where there is
    // one. The texts the program gave stay as they are.
    void accessKeysAreUniqueWithinEachMenu_data() {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("shown");
        // "Role=Text" gives an item an editing role.
        QTest::newRow("first letters")
            << QStringList{"Close", "Quit"} << QStringList{"&Close", "&Quit"};
        QTest::newRow("the editing items")
            << QStringList{"Undo=Undo", "Cut=Cut", "Copy=Copy", "Paste=Paste"}
            << QStringList{"&Undo", "Cu&t", "&Copy", "&Paste"};
        // Cut's usual letter t is kept for Cut, so Tools passes over its T and takes o.
        QTest::newRow("a usual letter is kept for its item")
            << QStringList{"Tools", "Cut=Cut"} << QStringList{"T&ools", "Cu&t"};
        // Without roles, Cut and Copy are plain texts: Cut takes C, and Copy takes the next free
        // letter, o.
        QTest::newRow("by the role, not the text")
            << QStringList{"Cut", "Copy"} << QStringList{"&Cut", "C&opy"};
        // Open takes O. Open Recent takes R, the start of its second word. Oslo has no other word,
        // so it takes its first free letter, s.
        QTest::newRow("a taken first letter") << QStringList{"Open", "Open Recent", "Oslo"}
                                              << QStringList{"&Open", "Open &Recent", "O&slo"};
        // The program's '&' is doubled so that it shows as itself. R&D takes R, so Run takes u.
        QTest::newRow("an ampersand") << QStringList{"R&D", "Run"} << QStringList{"&R&&D", "R&un"};
        // Ab takes A and Ba takes B, which leaves no free letter for AB, so it is shown without
        // one.
        QTest::newRow("no free letter")
            << QStringList{"Ab", "Ba", "AB"} << QStringList{"&Ab", "&Ba", "AB"};
    }

    void accessKeysAreUniqueWithinEachMenu() {
        QFETCH(QStringList, items);
        QFETCH(QStringList, shown);
        auto bar = std::make_shared<MenuBar>();
        Add(*bar, std::make_shared<MenuItem>(), "TheMenu", "Menu", false);
        const std::map<QString, MenuRole> roles = {{"Undo", MenuRole::Undo},
                                                   {"Cut", MenuRole::Cut},
                                                   {"Copy", MenuRole::Copy},
                                                   {"Paste", MenuRole::Paste}};
        for (int i = 0; i < items.size(); ++i) {
            // "Undo=Undo" splits into a role and a text. A plain "Tools" has no role.
            const QStringList roleAndText = items[i].split('=');
            // Items are named Item0, Item1 and so on, and all of them are AutoEnabled.
            Add(*bar->Child("TheMenu"), std::make_shared<MenuItem>(), "Item" + std::to_string(i),
                roleAndText.back().toStdString(), true, {},
                roleAndText.size() == 2 ? roles.at(roleAndText[0]) : MenuRole::None);
        }
        auto window = Open(bar);
        QStringList texts;
        for (const QAction* action : window->Menu("Menu")->actions()) {
            texts << action->text();
        }
        QCOMPARE(texts, shown);
        for (int i = 0; i < items.size(); ++i) {
            // The tree keeps the texts as given, without any '&'.
            QCOMPARE(QString::fromStdString(bar->Child("TheMenu")->Children()[i]->Value),
                     items[i].split('=').back());
        }
    }

    void aFocusedTextControlDoesItsOwnEditingFirst_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<String>("focus");
        QTest::addColumn<String>("field");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<bool>("handled");
        // After PrepareText, Copy puts abcd on the clipboard, Cut empties the field, Paste writes
        // xyz and Undo removes the typed d. In each case the window's handler is not called.
        QTest::newRow("copy") << "Copy" << String("Field") << String("abcd") << "abcd" << false;
        QTest::newRow("cut") << "Cut" << String("Field") << String("") << "abcd" << false;
        QTest::newRow("paste") << "Paste" << String("Field") << String("xyz") << "xyz" << false;
        QTest::newRow("undo") << "Undo" << String("Field") << String("abc") << "xyz" << false;
        // In the read-only Notes, Copy takes "help" to the clipboard, while Cut and Undo change
        // nothing.
        QTest::newRow("read-only copies")
            << "Copy" << String("Notes") << String("abcd") << "help" << false;
        QTest::newRow("read-only cuts nothing")
            << "Cut" << String("Notes") << String("abcd") << "xyz" << false;
        QTest::newRow("read-only undoes nothing")
            << "Undo" << String("Notes") << String("abcd") << "xyz" << false;
        // A button does no editing, so the item goes on to the window's handler.
        QTest::newRow("no text in focus: the window")
            << "Copy" << String("Button") << String("abcd") << "xyz" << true;
    }

    void aFocusedTextControlDoesItsOwnEditingFirst() {
        QFETCH(QString, item);
        QFETCH(String, focus);
        QFETCH(String, field);
        QFETCH(QString, clipboard);
        QFETCH(bool, handled);
        auto window = Open(NewMenuBar());
        for (const char* name : {"EditUndo", "EditCut", "EditCopy", "EditPaste"}) {
            // Every editing item gets a handler answering True and is enabled, so only the focused
            // control decides whether the handler runs.
            window->Handle(name, true);
        }
        window->enables = {"EditUndo", "EditCut", "EditCopy", "EditPaste"};
        PrepareText(*window);
        window->Control(focus)->setFocus();
        LookInto(window->Menu("Edit"));
        window->Action(item)->trigger();
        CheckOutcome(*window, field, clipboard, handled);
    }

    void shortcutsFollowTheSameRules_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<String>("focus");
        QTest::addColumn<String>("field");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<bool>("handled");
        QTest::newRow("Ctrl+C in the field")
            << int(Qt::Key_C) << String("Field") << String("abcd") << "abcd" << false;
        // The field cuts even though the window does not enable Cut, because the text control does
        // its own editing whatever the item's state.
        QTest::newRow("Ctrl+X in the field")
            << int(Qt::Key_X) << String("Field") << String("") << "abcd" << false;
        QTest::newRow("Ctrl+V in the field")
            << int(Qt::Key_V) << String("Field") << String("xyz") << "xyz" << false;
        QTest::newRow("Ctrl+Z in the field")
            << int(Qt::Key_Z) << String("Field") << String("abc") << "xyz" << false;
        QTest::newRow("Ctrl+C in the read-only text")
            << int(Qt::Key_C) << String("Notes") << String("abcd") << "help" << false;
        QTest::newRow("Ctrl+Z in the read-only text")
            << int(Qt::Key_Z) << String("Notes") << String("abcd") << "xyz" << false;
        // On the button the enabling decides: Copy is enabled, so the window's handler runs.
        QTest::newRow("Ctrl+C on the button: enabled, the window's handler")
            << int(Qt::Key_C) << String("Button") << String("abcd") << "xyz" << true;
        // Paste is off after the enabling, even though its action was left on, so its handler does
        // not run.
        QTest::newRow("Ctrl+V on the button: not enabled, nothing")
            << int(Qt::Key_V) << String("Button") << String("abcd") << "xyz" << false;
    }

    void shortcutsFollowTheSameRules() {
        QFETCH(int, key);
        QFETCH(String, focus);
        QFETCH(String, field);
        QFETCH(QString, clipboard);
        QFETCH(bool, handled);
        auto window = Open(NewMenuBar());
        // The window enables only Copy. Copy and Paste get handlers answering True.
        window->enables = {"EditCopy"};
        window->Handle("EditCopy", true);
        window->Handle("EditPaste", true);
        // Stale from earlier: only the enabling before the match may decide.
        window->Action("Paste")->setEnabled(true);
        window->Action("Copy")->setEnabled(false);
        PrepareText(*window);
        window->Control(focus)->setFocus();
        // The shortcut goes to the focused widget, as when the user presses it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::ControlModifier);
        CheckOutcome(*window, field, clipboard, handled);
    }

    void ctrlQQuits() {
        auto window = Open(NewMenuBar());
        window->Control("Field")->setFocus();
        int quitsSeen = -1;
        // Runs inside the event loop, as in aChosenItemGoesDownTheChainUntilServed; quits is read
        // before Quit(0).
        QTimer::singleShot(0, [&quitsSeen, this] {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
            quitsSeen = quits;
            Quit(0);
        });
        RuntimeRun();
        QCOMPARE(quitsSeen, 1);
        // The run ends with exit code 0.
        QCOMPARE(RuntimeExit(), 0);
    }

    // Alt+F, then the Quit item's letter.
    void altFThenQQuits() {
        auto window = Open(NewMenuBar());
        window->Control("Field")->setFocus();
        int quitsSeen = -1;
        QTimer::singleShot(0, [&quitsSeen, &window, this] {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
            // The key goes to the opened File menu, where q is Quit's access letter.
            QTest::keyClick(window->Menu("File"), Qt::Key_Q);
            quitsSeen = quits;
            Quit(0);
        });
        RuntimeRun();
        QCOMPARE(quitsSeen, 1);
        QCOMPARE(RuntimeExit(), 0);
    }

private:
    // The field holds "abcd", all selected, with "d" typed last; the clipboard
    // "xyz".
    static void PrepareText(ProgramWindow& window) {
        auto field = std::dynamic_pointer_cast<TextField>(window.ControlByName("Field"));
        // The text is set first and the d typed afterwards, so Undo removes only the d and leaves
        // "abc".
        field->SetText("abc");
        QTest::keyClicks(window.Control("Field"), "d");
        // Both texts are fully selected, so Copy and Cut act on all of them.
        static_cast<QLineEdit*>(window.Control("Field"))->selectAll();
        static_cast<QPlainTextEdit*>(window.Control("Notes"))->selectAll();
        QApplication::clipboard()->setText("xyz");
        // Drops any calls made while preparing, so CheckOutcome sees only the item's effect.
        window.calls.clear();
    }

    static void CheckOutcome(ProgramWindow& window, const String& field, const QString& clipboard,
                             bool handled) {
        QCOMPARE(std::dynamic_pointer_cast<TextField>(window.ControlByName("Field"))->Text(),
                 field);
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
        // handled means that a window handler ran.
        QCOMPARE(!window.calls.empty(), handled);
        // The help text never changes, nor loses its bold word.
        auto notes = std::dynamic_pointer_cast<TextArea>(window.ControlByName("Notes"));
        QCOMPARE(notes->Text(), String("help"));
        QVERIFY(notes->StyledText().Bold(0));
    }

    // Counted by the trace hook that init sets, and reset at the start of each test.
    int quits = 0;
};

QTEST_MAIN(MenuBarTest)
#include "test_menubar.moc"
