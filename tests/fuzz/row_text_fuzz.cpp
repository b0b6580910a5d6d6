// Row text under arbitrary input. The input is read once as a row text and
// once as the values of a row, one per line:
// - the reader takes any text; a text it accepts has one value per piece
//   between separators, no more than a row holds, and a text without the
//   empty-value token is written back as it was;
// - a row reads back exactly from its row text when rowTextMisfit finds no
//   value it cannot carry, and never reads back exactly when it finds one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "RowText.h"

using namespace VantorSpace;

namespace {

/// Separators in `text`, found from the left without overlap.
size_t separatorCount(const std::string& text)
{
    const std::string separator = ROW_TEXT_SEPARATOR;
    size_t n = 0;
    for (size_t at = text.find(separator); at != std::string::npos;
         at = text.find(separator, at + separator.size())) {
        ++n;
    }
    return n;
}

void readAsText(const std::string& input)
{
    std::vector<std::string> values = {"stale"};
    const ResultMsg rm = readRowText(input, values);
    const size_t expected = separatorCount(input) + 1;
    if (input.empty() || expected > static_cast<size_t>(ITABLEDATA_MAX_COLS)) {
        vtrfuzz::check(rm.rCode != RUN_SUCCESS, "a text of no values or too many is refused",
                       input);
        vtrfuzz::check(values.empty(), "a refused text leaves no values", input);
        return;
    }
    vtrfuzz::check(rm.rCode == RUN_SUCCESS, "a text of 1 to 80 values is read", input);
    vtrfuzz::check(values.size() == expected, "one value per piece between separators", input);
    for (const std::string& value : values) {
        vtrfuzz::check(value.find(ROW_TEXT_SEPARATOR) == std::string::npos,
                       "no value holds a separator", input);
        vtrfuzz::check(value != ROW_TEXT_EMPTY_TOKEN, "the token reads as the empty value", input);
    }
    if (input.find(ROW_TEXT_EMPTY_TOKEN) == std::string::npos) {
        vtrfuzz::check(writeRowText(values) == input, "a text without the token is written back",
                       input);
    }
}

void readAsRow(const std::string& input)
{
    const std::vector<std::string> row = vtrfuzz::pieces(input, '\n');
    const int misfit = rowTextMisfit(row);
    vtrfuzz::check(misfit >= -1 && misfit < static_cast<int>(row.size()),
                   "the misfit is a position of the row or -1", input);
    const std::string text = writeRowText(row);
    std::vector<std::string> back;
    const ResultMsg rm = readRowText(text, back);
    if (row.size() > static_cast<size_t>(ITABLEDATA_MAX_COLS)) {
        return;  // a row that no table holds
    }
    const bool exact = rm.rCode == RUN_SUCCESS && back == row;
    if (misfit == -1) {
        vtrfuzz::check(exact, "a row without misfit reads back exactly", text);
    } else {
        vtrfuzz::check(!exact, "a row with a misfit does not read back exactly", text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input = vtrfuzz::text(data, size);
    readAsText(input);
    readAsRow(input);
    return 0;
}
