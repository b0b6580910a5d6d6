// createGUID when the system gives no GUID. This executable supplies its own
// CoCreateGuid, which takes the place of the platform layer's in the whole
// process.

#include <gtest/gtest.h>

#include <string>

#include "StringHelper.h"
#include "VtrWinApi.h"

namespace {
int refusals = 0;  ///< calls of the CoCreateGuid below
}

HRESULT CoCreateGuid(GUID*)
{
    ++refusals;
    return E_FAIL;
}

namespace {

TEST(GuidFailure, GivesErrorAndWritesOnlyToStandardError)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const std::string guid = VantorSpace::StringHelper::createGUID();
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();

    ASSERT_EQ(refusals, 1) << "the library did not call this executable's CoCreateGuid";
    EXPECT_EQ(guid, "error");
    EXPECT_EQ(err, "create guid error\n");
    EXPECT_EQ(out, "");
}

}  // namespace
