// The help window: one window with the read-only help text and its bold
// title, its menus, and a fresh window after a close.
#include "app/ControlWnd.h"
#include "app/Startup.h"
#include "common/ProgramMenu.h"
#include "tests/support/ProgramFixture.h"
#include "windows/AboutWnd.h"
#include "windows/DescriptionWnd.h"
#include "windows/HelpText.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// The static cast does no type check, so it takes the registry entry under this name to be a
// DescriptionWnd; when no such window is live the result is null.
std::shared_ptr<class DescriptionWnd> LiveHelpWindow() {
    return std::static_pointer_cast<class DescriptionWnd>(
        GetImplicitWindow("DescriptionWnd.DescriptionWnd"));
}

std::shared_ptr<class ControlWnd> LiveMainWindow() {
    return std::static_pointer_cast<class ControlWnd>(GetImplicitWindow("ControlWnd.ControlWnd"));
}

// Yields null when the text field's widget is no QPlainTextEdit.
QPlainTextEdit* AreaOf(class DescriptionWnd& help) {
    return qobject_cast<QPlainTextEdit*>(help.DescribeFld2()->Widget());
}

// Where the text in view begins.
int ScrollOf(class DescriptionWnd& help) {
    // cursorForPosition at the viewport's top-left corner gives the position of the first visible
    // character, which is 0 when the text is scrolled to the top.
    return AreaOf(help)->cursorForPosition(QPoint(0, 0)).position();
}

// The help window, shown with the focus in its text, as after a click into the
// text.
std::shared_ptr<class DescriptionWnd> FocusedHelpWindow() {
    // The click at (100, 100) lands inside the text as a user's would; null is returned when the
    // window never appears or the focus misses the area, so callers QVERIFY the result.
    std::shared_ptr<class DescriptionWnd> help = DescriptionWnd();
    help->Show();
    if (!QTest::qWaitForWindowExposed(help->Widget())) {
        return nullptr;
    }
    QTest::mouseClick(AreaOf(*help)->viewport(), Qt::LeftButton, {}, QPoint(100, 100));
    return help->Widget()->focusWidget() == AreaOf(*help) ? help : nullptr;
}

// One piece of a row of the help drawing (a label, a variable's letter or a
// stroke) and where it lies across the row, in pixels.
struct Piece {
    // The piece's characters exactly as they stand in the row.
    QString text;
    // Width of the row's text before the piece, leading blanks included, so it is an x offset from
    // the start of the row.
    double left;
    double right;

    double Centre() const { return (left + right) / 2; }
    // A slash runs from its foot at the bottom left to its head at the top
    // right, a backslash the other way; a bar's ends are both at its centre.
    double Foot() const { return text == "/" ? left : text == "\\" ? right : Centre(); }
    double Head() const { return text == "/" ? right : text == "\\" ? left : Centre(); }
};

// Each maximal run of non-blank characters becomes one piece. For a row "ab  /", the slash gets
// left = advance of "ab  " and right = advance of "ab  /".
QList<Piece> PiecesOf(const QFontMetricsF& metrics, const QString& row) {
    static const QRegularExpression piece(QStringLiteral("\\S+"));
    QList<Piece> pieces;
    for (const QRegularExpressionMatch& match : piece.globalMatch(row)) {
        pieces.push_back({match.captured(),
                          metrics.horizontalAdvance(row.left(match.capturedStart())),
                          metrics.horizontalAdvance(row.left(match.capturedEnd()))});
    }
    return pieces;
}

// Whether `x` lies within `tolerance` of the centre of `targets[index]` and
// nearer to it than to any other of the targets.
bool Reaches(double x, const QList<Piece>& targets, qsizetype index, double tolerance) {
    // Ties count as reaching: another target at exactly the same distance does not fail the check,
    // and targets[index] always passes against itself; index must be a valid position in targets.
    const auto distance = [x](const Piece& target) { return std::abs(x - target.Centre()); };
    return distance(targets[index]) <= tolerance &&
           std::all_of(targets.begin(), targets.end(), [&](const Piece& other) {
               return distance(other) >= distance(targets[index]);
           });
}

