// One Calculate through the real main window (offscreen): 99 variables by 10
// factors times 10 x 1, from the button's click to the result text set;
// beside it the widget text reads and writes that the action makes, and the
// action's own work without the widgets. Then what a user feels of a big
// paste: the text area's own paste from the clipboard.
#include "Runtime.h"
#include "app/ControlWnd.h"
#include "app/Startup.h"
#include "matrix/Matrix.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>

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

// The main window with the 99 x 10 case typed in. The window registry keeps
// it alive, so the runtime's finalisers release it before Qt shuts down.
std::shared_ptr<class ControlWnd> FilledWindow() {
    std::shared_ptr<class ControlWnd> window = ControlWnd();
    window->Nvariables()->SetText("99");
    window->Nfactors()->SetText("10");
    window->PmatrixFld()->SetText(Loadings(99, 10, 1));
    window->FmatrixFld()->SetText(Loadings(10, 1, 2));
    return window;
}

void BM_Calculate(benchmark::State& state) {
    std::shared_ptr<class ControlWnd> window = FilledWindow();
    auto* button = static_cast<QPushButton*>(window->CalculateBtn()->Widget());
    for (auto _ : state) {
        button->click();
    }
    if (window->SmatrixFld()->Text().size() < 99 * 2) {
        state.SkipWithError("no result");
    }
}
BENCHMARK(BM_Calculate)->Unit(benchmark::kMicrosecond);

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
        window->SmatrixFld()->SetText(result);
        window->SmatrixFld()->SetText(window->SmatrixFld()->Text() + "\r");
    }
}
BENCHMARK(BM_WidgetTextUpdates)->Unit(benchmark::kMicrosecond);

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

// A matrix text of about the given size, as a statistics program prints it.
QString MatrixTextOfSize(std::size_t bytes) {
    const String block = Loadings(99, 10, 3);
    String text;
    while (text.size() < bytes) {
        text += block;
    }
    return QString::fromStdString(text).replace('\r', '\n');
}

// The timings include the layout and painting that the paste sets off, which
// the user waits for as well.

// Ctrl+V into the empty first-order matrix area: state.range(0) megabytes.
void BM_PasteIntoEmptyArea(benchmark::State& state) {
    std::shared_ptr<class ControlWnd> window = ControlWnd();
    QWidget* area = window->PmatrixFld()->Widget();
    QApplication::clipboard()->setText(MatrixTextOfSize(state.range(0) << 20));
    for (auto _ : state) {
        state.PauseTiming();
        window->PmatrixFld()->SetText("");
        state.ResumeTiming();
        QMetaObject::invokeMethod(area, "paste");
        QApplication::processEvents();
    }
    if (window->PmatrixFld()->Text().size() < (std::size_t(state.range(0)) << 20)) {
        state.SkipWithError("paste did not arrive");
    }
}
BENCHMARK(BM_PasteIntoEmptyArea)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// Select all of a 5 MB text and paste a short one over it.
void BM_PasteOverBigText(benchmark::State& state) {
    std::shared_ptr<class ControlWnd> window = ControlWnd();
    QWidget* area = window->PmatrixFld()->Widget();
    const String big = MatrixTextOfSize(5 << 20).toStdString();
    QApplication::clipboard()->setText(".83\t.00\n");
    for (auto _ : state) {
        state.PauseTiming();
        window->PmatrixFld()->SetText(big);
        state.ResumeTiming();
        QMetaObject::invokeMethod(area, "selectAll");
        QMetaObject::invokeMethod(area, "paste");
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
    RuntimeInit(qtArgc, argv);
    RuntimePerformInitializers(ProgramClasses());
    EarlyStartup();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RuntimePerformFinalizers();
    return RuntimeExit();
}
