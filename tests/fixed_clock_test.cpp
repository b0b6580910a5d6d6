// The time stamps built from the millisecond clock, on a clock held still.
// This executable supplies its own GetLocalTime, which takes the place of
// the platform layer's in the whole process.

#include <gtest/gtest.h>

#include <string>

#include "StringHelper.h"
#include "VtrWinApi.h"

namespace {
SYSTEMTIME fixedTime{};  ///< what GetLocalTime below hands out
}

void GetLocalTime(SYSTEMTIME* time) { *time = fixedTime; }

namespace {

TEST(FixedClock, MinuteSecondMillisecondWithoutLeadingZeros)
{
    struct Case {
        WORD minute, second, millisecond;
        const char* form6;
        const char* form7End;  // what form 7 has after form 0
    } cases[] = {
        {0, 0, 0, "000", ".0"},
        {59, 59, 999, "5959999", ".999"},
        {1, 23, 5, "1235", ".5"},
        {12, 3, 50, "12350", ".50"},
        {7, 8, 100, "78100", ".100"},
    };
    for (const Case& c : cases) {
        fixedTime.wMinute = c.minute;
        fixedTime.wSecond = c.second;
        fixedTime.wMilliseconds = c.millisecond;
        const std::string row = std::to_string(c.minute) + ":" + std::to_string(c.second) +
                                "." + std::to_string(c.millisecond);
        EXPECT_EQ(VantorSpace::StringHelper::currTimeStr(6), c.form6) << row;
        const std::string f7 = VantorSpace::StringHelper::currTimeStr(7);
        ASSERT_GE(f7.size(), 19u) << row;
        EXPECT_EQ(f7.substr(19), c.form7End) << row;
    }
}

}  // namespace
