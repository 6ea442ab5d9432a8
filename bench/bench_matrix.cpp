// What the Calculate action asks of the matrix library, at its largest size
// (99 variables x 10 factors times 10 x 1): the text constructor,
// Operator_Multiply and Str. Each stands beside a floor that does the same
// work with the standard library alone: an exact decimal parse of every value
// with the count checks, exact products summed in 128
// bits, and a formatter of any exact decimal. The floors know nothing of
// Unicode blanks, long values or failures, and build no objects: what the
// library spends on those is its own.
#include "plugin/MatrixPlugin.h"
#include "plugin/MatrixPluginNames.h"
#include "tests/support/PluginTestHost.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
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
    PluginTestHost::MatrixOperation* multiply =
        host.Entry<PluginTestHost::MatrixOperation>(kSignatureMultiplyMatrix);
};

__extension__ using Int128 = __int128;

// An exact decimal, coefficient * 10^exponent without trailing zeros, as the
// library holds a value.
struct Decimal {
    int64_t coefficient = 0;
    int64_t exponent = 0;
};

// The coefficient fits 64 bits here, as every value and product of the
// loadings does.
Decimal decimal(Int128 wide, int64_t exponent) {
    auto coefficient = static_cast<int64_t>(wide);
    if (coefficient == 0)
        return Decimal{};
    for (; coefficient % 10 == 0; ++exponent)
        coefficient /= 10;
    return Decimal{coefficient, exponent};
}

// One value: an optional sign, digits with at most one point, an optional
// exponent; false for anything else.
bool parseDecimal(std::string_view token, Decimal& out) {
    size_t pos = 0;
    const bool negative = token[0] == '-';
    pos += token[0] == '-' || token[0] == '+';
    int64_t mantissa = 0;
    int64_t exponent = 0;
    bool point = false;
    bool digit = false;
    for (; pos < token.size(); ++pos) {
        const char c = token[pos];
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            mantissa = mantissa * 10 + (c - '0');
            exponent -= point;
            digit = true;
        } else {
            break;
        }
    }
    if (pos < token.size() && (token[pos] == 'e' || token[pos] == 'E')) {
        int64_t power = 0;
        const char* const start = token.data() + pos + 1 + (token[pos + 1] == '+');
        const auto [end, error] = std::from_chars(start, token.data() + token.size(), power);
        if (error != std::errc())
            return false;
        exponent += power;
        pos = size_t(end - token.data());
    }
    if (!digit || pos != token.size())
        return false;
    out = decimal(negative ? -mantissa : mantissa, exponent);
    return true;
}

// rows x columns values, one line a row, blanks between values; empty on any
// fault, after the same checks as the library: every value a number, every
// row of its length, the number of rows.
std::vector<Decimal> parseFloor(const std::string& text, int64_t rows, int64_t columns) {
    std::vector<Decimal> values;
    values.reserve(size_t(rows * columns));
    const auto isLineEnd = [](char c) { return c == '\r' || c == '\n'; };
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    int64_t rowCount = 0;
    int64_t count = 0; // values in the current line
    const auto endLine = [&] {
        const bool fits = count == 0 || (++rowCount <= rows && count == columns);
        count = 0;
        return fits;
    };
    for (size_t pos = 0; pos < text.size();) {
        const char c = text[pos];
        if (isLineEnd(c) && !endLine())
            return {};
        if (isLineEnd(c) || isBlank(c)) {
            ++pos;
            continue;
        }
        const size_t start = pos;
        for (; pos < text.size() && !isLineEnd(text[pos]) && !isBlank(text[pos]); ++pos) {
        }
        Decimal value;
        if (++count > columns ||
            !parseDecimal(std::string_view(text).substr(start, pos - start), value))
            return {};
        values.push_back(value);
    }
    if (!endLine() || rowCount != rows)
        return {};
    return values;
}

