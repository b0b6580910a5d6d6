// Common tools: static text helpers of the system — number and text
// conversions, time stamps and GUID text.
#pragma once

#include <string>

#include "VtrExport.h"

namespace VantorSpace {

/// Static helpers only; the class holds no data and no member keeps state
/// between calls. Number conversions always use the classic "C" notation
/// (point as decimal mark, no grouping), whatever the process-wide locale.
class ZUM StringHelper {
public:
    StringHelper() = delete;

    // --- GUIDs and time stamps -------------------------------------------

    /// Text of a new GUID, "XXXXXXXX-XXXX-xxxx-XXXX-XXXXXXXXXXXX" (the third
    /// group in lower case), also written as the line "guid: <text>" to
    /// standard output. When no GUID can be had: "error", with the line
    /// "create guid error" on standard error.
    static std::string createGUID();

    /// The current local time as text in one of eight forms:
    /// 0 (and every form outside 1 to 7) "2024-10-29 14:03:07",
    /// 1 "20241029140307", 2 "2024-10-29-14-03-07", 3 "20241029",
    /// 4 "241029140307", 5 "1029140307", 6 minute, second and millisecond
    /// run together without leading zeros ("3745"), 7 form 0, "." and the
    /// millisecond without leading zeros ("2024-10-29 14:03:07.45").
    static std::string currTimeStr(int form);

    /// The local date `days` days from now (negative: back) as "%Y%m%d".
    static std::string dateTo(int days);

    // --- numbers as text and back ----------------------------------------

    /// General notation with 15 significant digits, as "%.15g".
    static std::string doubleTostring(double value);
    static std::string int2String(int value);  ///< decimal text
    /// Decimal text; `long` is 32-bit on the target systems, so a value
    /// beyond the range of int is written as the nearest limit of that range.
    static std::string long2String(long value);
    /// As atoi: leading white space, a sign, digits up to the first other
    /// character; no digits give 0, a value beyond int gives the nearest limit.
    static int string2int(std::string text);
    /// As string2int, over the 32-bit range of the target systems' `long`.
    static long string2long(std::string text);
    /// As atof in the "C" locale; no number gives 0.0.
    static double stringTodouble(std::string text);

    // --- text ------------------------------------------------------------

    /// Replaces every occurrence of `search` (not empty) in `text` by
    /// `replacement`, left to right; inserted text is never searched again.
    /// An empty `search` leaves the text as it is.
    static void string_replace(std::string& text, const std::string& search,
                               const std::string& replacement);

    // --- trimming, searching, case, splitting, hex and code pages --------
    // (further members of this class go here)
};

}  // namespace VantorSpace
