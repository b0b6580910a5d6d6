#include "M_ObjectDAO.h"

#include <string>

#include "DataManager.h"
#include "InstanceDataModel.h"
#include "M_ProjectDAO.h"
#include "M_ProjectMapper.h"
#include "StringHelper.h"
#include "VantorNew.h"

namespace VantorSpace {

namespace {

const char* const kStoreError = "ERROR:M_ObjectDAO::save()出错。";

/// Writes `stamp` as the update time of the project row with key
/// `projectID` and nothing else of the row, so that whatever another host
/// wrote to it since it was read stays. A failure reads like a failed store
/// of the project.
ResultMsg stampUpdateTime(int projectID, const std::string& stamp)
{
    ITableData row;
    row._tableInnerName = M_ProjectMapper()._entityInnerName;
    row._cloInnerName[0] = "UpdateTime";
    row._colType[0] = COL_TYPE_STRING;
    row._colValue[0] = stamp;
    row._colNum = 1;
    ResultMsg stamped = VantorNew::getCurrVtrConfigIDM()->updateRowById(row, projectID);
    if (stamped.rCode != RUN_SUCCESS) {
        stamped.rMsg = kStoreError + stamped.rMsg;
    }
    return stamped;
}

}  // namespace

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
        result.rMsg = kStoreError + result.rMsg;
        return result;
    }

    // A project is itself what gets stamped; storing one stamps nothing.
    if (_daoKind == DAO_KIND_PROJECT) {
        return result;
    }

    const std::string stamp = StringHelper::currTimeStr(0);
    const int projectID = M_ProjectDAO::getCurrProjectID();
    // Read only to learn that the project is there: the stamp writes its
    // update time alone, whatever the row holds by then.
    M_ProjectDAO* project = nullptr;
    M_ProjectDAO::FindByID(projectID, project);
    if (project == nullptr) {
        result.rMsg = "数据已保存。WARNING：但找不到当前项目，无法更新更新时间。projectID = " +
                      StringHelper::int2String(projectID);
        return result;
    }

    const ResultMsg stamped = stampUpdateTime(project->_ID, stamp);
    delete project;
    if (stamped.rCode != RUN_SUCCESS) {
        result.rMsg = "数据已保存。WARNING:但更新项目更新时间出错。" + stamped.rMsg;
    }
    return result;
}

}  // namespace VantorSpace
