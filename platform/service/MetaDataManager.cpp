#include "DataManager.h"
#include "ServiceUtil.h"
#include "VtrConnection.h"

namespace VantorSpace {


MetaDataManager::MetaDataManager(std::shared_ptr<VtrConnection> conn)
    : dataManager(std::move(conn))
{
}

MetaDataManager::~MetaDataManager() = default;

namespace {

ResultMsg setLock(VtrConnection& conn, int modelID, int locked)
{
    Stmt st(conn, "UPDATE \"T_M_EntityModel\" SET \"IsVersionLocked\" = ? WHERE \"id\" = ?");
    st.bindInt(1, locked);
    st.bindInt(2, modelID);
    st.step();
    if (!st.ok() || st.failed()) {
        return failResult("ERROR: " + st.error());
    }
    if (conn.changes() == 0) {
        return failResult("ERROR: 数据模型不存在：id = " + std::to_string(modelID));
    }
    return ResultMsg();
}

/// Ends the version window of a table or column row at the model's version:
/// the row stays in the versions before it. A row whose window does not
/// hold the version is left as it is.
ResultMsg closeWindow(VtrConnection& conn, const char* table, int rowID, int modelID)
{
    Stmt m(conn, "SELECT \"Version\" FROM \"T_M_EntityModel\" WHERE \"id\" = ?");
    m.bindInt(1, modelID);
    if (!m.step()) {
        return failResult(m.failed() ? "ERROR: " + m.error()
                               : "ERROR: 数据模型不存在：id = " + std::to_string(modelID));
    }
    long long version = m.integer(0);
    std::string t = std::string("\"") + table + "\"";
    Stmt exists(conn, "SELECT 1 FROM " + t + " WHERE \"id\" = ?");
    exists.bindInt(1, rowID);
    if (!exists.step()) {
        return failResult(exists.failed() ? "ERROR: " + exists.error()
                                    : std::string("ERROR: ") + table + " 中没有 id 为 " +
                                          std::to_string(rowID) + " 的记录。");
    }
    Stmt st(conn, "UPDATE " + t + " SET \"DelVersion\" = ? WHERE \"id\" = ? "
                  "AND \"AddVersion\" <= ? AND ? < \"DelVersion\"");
    st.bindInt(1, version);
    st.bindInt(2, rowID);
    st.bindInt(3, version);
    st.bindInt(4, version);
    st.step();
    if (!st.ok() || st.failed()) {
        return failResult("ERROR: " + st.error());
    }
    return ResultMsg();
}

}  // namespace

ResultMsg MetaDataManager::lockEntityModelVersion(int modelID)
{
    return _conn ? setLock(*_conn, modelID, 1) : svc::notOpen();
}

ResultMsg MetaDataManager::unlockEntityModelVersion(int modelID)
{
    return _conn ? setLock(*_conn, modelID, 0) : svc::notOpen();
}

ResultMsg MetaDataManager::delMTableByIdFromEntityModel(int tableID, int modelID)
{
    return _conn ? closeWindow(*_conn, "T_M_EntityTable", tableID, modelID) : svc::notOpen();
}

ResultMsg MetaDataManager::delMNormalColumnById(int columnID, int modelID)
{
    return _conn ? closeWindow(*_conn, "T_M_NormalColumn", columnID, modelID) : svc::notOpen();
}

}  // namespace VantorSpace
