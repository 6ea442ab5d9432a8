// The failure kinds of the matrix library. Only the library raises them.
#pragma once

#include "framework/Exceptions.h"

QUILLET_EXCEPTION(DivideByZeroException, RuntimeException);
QUILLET_EXCEPTION(NegativeNumberException, RuntimeException);
QUILLET_EXCEPTION(NegativeOrZeroException, RuntimeException);
QUILLET_EXCEPTION(BadEntryNumberException, RuntimeException);
QUILLET_EXCEPTION(OverflowOrUnderflowException, RuntimeException);
QUILLET_EXCEPTION(BadArgumentException, RuntimeException);
QUILLET_EXCEPTION(RowColumnMismatch, RuntimeException);
