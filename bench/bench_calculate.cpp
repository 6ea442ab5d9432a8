// One Calculate through the real main window, shown on the (offscreen)
// screen: 99 variables by 10 factors times 10 x 1, from the button's click to
// the result text set, and once more with the repaint that follows; beside it
// the widget text reads and writes that the action makes, one write of the
// result into the bare editor, and the action's own work without the widgets.
// Then what a user feels of a big paste: the text area's own paste from the
// clipboard, in rows and on one line, beside a bare editor set up alike, and
// the cursor's blink once a long line is in.
#include "app/ControlWnd.h"
#include "app/Startup.h"
#include "common/VersionData.h"
#include "framework/Runtime.h"
#include "matrix/Matrix.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <random>

namespace {

String Loadings(int rows, int columns, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> hundredths(-99, 99);
    String text;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int value = hundredths(random);
            text += (value < 0 ? "-." : ".") + std::to_string(100 + std::abs(value)).substr(1);
            text += column + 1 < columns ? '\t' : '\r';
        }
    }
    return text;
}

// Turns the event loop until the window is on screen.
void WaitUntilShown(QWidget* widget) {
    const auto shown = [widget] {
        const QWindow* window = widget->window()->windowHandle();
        return window && window->isExposed() && widget->isVisible();
    };
    while (!shown()) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QApplication::processEvents();
}

// The main window with the 99 x 10 case typed in, on screen, after one
// Calculate has shown the result area. The window registry keeps it alive,
// so the runtime's finalisers release it before Qt shuts down.
std::shared_ptr<class ControlWnd> FilledWindow() {
    std::shared_ptr<class ControlWnd> window = ControlWnd();
    window->Nvariables()->SetText("99");
    window->Nfactors()->SetText("10");
    window->PmatrixFld()->SetText(Loadings(99, 10, 1));
    window->FmatrixFld()->SetText(Loadings(10, 1, 2));
    WaitUntilShown(window->Widget());
    static_cast<QPushButton*>(window->CalculateBtn()->Widget())->click();
    QApplication::processEvents();
    return window;
}

// state.range(0): 1 to include the repaint that the click sets off.
void BM_Calculate(benchmark::State& state) {
    std::shared_ptr<class ControlWnd> window = FilledWindow();
    auto* button = static_cast<QPushButton*>(window->CalculateBtn()->Widget());
    for (auto _ : state) {
        button->click();
        if (state.range(0)) {
            QApplication::processEvents();
        }
    }
    if (window->SmatrixFld()->Text().size() < 99 * 2) {
        state.SkipWithError("no result");
    }
}
BENCHMARK(BM_Calculate)->ArgName("repaint")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The reads and writes of the widgets' texts that one Calculate makes.
void BM_WidgetTextUpdates(benchmark::State& state) {
    std::shared_ptr<class ControlWnd> window = FilledWindow();
    const String result = window->SmatrixFld()->Text();
    for (auto _ : state) {
        benchmark::DoNotOptimize(window->Nvariables()->Text());
        benchmark::DoNotOptimize(window->Nfactors()->Text());
        benchmark::DoNotOptimize(window->PmatrixFld()->Text());
        benchmark::DoNotOptimize(window->FmatrixFld()->Text());
        benchmark::DoNotOptimize(window->PmatrixFld()->Text());
        benchmark::DoNotOptimize(window->FmatrixFld()->Text());
        window->SmatrixFld()->SetText(result.substr(0, result.size() - 1));
        window->SmatrixFld()->SetText(window->SmatrixFld()->Text() + "\r");
        if (state.range(0)) {
            QApplication::processEvents();
        }
    }
}
BENCHMARK(BM_WidgetTextUpdates)->ArgName("repaint")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The floor of the result's display: the shown result editor's own
// setPlainText of the final text, once.
void BM_SetPlainTextOfResult(benchmark::State& state) {
    std::shared_ptr<class ControlWnd> window = FilledWindow();
    auto* editor = static_cast<QPlainTextEdit*>(window->SmatrixFld()->Widget());
    const QString result = editor->toPlainText();
    for (auto _ : state) {
        editor->setPlainText(result);
        if (state.range(0)) {
            QApplication::processEvents();
        }
    }
}
BENCHMARK(BM_SetPlainTextOfResult)
    ->ArgName("repaint")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// The action's own work beyond the widgets: both matrices from their texts,
// the product and its text.
void BM_MatrixWork(benchmark::State& state) {
    const String first = Loadings(99, 10, 1);
    const String second = Loadings(10, 1, 2);
    for (auto _ : state) {
        std::shared_ptr<Matrix> firstOrder = Matrix::New();
        firstOrder->Constructor(99, 10, first);
        std::shared_ptr<Matrix> secondOrder = Matrix::New();
        secondOrder->Constructor(10, 1, second);
        benchmark::DoNotOptimize(firstOrder->Operator_Multiply(secondOrder)->Str());
    }
}
BENCHMARK(BM_MatrixWork)->Unit(benchmark::kMicrosecond);

// A matrix text of about the given size, as a statistics program prints it;
// on one line, as a spreadsheet exports a row, when the separator is a tab.
QString MatrixTextOfSize(std::size_t bytes, char lineEnd = '\n') {
    const String block = Loadings(99, 10, 3);
    String text;
    while (text.size() < bytes) {
        text += block;
    }
    return QString::fromStdString(text).replace('\r', lineEnd);
}

// The timings include the layout and painting that the paste sets off, which
// the user waits for as well.

