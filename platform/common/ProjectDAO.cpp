/*
 * Joins a folder and a file name into a path, checks the catalog of the file there and makes it
 * the current configuration database.
 */
#include "ProjectDAO.h"

#include "VantorNew.h"
#include "VtrSession.h"

namespace VantorSpace {

std::string ProjectDAO::projectFilePath() const
{
    // A separator is added only where the folder lacks one: "D:\data" with "a.db" gives
    // "D:\data\a.db", while an empty folder leaves the bare file name.
    if (_folderPath.empty() || _folderPath.back() == '\\' || _folderPath.back() == '/') {
        return _folderPath + _projectFileName;
    }
    return _folderPath + "\\" + _projectFileName;
}

ResultMsg ProjectDAO::open()
{
    if (_projectFileName.empty()) {
        return failResult("ERROR: ProjectDAO::open() 项目文件名为空。");
    }
    const std::string path = projectFilePath();
    // Checked before the switch, so a refused file leaves the current
    // configuration database usable.
    const ResultMsg checked = VtrService::instance()->checkCatalog(path);
    if (checked.rCode != RUN_SUCCESS) {
        return failResult("ERROR: ProjectDAO::open() 不能打开项目文件 " + path + "：" +
                          checked.rMsg);
    }
    return VantorNew::setCurrVtrConfigDB(path);
}

}  // namespace VantorSpace
