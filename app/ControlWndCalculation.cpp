// The calculation: the count fields' key filter, Clear and Calculate.
#include "app/ControlWnd.h"

#include "framework/Runtime.h"
#include "matrix/Matrix.h"

#include <cmath>

namespace {

// Digits and control characters pass; anything else sounds the alert and is
// refused.
bool FilterCountKey(const String& key) {
    const int64_t code = Asc(key);
    // A key counts as a digit when TextCompare places it between "0" and "9". A code below 32, or
    // 127, lets control keys such as backspace (8) through.
    const bool digit = TextCompare(key, "0") >= 0 && TextCompare(key, "9") <= 0;
    if (digit || code < 32 || code == 127) {
        return false;
    }
    Beep();
    return true;
}

// Val, truncated toward zero; what is not a number, or lies beyond a 64-bit
// integer, counts as below every range.
int64_t CountOf(const String& text) {
    const double value = std::trunc(Val(text));
    // The negated range test also catches NaN, because any comparison with NaN is false. INT64_MIN
    // then fails every lower bound; for example text "1e30" is refused as being below 4.
    if (!(value >= -9.2e18 && value <= 9.2e18)) {
        return INT64_MIN;
    }
    return static_cast<int64_t>(value);
}

} // namespace

bool ControlWnd::Nvariables_KeyDown(TextField&, const String& key) {
    return FilterCountKey(key);
}

bool ControlWnd::Nfactors_KeyDown(TextField&, const String& key) {
    return FilterCountKey(key);
}

// Empties both counts and all three matrix areas and puts the focus on the variable count. It also
// hides the result area and its heading, as they were before the first Calculate.
void ControlWnd::ClearBtn_Action(PushButton&) {
    Nvariables()->SetText("");
    Nfactors()->SetText("");
    Nvariables()->SetFocus();
    PmatrixFld()->SetText("");
    FmatrixFld()->SetText("");
    SmatrixFld()->SetText("");
    SmatrixFld()->SetVisible(false);
    QLtext()->SetVisible(false);
}

void ControlWnd::CalculateBtn_Action(PushButton&) {
    // Both counts are checked before any matrix is built; for example "3" gives 3 and stops here
    // with the variables message.
    const int64_t variables = CountOf(Nvariables()->Text());
    if (variables < 4 || variables > 99) {
        MsgBox("Variables must range from 4-99");
        return;
    }
    const int64_t factors = CountOf(Nfactors()->Text());
    if (factors < 2 || factors > 10) {
        MsgBox("Factors must range from 2-10");
        return;
    }
    // Both matrices are built from their texts before the empty-text checks below, so an empty
    // field still reaches Matrix's Constructor first.
    std::shared_ptr<Matrix> firstOrder = Matrix::New();
    firstOrder->Constructor(variables, factors, PmatrixFld()->Text());
    std::shared_ptr<Matrix> secondOrder = Matrix::New();
    secondOrder->Constructor(factors, 1, FmatrixFld()->Text());
    if (Len(PmatrixFld()->Text()) == 0) {
        MsgBox("No data in First-Order Pattern matrix field");
        return;
    }
    if (Len(FmatrixFld()->Text()) == 0) {
        MsgBox("No data in Second-Order Pattern matrix field");
        return;
    }
    // The result area and its heading are shown before the multiply, so they stay visible even
    // when the product is missing and the exception follows.
    SmatrixFld()->SetVisible(true);
    QLtext()->SetVisible(true);
    std::shared_ptr<Matrix> product = firstOrder->Operator_Multiply(secondOrder);
    if (!product) {
        throw NilObjectException("the matrix library gave no product");
    }
    SmatrixFld()->SetText(product->Str());
    SmatrixFld()->SetText(SmatrixFld()->Text() + Chr(13));
}