// Ctrl+V of the clipboard's text into the empty editor, each time anew.
void PasteIntoEmpty(benchmark::State& state, QPlainTextEdit* editor, const QString& text) {
    WaitUntilShown(editor);
    // A short paste first, so that loading the font's glyphs is not timed.
    QApplication::clipboard()->setText(text.left(1000));
    editor->paste();
    QApplication::processEvents();
    QApplication::clipboard()->setText(text);
    for (auto _ : state) {
        state.PauseTiming();
        editor->clear();
        QApplication::processEvents();
        state.ResumeTiming();
        editor->paste();
        QApplication::processEvents();
    }
    if (editor->document()->characterCount() <= text.size()) {
        state.SkipWithError("paste did not arrive");
    }
}

// Into the first-order matrix area: state.range(0) megabytes in rows.
void BM_PasteIntoEmptyArea(benchmark::State& state) {
    std::shared_ptr<class ControlWnd> window = ControlWnd();
    PasteIntoEmpty(state, static_cast<QPlainTextEdit*>(window->PmatrixFld()->Widget()),
                   MatrixTextOfSize(state.range(0) << 20));
}
BENCHMARK(BM_PasteIntoEmptyArea)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// 1, 5 and 20 megabytes on one line, each pasted once: a long line takes long.
void OneLineSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(1)->Arg(5)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The megabytes on one line, into the first-order matrix area.
void BM_PasteOneLineIntoArea(benchmark::State& state) {
    std::shared_ptr<class ControlWnd> window = ControlWnd();
    PasteIntoEmpty(state, static_cast<QPlainTextEdit*>(window->PmatrixFld()->Widget()),
                   MatrixTextOfSize(state.range(0) << 20, '\t'));
}
BENCHMARK(BM_PasteOneLineIntoArea)->Apply(OneLineSizes);

// Shows a bare editor of the area's size, font, wrapping and tab stops, with
// Qt's defaults otherwise: it shapes its text.
void ShowLike(QPlainTextEdit& bare, const QPlainTextEdit& area) {
    QFont font = area.font();
    font.setStyleStrategy(QFont::PreferDefault);
    bare.setFont(font);
    bare.setLineWrapMode(area.lineWrapMode());
    bare.setWordWrapMode(area.wordWrapMode());
    bare.setTabStopDistance(area.tabStopDistance());
    bare.resize(area.size());
    bare.show();
}

// And into the bare editor.
void BM_PasteOneLineIntoBareEditor(benchmark::State& state) {
    std::shared_ptr<class ControlWnd> window = ControlWnd();
    QPlainTextEdit bare;
    ShowLike(bare, *static_cast<QPlainTextEdit*>(window->PmatrixFld()->Widget()));
    PasteIntoEmpty(state, &bare, MatrixTextOfSize(state.range(0) << 20, '\t'));
}
BENCHMARK(BM_PasteOneLineIntoBareEditor)->Apply(OneLineSizes);

// Once such a line is in, what each blink of the cursor at its end costs
// while the editor has the focus: a repaint of the cursor's rectangle.
void RepaintCursorAfter(benchmark::State& state, QPlainTextEdit* editor, const QString& text) {
    WaitUntilShown(editor);
    editor->setPlainText(text);
    editor->moveCursor(QTextCursor::End);
    QApplication::processEvents();
    if (!editor->viewport()->rect().contains(editor->cursorRect())) {
        state.SkipWithError("the cursor at the line's end is out of sight");
    }
    for (auto _ : state) {
        editor->viewport()->repaint(editor->cursorRect());
    }
}

// 1 and 2 megabytes on one line, a few blinks each. Qt measures a line in
// fixed point up to some 33 million pixels: in the area's font the end of a
// line of some 3 million characters of matrix text is out of reach.
void BlinkSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(1)->Arg(2)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
}

void BM_BlinkAfterOneLineInArea(benchmark::State& state) {
    std::shared_ptr<class ControlWnd> window = ControlWnd();
    RepaintCursorAfter(state, static_cast<QPlainTextEdit*>(window->PmatrixFld()->Widget()),
                       MatrixTextOfSize(state.range(0) << 20, '\t'));
}
BENCHMARK(BM_BlinkAfterOneLineInArea)->Apply(BlinkSizes);

void BM_BlinkAfterOneLineInBareEditor(benchmark::State& state) {
    std::shared_ptr<class ControlWnd> window = ControlWnd();
    QPlainTextEdit bare;
    ShowLike(bare, *static_cast<QPlainTextEdit*>(window->PmatrixFld()->Widget()));
    RepaintCursorAfter(state, &bare, MatrixTextOfSize(state.range(0) << 20, '\t'));
}
BENCHMARK(BM_BlinkAfterOneLineInBareEditor)->Apply(BlinkSizes);

// Select all of a 5 MB text and paste a short one over it.
void BM_PasteOverBigText(benchmark::State& state) {
    std::shared_ptr<class ControlWnd> window = ControlWnd();
    auto* area = static_cast<QPlainTextEdit*>(window->PmatrixFld()->Widget());
    WaitUntilShown(area);
    const String big = MatrixTextOfSize(5 << 20).toStdString();
    QApplication::clipboard()->setText(".83\t.00\n");
    for (auto _ : state) {
        state.PauseTiming();
        window->PmatrixFld()->SetText(big);
        QApplication::processEvents();
        state.ResumeTiming();
        area->selectAll();
        area->paste();
        QApplication::processEvents();
    }
    if (window->PmatrixFld()->Text() != ".83\t.00\r") {
        state.SkipWithError("the short text did not replace the big one");
    }
}
BENCHMARK(BM_PasteOverBigText)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    RuntimeInit(qtArgc, argv, kPackageInfo);
    RuntimePerformInitializers(ProgramClasses());
    EarlyStartup();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RuntimePerformFinalizers();
    return RuntimeExit();
}