// Whether the face draws the drawing's pieces in the proportions its spacing
// was set for: those of DejaVu Sans, whose advances (in its 2048 units to the
// em) are given here against the blank's 651.
bool HasTheTunedProportions(const QFontMetricsF& metrics) {
    // Each piece's measured advance in blanks is compared with its listed advance over 651, within
    // two percent; "/" expects 690 / 651, about 1.06 blanks, so a measured ratio between about
    // 1.039 and 1.081 passes.
    const std::pair<const char*, double> advances[] = {
        {"/", 690},  {"|", 690},  {"\\", 690},      {"A", 1401},       {"B", 1405},
        {"C", 1430}, {"D", 1577}, {"E", 1294},      {"F", 1178},       {"G", 1587},
        {"H", 1540}, {"I", 604},  {"Second", 7528}, {"First-1", 6344},
    };
    const double blank = metrics.horizontalAdvance(QLatin1Char(' '));
    return std::all_of(std::begin(advances), std::end(advances), [&](const auto& advance) {
        const double ratio = metrics.horizontalAdvance(advance.first) / blank;
        return std::abs(ratio / (advance.second / 651) - 1) < 0.02;
    });
}

} // namespace

// init starts a fresh program before each slot and cleanup closes every window after it; steps
// records only the "UnhandledException" and "Quit" traces.
class DescriptionWndTest : public QObject {
    Q_OBJECT

    std::vector<String> steps;

    // True once a Quit trace has been recorded since the last init.
    bool quitRequested() const { return std::count(steps.begin(), steps.end(), "Quit") > 0; }

private slots:
    // Each test starts the program as main does, short of its default window.
    void init() {
        steps.clear();
        // The hook is installed before StartProgram, so traces raised during startup are caught as
        // well.
        RuntimeSetTraceHook([this](const String& step) {
            if (step == "UnhandledException" || step == "Quit") {
                steps.push_back(step);
            }
        });
        StartProgram();
    }

    // Closes every window; a pending About timer is let go with it.
    void cleanup() {
        // Windows are closed while the hook is still set, so an exception raised while closing is
        // also counted and fails the slot.
        CloseAllWindows();
        RuntimeSetTraceHook({});
        QCOMPARE(std::count(steps.begin(), steps.end(), "UnhandledException"), 0);
    }

