// The shared menu bar: one object, fourteen named items in a fixed shape,
// found by name through a window's menu bar and shown in its Qt menu bar.
#include "common/ProgramMenu.h"
#include "common/ProgramWindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTest>
#include <QWidget>

#include <functional>
#include <map>
#include <thread>

// Lets MenuRole serve as a QTest data column type.
Q_DECLARE_METATYPE(MenuRole)

namespace {

// A window of the program with nothing but the shared menu bar.
class BareWindow : public ProgramWindow {
public:
    BareWindow() : ProgramWindow("MenuTest.BareWindow") {}
    // Installs the shared bar from ::Menu(), so opening this window builds the bar or reuses it.
    void Layout() override { SetMenuBar(::Menu()); }
};

using ItemAccessor = std::function<std::shared_ptr<MenuItem>(ProgramWindow&)>;

// Keyed by the data tags of findsEachItemByName, so at() throws for a tag that has no accessor.
// Each accessor reaches its item through the window's menu bar.
const std::map<QString, ItemAccessor> kAccessors = {
    {"UntitledMenu3", &ProgramWindow::UntitledMenu3},
    {"FileMenu", &ProgramWindow::FileMenu},
    {"CloseMenuItem", &ProgramWindow::CloseMenuItem},
    {"FileQuit", [](ProgramWindow& window) { return window.FileQuit(); }},
    {"EditMenu", &ProgramWindow::EditMenu},
    {"EditUndo", &ProgramWindow::EditUndo},
    {"UntitledMenu1", &ProgramWindow::UntitledMenu1},
    {"EditCut", &ProgramWindow::EditCut},
    {"EditCopy", &ProgramWindow::EditCopy},
    {"EditPaste", &ProgramWindow::EditPaste},
    {"WindowMenu", &ProgramWindow::WindowMenu},
    {"ControlMenuItem", &ProgramWindow::ControlMenuItem},
    {"AboutMenuItem", &ProgramWindow::AboutMenuItem},
    {"DescriptionMenuItem", &ProgramWindow::DescriptionMenuItem},
};

// Counts matches among all descendants of item, not item itself. From the bar, a name used once
// anywhere gives 1, and a duplicate in another menu gives 2.
int CountNamed(const MenuItem& item, const String& name) {
    int count = 0;
    for (const std::shared_ptr<MenuItem>& child : item.Children()) {
        count += (child->Name == name) + CountNamed(*child, name);
    }
    return count;
}

// Keeps the tree's order, which standsInOrder compares.
QStringList NamesOf(const std::vector<std::shared_ptr<MenuItem>>& items) {
    QStringList names;
    for (const std::shared_ptr<MenuItem>& item : items) {
        names << QString::fromStdString(item->Name);
    }
    return names;
}

// A Qt menu as the user sees it: "text|shortcut" per item, "-" per separator.
QStringList Shown(const QMenu& menu) {
    QStringList shown;
    for (const QAction* action : menu.actions()) {
        // PortableText writes the key sequence as Qt sees it, so an item given "Cmd+Q" shows as
        // "Ctrl+Q" in the data below. An item without a shortcut ends in a bare "|".
        shown << (action->isSeparator()
                      ? QString("-")
                      : action->text() + "|" +
                            action->shortcut().toString(QKeySequence::PortableText));
    }
    return shown;
}

} // namespace

// Slots run in declaration order and share window. isOneObjectForEveryWindow opens it,
// cleanupTestCase closes it, and the slots between read it.
class MenuTest : public QObject {
    Q_OBJECT

    std::shared_ptr<BareWindow> window;

private slots:
    // Runs first: the menu bar must not have been built yet in this process.
    // Off the main thread the framework refuses to attach the first menu.
    void aFailedBuildLeavesNothingBehind() {
        bool refused = false;
        // The thread is joined before refused is read, so the flag needs no other synchronization.
        std::thread([&refused] {
            try {
                ::Menu();
            } catch (const ThreadAccessingUIException&) {
                refused = true;
            }
        }).join();
        QVERIFY(refused);

        // The type must be written as class Menu because the function ::Menu hides the name.
        // Building after the refused attempt yields all four top-level menus, so the failure left
        // no partial bar behind.
        const std::shared_ptr<class Menu> bar = ::Menu();
        QVERIFY(bar);
        QCOMPARE(bar->Children().size(), size_t(4));
    }

