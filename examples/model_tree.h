// The tree of an entity model, built, versioned and taken apart step by step.
#pragma once

namespace host {

/// Makes a project with an entity model, folders, tables, columns, a find-by
/// interface, a relation and scene information; shows that a second version
/// of the model waits until the first is locked; removes a table from the
/// model and explains the deletion records; deletes the project with its
/// tree and shows by counting rows that nothing of it is left. Prints each
/// step; returns 0, or 1 after reporting the step that failed.
int runModelTree();

}  // namespace host