constexpr auto kScale = [] {
    std::array<Int128, 39> powers{};
    powers[0] = 1;
    for (size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 10;
    return powers;
}();

// Each row times the column: the terms in 128 bits, in units of the smallest
// exponent among them. Unlike the library it checks for no overflow: the
// loadings' terms stay far inside 128 bits.
std::vector<Decimal> multiplyFloor(const std::vector<Decimal>& a, const std::vector<Decimal>& b) {
    std::vector<Decimal> product;
    product.reserve(kVariables);
    for (int64_t i = 0; i < kVariables; ++i) {
        const Decimal* const row = &a[size_t(i * kFactors)];
        int64_t exponent = INT64_MAX;
        for (int64_t k = 0; k < kFactors; ++k) {
            if (row[k].coefficient != 0 && b[size_t(k)].coefficient != 0)
                exponent = std::min(exponent, row[k].exponent + b[size_t(k)].exponent);
        }
        Int128 sum = 0;
        for (int64_t k = 0; k < kFactors; ++k) {
            const Int128 term = Int128{row[k].coefficient} * b[size_t(k)].coefficient;
            if (term != 0)
                sum += term * kScale[row[k].exponent + b[size_t(k)].exponent - exponent];
        }
        product.push_back(decimal(sum, exponent));
    }
    return product;
}

// Str's form of any exact decimal: fixed notation with a 0 before the point,
// an exponent from 1e15 up or below 1e-15; values by tabs, rows by CRs.
std::string formatFloor(const std::vector<Decimal>& column) {
    std::string text;
    char buffer[24];
    for (size_t i = 0; i < column.size(); ++i) {
        if (i > 0)
            text += '\r';
        const Decimal& d = column[i];
        if (d.coefficient < 0)
            text += '-';
        const uint64_t magnitude =
            d.coefficient < 0 ? 0 - uint64_t(d.coefficient) : uint64_t(d.coefficient);
        const std::string_view digits(buffer,
                                      std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr);
        const int64_t first = int64_t(digits.size()) - 1 + d.exponent;
        if (first >= 15 || first < -15) {
            text += digits[0];
            if (digits.size() > 1) {
                text += '.';
                text.append(digits.substr(1));
            }
            text += first < 0 ? "e-" : "e+";
            text += std::to_string(first < 0 ? -first : first);
        } else if (first < 0) {
            text += "0.";
            text.append(size_t(-first - 1), '0');
            text.append(digits);
        } else if (d.exponent >= 0) {
            text.append(digits);
            text.append(size_t(d.exponent), '0');
        } else {
            text.append(digits.substr(0, size_t(first + 1)));
            text += '.';
            text.append(digits.substr(size_t(first + 1)));
        }
    }
    return text;
}

std::vector<Decimal> firstFloor() {
    return parseFloor(firstText(), kVariables, kFactors);
}

std::vector<Decimal> secondFloor() {
    return parseFloor(secondText(), kFactors, 1);
}

void LibraryTextConstructor(benchmark::State& state) {
    Library library;
    for (auto _ : state) {
        PluginObject* matrix = library.host.MatrixFromText(kVariables, kFactors, firstText());
        benchmark::DoNotOptimize(matrix);
        library.host.Release(matrix);
    }
}
BENCHMARK(LibraryTextConstructor);

void FloorParse(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(firstFloor());
}
BENCHMARK(FloorParse);

void LibraryMultiply(benchmark::State& state) {
    Library library;
    PluginObject* a = library.host.MatrixFromText(kVariables, kFactors, firstText());
    PluginObject* b = library.host.MatrixFromText(kFactors, 1, secondText());
    for (auto _ : state) {
        PluginObject* product = library.multiply(a, b);
        benchmark::DoNotOptimize(product);
        library.host.Release(product);
    }
    library.host.Release(a);
    library.host.Release(b);
}
BENCHMARK(LibraryMultiply);

void FloorMultiply(benchmark::State& state) {
    const std::vector<Decimal> a = firstFloor();
    const std::vector<Decimal> b = secondFloor();
    for (auto _ : state)
        benchmark::DoNotOptimize(multiplyFloor(a, b));
}
BENCHMARK(FloorMultiply);

void LibraryStr(benchmark::State& state) {
    Library library;
    PluginObject* a = library.host.MatrixFromText(kVariables, kFactors, firstText());
    PluginObject* b = library.host.MatrixFromText(kFactors, 1, secondText());
    PluginObject* product = library.multiply(a, b);
    for (auto _ : state)
        benchmark::DoNotOptimize(library.host.Str(product));
    library.host.Release(product);
    library.host.Release(a);
    library.host.Release(b);
}
BENCHMARK(LibraryStr);

void FloorFormat(benchmark::State& state) {
    const std::vector<Decimal> product = multiplyFloor(firstFloor(), secondFloor());
    Library library;
    PluginObject* a = library.host.MatrixFromText(kVariables, kFactors, firstText());
    PluginObject* b = library.host.MatrixFromText(kFactors, 1, secondText());
    PluginObject* libraryProduct = library.multiply(a, b);
    if (formatFloor(product) != library.host.Str(libraryProduct))
        state.SkipWithError("the floor does not write the texts that Str writes");
    library.host.Release(libraryProduct);
    library.host.Release(a);
    library.host.Release(b);
    for (auto _ : state)
        benchmark::DoNotOptimize(formatFloor(product));
}
BENCHMARK(FloorFormat);

// The whole Calculate path: both matrices from text, the product, its text.
void LibraryCalculate(benchmark::State& state) {
    Library library;
    for (auto _ : state) {
        PluginObject* a = library.host.MatrixFromText(kVariables, kFactors, firstText());
        PluginObject* b = library.host.MatrixFromText(kFactors, 1, secondText());
        PluginObject* product = library.multiply(a, b);
        benchmark::DoNotOptimize(library.host.Str(product));
        library.host.Release(product);
        library.host.Release(a);
        library.host.Release(b);
    }
}
BENCHMARK(LibraryCalculate);

void FloorCalculate(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(formatFloor(multiplyFloor(firstFloor(), secondFloor())));
}
BENCHMARK(FloorCalculate);

} // namespace

BENCHMARK_MAIN();