    // The window must be resizable (minimum and maximum sizes differ), offer close and minimize
    // but not maximize, and share the program-wide menu bar.
    void looksAsDesigned() {
        const std::shared_ptr<class DescriptionWnd> help = DescriptionWnd();
        QVERIFY(QTest::qWaitForWindowExposed(help->Widget()));
        QWidget* frame = help->Widget();
        QCOMPARE(frame->windowTitle(), QString("Description"));
        QCOMPARE(help->ContentArea()->size(), QSize(450, 500));
        QCOMPARE(frame->windowType(), Qt::Window);
        QVERIFY(frame->minimumSize() != frame->maximumSize());
        QVERIFY(frame->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(frame->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!frame->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(help->MenuBar(), std::shared_ptr<MenuBar>(Menu()));

        QPlainTextEdit* area = AreaOf(*help);
        // The area starts one pixel left of and above the content area and is two pixels wider, so
        // its frame lies outside the visible edges; it is 485 high within the 500.
        QCOMPARE(area->geometry(), QRect(-1, -1, 452, 485));
        QCOMPARE(help->DescribeFld2()->Text(), HelpText());
        QVERIFY(area->isReadOnly());
        QCOMPARE(area->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(area->verticalScrollBar()->maximum() > 0);

        // The text follows all four edges.
        frame->resize(frame->size() + QSize(100, 50));
        // The resize reaches the content area through the event loop, so QTRY_COMPARE waits for
        // it; after growing by 100 by 50 the area keeps the same offsets to all four edges.
        QTRY_COMPARE(help->ContentArea()->size(), QSize(550, 550));
        QCOMPARE(area->geometry(), QRect(-1, -1, 552, 535));
    }

    // The drawing's fans reach their labels as the area shows them: measured
    // in the area's own font, each stroke at the foot of a fan points at its
    // own letter or first-order factor, and "Second" stands centred above.
    void theDrawingLinesUp() {
        const std::shared_ptr<class DescriptionWnd> help = DescriptionWnd();
        QVERIFY(QTest::qWaitForWindowExposed(help->Widget()));
        QPlainTextEdit* area = AreaOf(*help);
        // The help text separates its lines with '\r', so splitting on it lines up the list with
        // the document's blocks.
        const QStringList lines = QString::fromStdString(HelpText()).split(QLatin1Char('\r'));
        // In any face each row of the drawing stays one line in the area.
        for (int number = 5; number <= 11; ++number) {
            // Blocks 5 to 11 hold the drawing; each must equal its source line and lay out as a
            // single line, so no wrap breaks a row.
            const QTextBlock block = area->document()->findBlockByNumber(number - 1);
            QCOMPARE(block.text(), lines[number - 1]);
            QCOMPARE(block.layout()->lineCount(), 1);
        }

        const QFontMetricsF metrics(area->font());
        // The remaining checks are meaningful only in a face with the tuned proportions; otherwise
        // the slot is skipped and names the face shown.
        if (!HasTheTunedProportions(metrics)) {
            QSKIP(qPrintable("the drawing is spaced for DejaVu Sans; the help area shows " +
                             QFontInfo(area->font()).family() + " in other proportions"));
        }
        // The seven rows, top to bottom: the "Second" label, the upper fan's heads and feet, the
        // three first-order labels, the lower fans' heads and feet, and the nine letters.
        QList<Piece> rows[7];
        for (int row = 0; row < 7; ++row) {
            rows[row] = PiecesOf(metrics, lines[4 + row]);
        }
        const auto& [second, upperHeads, upperFeet, firsts, lowerHeads, lowerFeet, letters] = rows;
        QCOMPARE(second.size(), 1);
        QCOMPARE(upperHeads.size(), 3);
        QCOMPARE(upperFeet.size(), 3);
        QCOMPARE(firsts.size(), 3);
        QCOMPARE(lowerHeads.size(), 9);
        QCOMPARE(lowerFeet.size(), 9);
        QCOMPARE(letters.size(), 9);

        const double blank = metrics.horizontalAdvance(QLatin1Char(' '));
        // A stroke may stray from its label's centre by a quarter of the first label's width.
        const double nearLabel = (firsts[0].right - firsts[0].left) / 4;
        const auto where = [](const Piece& stroke, const Piece& target) {
            return QStringLiteral("%1 at %2, %3 at %4")
                .arg(stroke.text)
                .arg(stroke.left)
                .arg(target.text)
                .arg(target.Centre());
        };
        // Lower stroke i must have its foot at letter i, within one blank, and its head at label i
        // / 3; strokes 3, 4 and 5, for example, all point at the middle label.
        for (qsizetype i = 0; i < 9; ++i) {
            QVERIFY2(Reaches(lowerFeet[i].Foot(), letters, i, blank),
                     qPrintable(where(lowerFeet[i], letters[i])));
            QVERIFY2(Reaches(lowerHeads[i].Head(), firsts, i / 3, nearLabel),
                     qPrintable(where(lowerHeads[i], firsts[i / 3])));
        }
        // Stroke 3i+1 is the middle of fan i; its head and foot centres must lie within half a
        // pixel of each other, and the upper fan's foot i must reach label i.
        for (qsizetype i = 0; i < 3; ++i) {
            // The middle branch of each lower fan stands upright under its factor.
            QVERIFY(std::abs(lowerHeads[3 * i + 1].Centre() - lowerFeet[3 * i + 1].Centre()) < 0.5);
            QVERIFY2(Reaches(lowerHeads[3 * i + 1].Centre(), firsts, i, blank),
                     qPrintable(where(lowerHeads[3 * i + 1], firsts[i])));
            QVERIFY2(Reaches(upperFeet[i].Foot(), firsts, i, nearLabel),
                     qPrintable(where(upperFeet[i], firsts[i])));
        }
        // The middle label, the middle upper strokes, and the midpoints of the outer upper heads
        // and feet must all lie within half a blank of the centre of "Second", so the upper fan is
        // symmetric under it.
        const double middle = second[0].Centre();
        QVERIFY(std::abs(firsts[1].Centre() - middle) <= blank / 2);
        for (const QList<Piece>& fanRow : {upperHeads, upperFeet}) {
            QVERIFY(std::abs(fanRow[1].Centre() - middle) <= blank / 2);
        }
        QVERIFY(std::abs((upperHeads[0].Head() + upperHeads[2].Head()) / 2 - middle) <= blank / 2);
        QVERIFY(std::abs((upperFeet[0].Foot() + upperFeet[2].Foot()) / 2 - middle) <= blank / 2);
    }

    // Exactly the first nine positions must be bold and every later one plain; every offending
    // position is collected so that a failure lists them all.
    void onlyTheTitleLineIsBold() {
        const std::shared_ptr<class DescriptionWnd> help = DescriptionWnd();
        StyledText styled = help->DescribeFld2()->StyledText();
        const int64_t length = Len(HelpText());
        QStringList wrong;
        for (int64_t position = 0; position < length; ++position) {
            if (styled.Bold(position) != (position < 9)) {
                wrong << QString::number(position);
            }
        }
        QCOMPARE(wrong, QStringList());

        // As laid out on screen: the title in the bold cut of the area's font,
        // the introduction's first line in the plain one.
        QVERIFY(QTest::qWaitForWindowExposed(help->Widget()));
        QPlainTextEdit* area = AreaOf(*help);
        QFont boldFont = area->font();
        boldFont.setBold(true);
        // Block 0 is the title and block 2 the introduction's first line; bold text must measure
        // wider than plain text for the comparison to tell the two apart, and the laid-out width
        // must lie nearer the expected one.
        for (int block : {0, 2}) {
            const QTextLine line = area->document()->findBlockByNumber(block).layout()->lineAt(0);
            QVERIFY(line.isValid());
            const QString text = area->document()->findBlockByNumber(block).text().mid(
                line.textStart(), line.textLength());
            const double plain = QFontMetricsF(area->font()).horizontalAdvance(text.trimmed());
            const double bold = QFontMetricsF(boldFont).horizontalAdvance(text.trimmed());
            QVERIFY(bold > plain);
            const double shown = line.naturalTextWidth();
            QVERIFY2(std::abs(shown - (block == 0 ? bold : plain)) <
                         std::abs(shown - (block == 0 ? plain : bold)),
                     qPrintable(QStringLiteral("%1: %2 shown, %3 plain, %4 bold")
                                    .arg(block)
                                    .arg(shown)
                                    .arg(plain)
                                    .arg(bold)));
        }
    }

    // After scrolling to 30, two further accessor calls with Show must return the same object,
    // leave exactly one live help window, and keep the scroll position where it was.
    void askedAgainItIsTheSameWindow() {
        const std::shared_ptr<class DescriptionWnd> help = DescriptionWnd();
        QVERIFY(QTest::qWaitForWindowExposed(help->Widget()));
        AreaOf(*help)->verticalScrollBar()->setValue(30);
        const int top = ScrollOf(*help);
        QVERIFY(top > 0);
        for (int again = 0; again < 2; ++again) {
            const std::shared_ptr<class DescriptionWnd> same = DescriptionWnd();
            same->Show();
            QCOMPARE(same, help);
        }
        const std::vector<std::shared_ptr<Window>> live = LiveWindows();
        QCOMPARE(std::count_if(live.begin(), live.end(),
                               [](const std::shared_ptr<Window>& window) {
                                   return window->FullName() == "DescriptionWnd.DescriptionWnd";
                               }),
                 1);
        QVERIFY(help->Visible());
        QCOMPARE(ScrollOf(*help), top);
    }

    void closedItComesBackFresh_data() {
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("File > Close") << true;
        QTest::newRow("the close box") << false;
    }

    // The scroll to 300 and the selection of positions 20 to 30 would both show if the window were
    // reused; either way of closing must drop it from the registry without quitting and leave the
    // main window live and visible.
    void closedItComesBackFresh() {
        QFETCH(bool, byMenu);
        const std::shared_ptr<class ControlWnd> main = ControlWnd();
        const std::shared_ptr<class DescriptionWnd> help = FocusedHelpWindow();
        QVERIFY(help);
        QPlainTextEdit* area = AreaOf(*help);
        area->verticalScrollBar()->setValue(300);
        QTextCursor selection(area->document());
        selection.setPosition(20);
        selection.setPosition(30, QTextCursor::KeepAnchor);
        area->setTextCursor(selection);
        if (byMenu) {
            QVERIFY(Choose(*help, "File", "Close"));
        } else {
            help->Widget()->close();
        }
        QVERIFY(!LiveHelpWindow());
        QVERIFY(!quitRequested());
        QCOMPARE(LiveMainWindow(), main);
        QVERIFY(main->Visible());

        // A new object must come back scrolled to the top, without a selection, and with the
        // title's first and ninth positions bold.
        const std::shared_ptr<class DescriptionWnd> fresh = DescriptionWnd();
        QVERIFY(fresh != help);
        QVERIFY(QTest::qWaitForWindowExposed(fresh->Widget()));
        QCOMPARE(ScrollOf(*fresh), 0);
        QVERIFY(!AreaOf(*fresh)->textCursor().hasSelection());
        QVERIFY(fresh->DescribeFld2()->StyledText().Bold(0));
        QVERIFY(fresh->DescribeFld2()->StyledText().Bold(8));
    }

    void theTextCannotBeChanged_data() {
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("typing") << QKeySequence(Qt::Key_X);
        QTest::newRow("Return") << QKeySequence(Qt::Key_Return);
        QTest::newRow("Backspace") << QKeySequence(Qt::Key_Backspace);
        QTest::newRow("Delete") << QKeySequence(Qt::Key_Delete);
        QTest::newRow("Ctrl+V") << QKeySequence(Qt::CTRL | Qt::Key_V);
        QTest::newRow("Ctrl+X") << QKeySequence(Qt::CTRL | Qt::Key_X);
        QTest::newRow("Ctrl+Z") << QKeySequence(Qt::CTRL | Qt::Key_Z);
    }

    // The clipboard is filled first so that a paste would visibly change the text; the keys are
    // sent straight to the area.
    void theTextCannotBeChanged() {
        QFETCH(QKeySequence, keys);
        QGuiApplication::clipboard()->setText("pasted");
        const std::shared_ptr<class DescriptionWnd> help = FocusedHelpWindow();
        QVERIFY(help);
        QPlainTextEdit* area = AreaOf(*help);
        // With all of it selected, any edit that got through would show.
        area->selectAll();
        QTest::keySequence(area, keys);
        QCOMPARE(help->DescribeFld2()->Text(), HelpText());
    }

    // Only enabled items that are not separators are collected, in menu order, by their shown
    // text; the list must match exactly, so any extra enabled item fails.
    void itsMenusOfferWhatItServes() {
        const std::shared_ptr<class DescriptionWnd> help = FocusedHelpWindow();
        QVERIFY(help);
        const std::pair<QString, QStringList> menus[] = {
            {"File", {"Close", "Quit"}},
            {"Edit", {"Copy"}},
            {"Window", {"Control"}},
        };
        for (const auto& [title, enabled] : menus) {
            QMenu* menu = Open(*help, title);
            QVERIFY(menu);
            QStringList shownEnabled;
            for (const QAction* item : menu->actions()) {
                if (!item->isSeparator() && item->isEnabled()) {
                    shownEnabled << ShownText(*item);
                }
            }
            menu->close();
            QCOMPARE(shownEnabled, enabled);
        }
    }

    void aSelectionCanBeCopied_data() {
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("Edit > Copy") << true;
        QTest::newRow("Ctrl+C") << false;
    }

    // The clipboard is cleared first so that earlier content cannot pass; the double click goes to
    // the centre of the caret rectangle at position 3, inside the title's first word.
    void aSelectionCanBeCopied() {
        QFETCH(bool, byMenu);
        QGuiApplication::clipboard()->clear();
        const std::shared_ptr<class DescriptionWnd> help = FocusedHelpWindow();
        QVERIFY(help);
        QPlainTextEdit* area = AreaOf(*help);
        // A double click on the title selects it.
        QTextCursor inTitle(area->document());
        inTitle.setPosition(3);
        QTest::mouseDClick(area->viewport(), Qt::LeftButton, {},
                           area->cursorRect(inTitle).center());
        QCOMPARE(area->textCursor().selectedText(), QString("Quillet"));
        if (byMenu) {
            QVERIFY(Choose(*help, "Edit", "Copy"));
        } else {
            QTest::keySequence(area, QKeySequence(Qt::CTRL | Qt::Key_C));
        }
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("Quillet"));
    }

    // The main window is hidden first; Window > Control must show it again while the help window
    // stays live and visible and no quit is requested.
    void windowControlBringsTheMainWindow() {
        const std::shared_ptr<class ControlWnd> main = ControlWnd();
        main->Hide();
        const std::shared_ptr<class DescriptionWnd> help = FocusedHelpWindow();
        QVERIFY(help);
        QVERIFY(Choose(*help, "Window", "Control"));
        QVERIFY(main->Visible());
        QCOMPARE(LiveHelpWindow(), help);
        QVERIFY(help->Visible());
        QVERIFY(!quitRequested());
    }
};

// QTEST_MAIN creates the QApplication and runs the slots; the moc include is needed for the
// Q_OBJECT class declared in this file.
QTEST_MAIN(DescriptionWndTest)
#include "test_descriptionwnd.moc"
