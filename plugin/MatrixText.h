// The matrix as text, both ways.
#pragma once

#include "plugin/Matrix.h"

#include <cstdint>
#include <string>
#include <string_view>

// Reads a rows x columns matrix: one line per row (ended by CR, LF, CRLF, VT,
// FF or a Unicode line or paragraph separator), values separated by blanks
// (spaces, tabs, no-break spaces; zero-width spaces and byte order marks only
// next to one of those or at either end of a line), blank lines and blanks at
// either end ignored. The empty text gives zeros. Anything else must have
// exactly the expected shape: nothing is dropped or padded. Each failure names
// the matrix by its size and the place in the text.
MatrixData ReadMatrix(int64_t rows, int64_t columns, std::string_view text);

// The values of a row separated by a tab, rows by a CR, no line end after the
// last row: the form the result field shows and researchers paste on.
std::string WriteRows(const MatrixData& matrix);

// The matrix as a list of row lists, "[[0.7055, 1], [0.7565, 0]]", a form that
// scripting languages read back.
std::string WriteList(const MatrixData& matrix);