    // Opens the window that the later tests look through.
    void isOneObjectForEveryWindow() {
        window = std::make_shared<BareWindow>();
        // Constructor runs Layout, which attaches ::Menu().
        window->Constructor();
        const std::shared_ptr<class Menu> bar = ::Menu();
        QVERIFY(bar);
        // Repeated calls return the same pointer, and the window's bar is that same object seen as
        // a MenuBar.
        QCOMPARE(::Menu(), bar);
        QCOMPARE(window->MenuBar(), std::static_pointer_cast<MenuBar>(bar));
    }

    void findsEachItemByName_data() {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("text");
        QTest::addColumn<MenuRole>("role");
        QTest::addColumn<bool>("autoEnabled");
        QTest::addColumn<QString>("shortcut");
        // name, parent (empty: the bar), text, role, AutoEnabled, shortcut
        QTest::newRow("UntitledMenu3") << ""
                                       << "" << MenuRole::None << false << "";
        QTest::newRow("FileMenu") << ""
                                  << "File" << MenuRole::None << false << "";
        // Close and Quit are the only AutoEnabled items, and Quit is the only one whose class is
        // QuitMenuItem.
        QTest::newRow("CloseMenuItem") << "FileMenu"
                                       << "Close" << MenuRole::Close << true << "";
        QTest::newRow("FileQuit") << "FileMenu"
                                  << "Quit" << MenuRole::Quit << true << "Cmd+Q";
        QTest::newRow("EditMenu") << ""
                                  << "Edit" << MenuRole::None << false << "";
        QTest::newRow("EditUndo") << "EditMenu"
                                  << "Undo" << MenuRole::Undo << false << "Cmd+Z";
        // The separator, with "-" as its text.
        QTest::newRow("UntitledMenu1") << "EditMenu"
                                       << "-" << MenuRole::None << false << "";
        QTest::newRow("EditCut") << "EditMenu"
                                 << "Cut" << MenuRole::Cut << false << "Cmd+X";
        QTest::newRow("EditCopy") << "EditMenu"
                                  << "Copy" << MenuRole::Copy << false << "Cmd+C";
        QTest::newRow("EditPaste") << "EditMenu"
                                   << "Paste" << MenuRole::Paste << false << "Cmd+V";
        QTest::newRow("WindowMenu") << ""
                                    << "Window" << MenuRole::None << false << "";
        QTest::newRow("ControlMenuItem") << "WindowMenu"
                                         << "Control" << MenuRole::None << false << "";
        QTest::newRow("AboutMenuItem") << "WindowMenu"
                                       << "About Quillet" << MenuRole::None << false << "";
        QTest::newRow("DescriptionMenuItem") << "WindowMenu"
                                             << "Description" << MenuRole::None << false << "";
    }

    void findsEachItemByName() {
        QFETCH(QString, parent);
        QFETCH(QString, text);
        QFETCH(MenuRole, role);
        QFETCH(bool, autoEnabled);
        QFETCH(QString, shortcut);
        // The data tag is the item's name. It serves both as the expected Name and as the key for
        // the accessor.
        const String name = QTest::currentDataTag();

        const std::shared_ptr<MenuItem> item = kAccessors.at(QTest::currentDataTag())(*window);
        QVERIFY(item);
        QCOMPARE(item->Name, name);
        // Searches the whole tree from the bar, so a second item with the same name in any menu
        // fails.
        QCOMPARE(CountNamed(*window->MenuBar(), name), 1);
        QCOMPARE(QString::fromStdString(item->Value), text);
        QVERIFY(item->Role == role);
        // The QuitMenuItem class goes with the Quit role both ways. A Quit role on a plain
        // MenuItem fails, and so does a QuitMenuItem with another role.
        QCOMPARE(bool(std::dynamic_pointer_cast<QuitMenuItem>(item)), role == MenuRole::Quit);
        QCOMPARE(item->AutoEnabled, autoEnabled);
        QVERIFY(item->Visible);
        QCOMPARE(QString::fromStdString(item->Shortcut), shortcut);

        // Top-level menus are held by the bar itself. The others are looked up by the parent's
        // name among the bar's direct children.
        const std::shared_ptr<MenuItem> holder =
            parent.isEmpty() ? window->MenuBar() : window->MenuBar()->Child(parent.toStdString());
        QVERIFY(holder);
        QVERIFY(NamesOf(holder->Children()).contains(QString::fromStdString(name)));
    }

