// Common library: the project as a host opens it, a project file on disk.
#pragma once

#include <string>

#include "ResultReturnCode.h"
#include "VtrHostNames.h"

namespace VantorSpace {

/// A project of the platform seen from the host: the project file, a
/// platform database that holds the catalog, in a folder on disk. It is no
/// row of any table and is never stored; the host fills the members and
/// opens it, and the metadata of the project is then read through the
/// current configuration database.
class ProjectDAO {
public:
    ProjectDAO() {}

    /// The project file's path: _folderPath, a "\" unless it already ends
    /// in "\" or "/", then _projectFileName.
    std::string projectFilePath() const;

    /// Makes the project file the current configuration database. When
    /// _projectFileName is empty, or the file is missing or holds no catalog,
    /// it fails and the current databases stay as they were.
    ResultMsg open();

    std::string _folderPath;       ///< folder of the project file (Windows path)
    std::string _name;             ///< the project's name, for display only
    std::string _projectFileName;  ///< file name of the project file
};

}  // namespace VantorSpace
