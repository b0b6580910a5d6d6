// Copies and versions of an entity model.
#pragma once

#include <string>

namespace host {

/// Copies model `modelName` of project `projectName` into a new model
/// "<modelName>Copy" and prints the copy's tree; then locks the model and
/// upgrades it to its next version, adds a column to one of its tables in
/// that version and prints the tables and columns of both versions. Prints
/// each step; returns 0, or 1 after reporting the step that failed.
int runModelVersions(const std::string& projectName, const std::string& modelName);

}  // namespace host
