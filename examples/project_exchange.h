// Projects carried between configuration databases in a project file.
#pragma once

#include <string>

namespace host {

/// Exports project `projectName` of the current configuration database into
/// "exchange/<name>.vpf" under `workFolder` (a native path), after storing
/// the two models every project file is made from (project "Platform" with
/// "M_TLX" and "M_ProjectManage"); lists the projects of the file; imports
/// the project into a second, fresh configuration database and prints its
/// tree there; then imports it again into the first one, where its name is
/// taken, and prints the renamed copy. The first configuration database is
/// current again at the end. Prints each step; returns 0, or 1 after
/// reporting the step that failed.
int runProjectExchange(const std::string& workFolder, const std::string& projectName);

}  // namespace host
