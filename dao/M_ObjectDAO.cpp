#include "M_ObjectDAO.h"

#include <string>

#include "M_ProjectDAO.h"
#include "StringHelper.h"
#include "VantorNew.h"

namespace VantorSpace {

M_ObjectDAO::M_ObjectDAO() : DAO()
{
    _daoKind = DAO_KIND_OBJECT;
}

M_ObjectDAO::~M_ObjectDAO() {}

InstanceDataManager* M_ObjectDAO::getIDM()
{
    return VantorNew::getCurrVtrConfigIDM();
}

ResultMsg M_ObjectDAO::save(int commitType)
{
    ResultMsg result = DAO::save(commitType);
    if (result.rCode != RUN_SUCCESS) {
        result.rMsg = "ERROR:M_ObjectDAO::save()出错。" + result.rMsg;
        return result;
    }

    // A project is itself what gets stamped; storing one stamps nothing.
    if (_daoKind == DAO_KIND_PROJECT) {
        return result;
    }

    const std::string stamp = StringHelper::currTimeStr(0);
    const int projectID = M_ProjectDAO::getCurrProjectID();
    M_ProjectDAO* project = nullptr;
    M_ProjectDAO::FindByID(projectID, project);
    if (project == nullptr) {
        result.rMsg = "数据已保存。WARNING：但找不到当前项目，无法更新更新时间。projectID = " +
                      StringHelper::int2String(projectID);
        return result;
    }

    // Through the project's own save, so the project keeps its rules.
    project->_updateTime = stamp;
    const ResultMsg stamped = project->save(commitType);
    delete project;
    if (stamped.rCode != RUN_SUCCESS) {
        result.rMsg = "数据已保存。WARNING:但更新项目更新时间出错。" + stamped.rMsg;
    }
    return result;
}

}  // namespace VantorSpace
