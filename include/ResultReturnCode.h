// Result record of every platform and DAO operation.
#pragma once

#include <string>

#include "VtrHostNames.h"

namespace VantorSpace {

const int RUN_SUCCESS = 0;  ///< the operation succeeded
const int RUN_FAIL = 1;     ///< the operation failed; rMsg says why

/// Commit type that saves and deletions take by default: apply at once.
const int COMMIT_T_IMMEDIATELY = 1;

/// Outcome of an operation. Any rCode other than 0 means failure (some
/// operations add up the codes of their failed steps); rMsg carries the
/// reason, or a warning when rCode is 0.
struct ResultMsg {
    int rCode;         ///< RUN_SUCCESS, RUN_FAIL or a sum of failure codes
    std::string rMsg;  ///< message text, empty on plain success

    ResultMsg() : rCode(RUN_SUCCESS), rMsg("") {}
};

/// A failed result (RUN_FAIL) with its message.
inline ResultMsg failResult(const std::string& msg)
{
    ResultMsg rm;
    rm.rCode = RUN_FAIL;
    rm.rMsg = msg;
    return rm;
}

}  // namespace VantorSpace
