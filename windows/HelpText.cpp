/*
 * Assembles the help window's text from the fixed table of line entries above and hands out one
 * shared copy of it. The first call to HelpText runs a lambda that joins the entries, and the
 * result is kept in a function-local static. Later calls return a reference to that same string
 * without rebuilding it. The language makes that first initialization happen once, even if several
 * threads make the first call at the same time. To change the help, edit the table: each entry
 * becomes one displayed line in table order. Adjacent string literals inside one entry are merged
 * by the compiler into a single line.
 */
#include "windows/HelpText.h"

#include <iterator>

namespace {

// One entry per line of the help window. The worked example separates the values of a row by one
// tab, so that a row pasted from here into the calculator reads as that row.
const char* const lines[] = {
    "Quillet",
    "",
    "Factor analyses, whether exploratory (EFA) or confirmatory (CFA), may produce a hierarchical "
    "structure in which the observed variables (A-I) relate to first-order factors (1-3), which in "
    "turn relate to a single second-order factor, as the drawing below shows. The first-order "
    "factors are correlated, and the second-order factor accounts for what they share.",
    "",
    // The drawing is spaced for the proportional face the help area shows, DejaVu Sans (its
    // normal and condensed cuts have the same proportions): each fan ends over its own labels.
    "                     Second",
    "               /          |          \\",
    "        /                 |                 \\",
    "   First-1         First-2         First-3",
    "      / | \\             / | \\             / | \\",
    "  /     |    \\       /    |    \\       /    |    \\",
    " A    B    C    D    E    F    G    H    I",
    "",
    "",
    "Such a structure shows the direct influence of the first-order factors on the observed "
    "variables, and of the second-order factor on the first-order factors. The influence of the "
    "second-order factor on the observed variables is indirect and is not shown, neither in the "
    "drawing nor in the usual output of a factor analysis.",
    "",
    "Interpretation should include how the second-order factor relates to the observed variables, "
    "and working that out takes laborious computation. For example, the pattern coefficient of "
    "factor First-1 on the second-order factor multiplied by the pattern coefficient of variable A "
    "on First-1 is the influence of the second-order factor on variable A. Done by hand for every "
    "variable and summed over every first-order factor, this is slow work that invites mistakes.",
    "",
    "Quillet automates these computations for structures with one factor above the first order, "
    "following the instructions of a textbook cited under References. It multiplies the "
    "first-order pattern matrix by the second-order pattern matrix; the product holds the loading "
    "of every observed variable on the second-order factor.",
    "",
    "",
    "Input",
    "Simply enter the pattern matrix for the first- and second-order factors. Input must be in "
    "text. That is, the numbers are entered in text with a space or tab separating each number and "
    "each line ended by a carriage return. Two matrices of data must be entered:",
    "1.  The pattern matrix from the first-order oblique factor solution. This will be of size "
    "(v, f) where v is the number of variables and f the number of first-order factors.",
    "2.  The pattern matrix from the second-order oblique factor solution. This will be of size "
    "(f, F) where f is the number of first-order factors and F is the number of second-order "
    "factors.",
    "",
    "Instead of typing the two matrices, you can copy them from a statistics program and paste "
    "them into Quillet's fields. It is easy to miss a decimal point or to include a non-printing "
    "character, so be careful and check the pasted data for accuracy before clicking the "
    "'Calculate' button.",
    "",
    "There can be from 4  to 99 variables. The number of first order factors must range from 2 to "
    "10.",
    "",
    "",
    "Operation of Quillet Program",
    "The example below comes from a published confirmatory factor analysis (cited under "
    "References) of 15 observed variables with 5 first-order factors and 1 second-order factor. "
    "To try it, enter 15 variables and 5 factors, copy the two matrices below into their fields "
    "and click 'Calculate'.",
    "",
    "The first-order pattern matrix (P1):",
    ".83\t.00\t.00\t.00\t.00",
    ".89\t.00\t.00\t.00\t.00",
    ".75\t.00\t.00\t.00\t.00",
    ".84\t.00\t.00\t.00\t.00",
    ".74\t.00\t.00\t.00\t.00",
    ".00\t.84\t.00\t.00\t.00",
    ".00\t.00\t.59\t.00\t.00",
    ".00\t.30\t.45\t.00\t.00",
    ".31\t.42\t.00\t.00\t.00",
    ".00\t.00\t.00\t.65\t.00",
    ".00\t.00\t.00\t.74\t.00",
    ".00\t.00\t.79\t.00\t.00",
    ".00\t.00\t.00\t.00\t.81",
    ".00\t.31\t.00\t.00\t.51",
    ".00\t.00\t.00\t.00\t.48",
    "",
    "The second-order pattern matrix (P2):",
    ".85",
    ".79",
    "1.00",
    ".85",
    ".55",
    "",
    "The first-order factor loadings resulting from P1 x P2:",
    "0.7055",
    "0.7565",
    "0.6375",
    "0.714",
    "0.629",
    "0.6636",
    "0.59",
    "0.687",
    "0.5953",
    "0.5525",
    "0.629",
    "0.79",
    "0.4455",
    "0.5254",
    "0.264",
    "",
    "If desired, these first-order loadings can be copied and pasted into another document. ",
    "",
    "Caution",
    "Check the output for consistency and reasonableness. Check also that Quillet read what you "
    "meant it to read: compare the counts and the entered matrices with their source before you "
    "rely on the result. An unexpected sign, or a loading that is unusually large or small, "
    "usually points to a number entered wrongly or in the wrong row or column. Quillet checks the "
    "counts and that neither matrix is empty, but it cannot tell a wrong number from a right one.",
    "",
    "",
    "References",
    "A standard textbook on factor analysis, whose chapter on higher-order factors gives the "
    "procedure that Quillet follows: the first-order pattern matrix multiplied by the "
    "second-order pattern matrix gives the loadings of the observed variables on the "
    "second-order factor.",
    "",
    "A published confirmatory factor analysis of 15 observed variables with five first-order "
    "factors and one second-order factor, from which the example above takes its pattern "
    "matrices; pages given in the original report.",
    "",
    "The matrix library that does the multiplication was written by its author and given to the "
    "public domain, with thanks from the Quillet authors.",
    "",
    "***********************************************************",
    "Copyright © 2026 the Quillet authors. Quillet may be copied and given to others free of "
    "charge for teaching and research, provided that it is passed on whole and unchanged, with "
    "this help text, and is neither sold nor bundled with anything that is sold.",
    "",
    "To cite this program: the Quillet authors (2026). Quillet: second-order factor loadings from "
    "first- and second-order pattern matrices, version 2.0 [computer program]. Please cite the "
    "textbook as well and, where you use its data, the published study.",
    "",
    "Quillet is provided as it is, without warranty of any kind, express or implied, including "
    "fitness for a particular purpose. Use it with professional care and judgement: the user bears "
    "the sole responsibility for any conclusion, report or decision based on its output.",
};

} // namespace

// The returned reference refers to a static, so it stays valid until static destruction at program
// exit. Callers may hold on to it instead of copying the string.
const std::string& HelpText() {
    // The immediately invoked lambda lets the static stay const while still being built by a loop.
    // It runs only on the first call; every later call skips straight to the return.
    static const std::string text = [] {
        // Seeding with the first entry and putting a separator before each later entry gives n-1
        // separators for n entries, so no line end follows the last line, as the header promises.
        // For example, entries "a", "" and "b" join to "a\r\rb", where the empty entry becomes an
        // empty line between two separators.
        std::string joined = lines[0];
        // std::next skips the entry already copied in. std::begin and std::end work on the array
        // because its length is known in this translation unit, so adding or removing entries
        // needs no count to be updated.
        for (auto line = std::next(std::begin(lines)); line != std::end(lines); ++line) {
            // Only a carriage return is inserted, not a carriage return plus line feed. Any code
            // that splits this text into lines must split on that character alone.
            joined += '\r';
            joined += *line;
        }
        // The joining copies each entry unchanged, so the single tabs inside the worked-example
        // rows survive. A row copied from the window therefore keeps its tab-separated values.
        return joined;
    }();
    return text;
}
