// Common tools: static text helpers of the system — number and text
// conversions, time stamps and GUID text.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "VtrExport.h"

namespace VantorSpace {

/// Static helpers only; the class holds no data and no member keeps state
/// between calls. Number conversions always use the classic "C" notation
/// (point as decimal mark, no grouping), whatever the process-wide locale.
class ZUM StringHelper {
public:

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

    /// The local date `days` days from now (negative: back) as "%Y%m%d",
    /// counted from today as currTimeStr(3) gives it.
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

    /// `text` (up to its first zero byte) from the ANSI code page (GBK) to
    /// UTF-8. Bytes the code page cannot read become "?".
    static std::string GBKToUTF8(const std::string& text);
    /// The zero-terminated ANSI text in `buffer` replaced by its UTF-8 form
    /// and a zero. `capacity` is the buffer's size in bytes; when the result
    /// and its zero do not fit (or no zero lies within it) the buffer is
    /// left unchanged. The pointer itself is never changed.
    static void GBKToUTF8(char*& buffer, size_t capacity);
    /// `text` (up to its first zero byte) from UTF-8 to the ANSI code page;
    /// a character the code page cannot hold becomes "?".
    static std::string UTF8ToGBK(const std::string& text);
    /// As the buffer form of GBKToUTF8, from UTF-8 to the ANSI code page.
    static void UTF8ToGBK(char*& buffer, size_t capacity);

    /// Two upper-case hexadecimal digits per byte, no separators; the text
    /// is also written as a line to standard output.
    static std::string StringToHex(const std::string& text);
    /// One byte per two characters read as hexadecimal by strtol (a last
    /// odd character is one piece); an unreadable piece gives a zero byte.
    static std::string HexToStr(const std::string& text);

    static void TrimLeftSpace(std::string& text);   ///< drops leading ' ' only
    static void TrimRightSpace(std::string& text);  ///< drops trailing ' ' only
    static void TrimSpace(std::string& text);       ///< both ends

    static int firstCharIndex(std::string text, char c);  ///< -1 when absent
    static int lastCharIndex(std::string text, char c);   ///< -1 when absent
    /// Whether `part` occurs in `text`; an empty part always does.
    static bool isSubStr(std::string text, std::string part);
    static bool stringStartWith(std::string text, std::string start);  ///< bytes, exact
    static bool stringEndWith(std::string text, std::string end);      ///< bytes, exact

    /// Copies with the ASCII letters mapped; every other byte, and both
    /// bytes of a double-byte GBK character (lead byte 0x81 to 0xFE), stay.
    static std::string strToLower(std::string text);
    static std::string strToUpper(std::string text);
    /// Only the first byte mapped, when it is an ASCII letter.
    static std::string strFirstLower(std::string text);
    static std::string strFirstUpper(std::string text);

    /// The maximal runs of `text` (up to its first zero byte) that hold no
    /// character of the set `separators`, in order; never an empty piece.
    /// An empty separator set gives the whole text as one piece.
    static std::vector<std::string> splitString(std::string text, const char* separators);

    /// Kind of the path on disk, with one line on standard output: 0 folder
    /// ("it's a directory"), 1 file ("it's a file"), -1 neither ("not file
    /// not directory"), -2 missing ("error, doesn't exist").
    static int pathType(std::string path);
};

}  // namespace VantorSpace
