// Rows of a model's tables: an instance database file with user rows and a
// blob, and the base data of a data-dictionary table.
#pragma once

#include <string>

namespace host {

/// Makes a current project with an entity model holding table Person (Name,
/// Age, Photo as a blob of doubles) and creates an instance file of it in
/// "instances" under `workFolder` (a native path); reads its identity back,
/// opens it as the work database, writes, updates and reads rows as row
/// text, writes and reads a blob and shows that rows written back keep it;
/// then imports, exports and re-imports the base data of table Sex of a
/// data-dictionary model. Prints each step; returns 0, or 1 after reporting
/// the step that failed.
int runRowData(const std::string& workFolder);

}  // namespace host
