/*
 * Joins the values of a row into one text and splits such a text again. Nothing is escaped, so a
 * writer should ask rowTextMisfit first: writeRowText itself reports no problem. Reading collects
 * the pieces locally and hands them over only after the size check.
 */
#include "RowText.h"

#include "LogManager.h"
#include "StringHelper.h"
#include "VantorNew.h"

namespace VantorSpace {

// {"a", "", "b"} becomes "a@#@@#@b".
std::string writeRowText(const std::vector<std::string>& values)
{
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            text += ROW_TEXT_SEPARATOR;
        }
        text += values[i];
    }
    return text;
}

int rowTextMisfit(const std::vector<std::string>& values)
{
    // This row would be written as an empty text, which readRowText refuses.
    if (values.size() == 1 && values.front().empty()) {
        return 0;
    }
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string& value = values[i];
        const bool last = i + 1 == values.size();
        // {"a@#", "b"} gives "a@#@#@b", which would split into "a" and "#@b", so the result is 0.
        // As the last value "a@#" is fine, since no separator follows it.
        if (value.find(ROW_TEXT_SEPARATOR) != std::string::npos || value == ROW_TEXT_EMPTY_TOKEN ||
            (!last && StringHelper::stringEndWith(value, "@#"))) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

ResultMsg readRowText(const std::string& text, std::vector<std::string>& values)
{
    values.clear();
    if (text.empty()) {
        return failResult("ERROR: 行数据文本中没有数据。");
    }
    const std::string separator = ROW_TEXT_SEPARATOR;
    std::vector<std::string> pieces;
    size_t from = 0;
    // In "a@#@@#@b" separators are found at 1 and 4, so the pieces are "a", "" and "b".
    for (size_t at = text.find(separator); at != std::string::npos;
         at = text.find(separator, from)) {
        pieces.push_back(text.substr(from, at - from));
        from = at + separator.size();
    }
    pieces.push_back(text.substr(from));
    if (pieces.size() > static_cast<size_t>(ITABLEDATA_MAX_COLS)) {
        return failResult("ERROR: 行数据文本的值多于一行所能容纳的" +
                          StringHelper::int2String(ITABLEDATA_MAX_COLS) + "个：" +
                          StringHelper::int2String(static_cast<int>(pieces.size())));
    }
    // An empty value at either end counts as the token, which stands for
    // the empty value; both are logged.
    const size_t last = pieces.size() - 1;
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Empty values in the middle stay empty without a log entry, and so does a lone piece.
        const bool emptyAtEnd = last > 0 && (i == 0 || i == last) && pieces[i].empty();
        if (emptyAtEnd || pieces[i] == ROW_TEXT_EMPTY_TOKEN) {
            VantorNew::LOGGER()->appendMsg("v_value[i]!!!!");
            pieces[i].clear();
        }
    }
    values.swap(pieces);
    return ResultMsg();
}

}  // namespace VantorSpace
