// Row text: the one-line form in which the values of one row travel between
// the host and the system (user-table rows, dictionary base data, copies and
// project files). The values, in the order of a column list that travels
// with them, are joined by "@#@"; an empty value is written as nothing.
#pragma once

#include <string>
#include <vector>

#include "InstanceDataModel.h"
#include "ResultReturnCode.h"

namespace VantorSpace {

/// The separator between two values of a row text.
inline const char* const ROW_TEXT_SEPARATOR = "@#@";
/// The empty-value token: a value that equals it reads as the empty value.
inline const char* const ROW_TEXT_EMPTY_TOKEN = "!#@$!^%&^@%$";

/// The row text of `values`. It reads back as it was when rowTextMisfit
/// finds no value it cannot carry.
std::string writeRowText(const std::vector<std::string>& values);

/// The position of the first value of `values` that its row text cannot
/// carry, -1 when it carries all of them. It cannot carry a value that
/// holds the separator or equals the empty-value token, a value other than
/// the last that ends with "@#" (the separator after it would be found one
/// place early; a GBK character whose trail byte is "@" followed by "#"
/// counts), nor a row of one empty value (an empty text has no values).
int rowTextMisfit(const std::vector<std::string>& values);

/// The values of a row text: every piece between two separators (found from
/// the left), empty or not, so that a text with k separators has k + 1
/// values; a piece equal to the empty-value token is the empty value. Empty
/// values at either end and token pieces are logged ("v_value[i]!!!!").
/// An empty text has no values and fails, as does one of more values than
/// a row holds (ITABLEDATA_MAX_COLS); `values` is then left empty.
ResultMsg readRowText(const std::string& text, std::vector<std::string>& values);

}  // namespace VantorSpace