    void standsInOrder() {
        const std::shared_ptr<MenuBar> bar = window->MenuBar();
        QCOMPARE(NamesOf(bar->Children()),
                 QStringList({"UntitledMenu3", "FileMenu", "EditMenu", "WindowMenu"}));
        // The untitled menu has no items.
        QCOMPARE(NamesOf(bar->Child("UntitledMenu3")->Children()), QStringList());
        QCOMPARE(NamesOf(bar->Child("FileMenu")->Children()),
                 QStringList({"CloseMenuItem", "FileQuit"}));
        QCOMPARE(NamesOf(bar->Child("EditMenu")->Children()),
                 QStringList({"EditUndo", "UntitledMenu1", "EditCut", "EditCopy", "EditPaste"}));
        QCOMPARE(NamesOf(bar->Child("WindowMenu")->Children()),
                 QStringList({"ControlMenuItem", "AboutMenuItem", "DescriptionMenuItem"}));
    }

    void theQtMenuBarShowsTheMenus_data() {
        QTest::addColumn<QStringList>("shown");
        // Shortcuts given with Cmd show as Ctrl. Each text gains an '&' before its access letter;
        // Cut's letter is t.
        QTest::newRow("File") << QStringList{"&Close|", "&Quit|Ctrl+Q"};
        QTest::newRow("Edit") << QStringList{"&Undo|Ctrl+Z", "-", "Cu&t|Ctrl+X", "&Copy|Ctrl+C",
                                             "&Paste|Ctrl+V"};
        QTest::newRow("Window") << QStringList{"&Control|", "&About Quillet|", "&Description|"};
    }

    void theQtMenuBarShowsTheMenus() {
        QFETCH(QStringList, shown);
        // The window's Qt widget holds the QMenuBar that shows the shared tree.
        const auto* qtBar = window->Widget()->findChild<QMenuBar*>();
        QVERIFY(qtBar);
        QStringList titles;
        const QMenu* menu = nullptr;
        for (const QAction* action : qtBar->actions()) {
            // The untitled menu has no text, so it is left out of the titles.
            if (!action->text().isEmpty()) {
                titles << action->text();
            }
            // The data tag "File" finds the action titled "&File".
            if (action->text() == '&' + QString(QTest::currentDataTag())) {
                menu = action->menu();
            }
        }
        // Each title's first letter is its Alt key, each item has its own
        // letter in the menu; the texts the program gave stay as they are.
        QCOMPARE(titles, QStringList({"&File", "&Edit", "&Window"}));
        // The program's tree still holds the plain texts; the '&' exists only in Qt.
        QCOMPARE(::Menu()->Lookup("FileMenu")->Value, String("File"));
        QCOMPARE(::Menu()->Lookup("EditCut")->Value, String("Cut"));
        QVERIFY(menu);
        QCOMPARE(Shown(*menu), shown);
        QSet<QKeySequence> keys;
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator()) {
                // mnemonic() gives Alt plus the letter after an '&', or an empty sequence when the
                // text has none.
                keys << QKeySequence::mnemonic(action->text());
            }
        }
        QVERIFY(!keys.contains(QKeySequence()));
        // The set holds one key fewer than the actions when the menu has a separator. Edit's five
        // actions give four distinct keys: U, T, C and P.
        QCOMPARE(keys.size(), menu->actions().size() - (shown.contains("-") ? 1 : 0));
    }

    void itemAccessorsNeedAMenuBar() {
        // This window never gets Constructor, so Layout never runs and it has no menu bar.
        const auto bare = std::make_shared<ProgramWindow>("MenuTest.NoMenuBar");
        QVERIFY_THROWS_EXCEPTION(NilObjectException, bare->EditCopy());
        QVERIFY_THROWS_EXCEPTION(NilObjectException, bare->FileQuit());
    }

    void cleanupTestCase() { window->Close(); }
};

QTEST_MAIN(MenuTest)
#include "test_menu.moc"
