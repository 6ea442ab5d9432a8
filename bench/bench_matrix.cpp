// What the Calculate action asks of the matrix library, at its largest size
// (99 variables x 10 factors times 10 x 1): the text constructor,
// Operator_Multiply and Str. Each stands beside a floor that does the same
// work with the standard library alone: std::from_chars, a loop over doubles,
// and the product's exact texts written from scaled integers.
#include "plugin/MatrixPlugin.h"
#include "tests/support/PluginTestHost.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int64_t kVariables = 99;
constexpr int64_t kFactors = 10;

// Two-decimal loadings as statistics programs print them (".83", "-.07"),
// tabs between values, CR line ends.
std::string loadingsText(int64_t rows, int64_t columns, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> hundredths(-99, 99);
    std::string text;
    for (int64_t row = 0; row < rows; ++row) {
        for (int64_t column = 0; column < columns; ++column) {
            const int value = hundredths(random);
            const int magnitude = value < 0 ? -value : value;
            text += value < 0 ? "-." : ".";
            text += char('0' + magnitude / 10);
            text += char('0' + magnitude % 10);
            text += column + 1 < columns ? '\t' : '\r';
        }
    }
    return text;
}

const std::string& firstText() {
    static const std::string text = loadingsText(kVariables, kFactors, 1);
    return text;
}

const std::string& secondText() {
    static const std::string text = loadingsText(kFactors, 1, 2);
    return text;
}

struct Library {
    PluginTestHost host{PluginMain};
    PluginTestHost::MatrixOperation* multiply = host.entry<PluginTestHost::MatrixOperation>(
        "Matrix.Operator_Multiply(x As Matrix) As Matrix");
};

// The floor: the same values through the standard library alone.
std::vector<double> parseFloor(const std::string& text) {
    std::vector<double> values;
    values.reserve(kVariables * kFactors);
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        if (*p == '\t' || *p == '\r' || *p == '\n' || *p == ' ') {
            ++p;
            continue;
        }
        double value = 0;
        const auto result = std::from_chars(p, end, value);
        if (result.ec != std::errc())
            break;
        p = result.ptr;
        values.push_back(value);
    }
    return values;
}

std::vector<double> multiplyFloor(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> product(kVariables);
    for (int64_t i = 0; i < kVariables; ++i) {
        double sum = 0;
        for (int64_t k = 0; k < kFactors; ++k)
            sum += a[size_t(i * kFactors + k)] * b[size_t(k)];
        product[size_t(i)] = sum;
    }
    return product;
}

// Two decimals times two decimals: the product counts ten-thousandths. The
// floor knows that of the loadings; the library does not.
constexpr int64_t kProductUnit = 10000;

std::vector<int64_t> scaledProduct() {
    const std::vector<double> product =
        multiplyFloor(parseFloor(firstText()), parseFloor(secondText()));
    std::vector<int64_t> scaled;
    for (const double value : product)
        scaled.push_back(std::llround(value * kProductUnit));
    return scaled;
}

// The texts that Str writes: exact decimals, no trailing zeros.
std::string formatFloor(const std::vector<int64_t>& tenThousandths) {
    std::string text;
    char buffer[32];
    for (size_t i = 0; i < tenThousandths.size(); ++i) {
        if (i > 0)
            text += '\r';
        const int64_t value = tenThousandths[i];
        if (value < 0)
            text += '-';
        const int64_t magnitude = value < 0 ? -value : value;
        text.append(buffer,
                    std::to_chars(buffer, buffer + sizeof buffer, magnitude / kProductUnit).ptr);
        int64_t fraction = magnitude % kProductUnit;
        if (fraction == 0)
            continue;
        int digits = 4;
        for (; fraction % 10 == 0; --digits)
            fraction /= 10;
        char* const end = std::to_chars(buffer, buffer + sizeof buffer, fraction).ptr;
        text += '.';
        text.append(size_t(digits - (end - buffer)), '0');
        text.append(buffer, end);
    }
    return text;
}

void LibraryTextConstructor(benchmark::State& state) {
    Library library;
    for (auto _ : state) {
        PluginObject* matrix = library.host.matrixFromText(kVariables, kFactors, firstText());
        benchmark::DoNotOptimize(matrix);
        library.host.release(matrix);
    }
}
BENCHMARK(LibraryTextConstructor);

void FloorParse(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(parseFloor(firstText()));
}
BENCHMARK(FloorParse);

void LibraryMultiply(benchmark::State& state) {
    Library library;
    PluginObject* a = library.host.matrixFromText(kVariables, kFactors, firstText());
    PluginObject* b = library.host.matrixFromText(kFactors, 1, secondText());
    for (auto _ : state) {
        PluginObject* product = library.multiply(a, b);
        benchmark::DoNotOptimize(product);
        library.host.release(product);
    }
    library.host.release(a);
    library.host.release(b);
}
BENCHMARK(LibraryMultiply);

void FloorMultiply(benchmark::State& state) {
    const std::vector<double> a = parseFloor(firstText());
    const std::vector<double> b = parseFloor(secondText());
    for (auto _ : state)
        benchmark::DoNotOptimize(multiplyFloor(a, b));
}
BENCHMARK(FloorMultiply);

void LibraryStr(benchmark::State& state) {
    Library library;
    PluginObject* a = library.host.matrixFromText(kVariables, kFactors, firstText());
    PluginObject* b = library.host.matrixFromText(kFactors, 1, secondText());
    PluginObject* product = library.multiply(a, b);
    for (auto _ : state)
        benchmark::DoNotOptimize(library.host.str(product));
    library.host.release(product);
    library.host.release(a);
    library.host.release(b);
}
BENCHMARK(LibraryStr);

void FloorFormat(benchmark::State& state) {
    const std::vector<int64_t> product = scaledProduct();
    Library library;
    PluginObject* a = library.host.matrixFromText(kVariables, kFactors, firstText());
    PluginObject* b = library.host.matrixFromText(kFactors, 1, secondText());
    PluginObject* libraryProduct = library.multiply(a, b);
    if (formatFloor(product) != library.host.str(libraryProduct))
        state.SkipWithError("the floor does not write the texts that Str writes");
    library.host.release(libraryProduct);
    library.host.release(a);
    library.host.release(b);
    for (auto _ : state)
        benchmark::DoNotOptimize(formatFloor(product));
}
BENCHMARK(FloorFormat);

// The whole Calculate path: both matrices from text, the product, its text.
void LibraryCalculate(benchmark::State& state) {
    Library library;
    for (auto _ : state) {
        PluginObject* a = library.host.matrixFromText(kVariables, kFactors, firstText());
        PluginObject* b = library.host.matrixFromText(kFactors, 1, secondText());
        PluginObject* product = library.multiply(a, b);
        benchmark::DoNotOptimize(library.host.str(product));
        library.host.release(product);
        library.host.release(a);
        library.host.release(b);
    }
}
BENCHMARK(LibraryCalculate);

void FloorCalculate(benchmark::State& state) {
    for (auto _ : state) {
        const std::vector<double> product =
            multiplyFloor(parseFloor(firstText()), parseFloor(secondText()));
        std::vector<int64_t> scaled(product.size());
        for (size_t i = 0; i < product.size(); ++i)
            scaled[i] = std::llround(product[i] * kProductUnit);
        benchmark::DoNotOptimize(formatFloor(scaled));
    }
}
BENCHMARK(FloorCalculate);

} // namespace

BENCHMARK_MAIN();
