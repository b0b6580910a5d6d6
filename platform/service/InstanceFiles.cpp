// Instance databases: a new file made for one entity model version, holding
// the catalog, the version's identity and the physical tables of the version.

#include "Catalog.h"
#include "DataManager.h"
#include "ServiceUtil.h"
#include "SqlText.h"
#include "VtrConnection.h"
#include "VtrWinApi.h"

namespace VantorSpace {


namespace {

struct PhysicalTable {
    MTable table;
    std::list<MNormalColumn> columns;
};

/// The physical tables of the model version named by the identity record,
/// read from the database that `source` works on. A version that is not
/// found there has no tables.
ResultMsg readVersionTables(VtrConnection& source, const IEntityModel& model,
                            std::vector<PhysicalTable>& out)
{
    Stmt m(source,
           "SELECT m.\"id\" FROM \"T_M_EntityModel\" m JOIN \"T_M_Project\" p "
           "ON p.\"id\" = m.\"RProjectID\" WHERE p.\"UID\" = ? AND m.\"Name\" = ? "
           "AND m.\"Version\" = ? ORDER BY m.\"id\" LIMIT 1");
    m.bindText(1, model.projectUID);
    m.bindText(2, model.name);
    m.bindInt(3, model.version);
    if (!m.step()) {
        return m.failed() ? failResult("ERROR: " + m.error()) : ResultMsg();
    }
    long long modelID = m.integer(0);

    Stmt t(source,
           "SELECT t.\"id\", t.\"Name\", t.\"InnerName\" FROM \"T_M_EntityTable\" t "
           "JOIN \"T_M_R_ModelTable\" r ON r.\"T_M_EntityTableID\" = t.\"id\" "
           "WHERE r.\"T_M_EntityModelID\" = ? AND t.\"AddVersion\" <= ? AND ? < t.\"DelVersion\" "
           "ORDER BY t.\"id\"");
    t.bindInt(1, modelID);
    t.bindInt(2, model.version);
    t.bindInt(3, model.version);
    std::vector<std::pair<long long, PhysicalTable>> tables;
    while (t.step()) {
        PhysicalTable pt;
        pt.table.name = t.text(1);
        pt.table.innerName = t.text(2);
        if (!pt.table.innerName.empty() && !catalog::isReservedTableName(pt.table.innerName)) {
            tables.push_back({t.integer(0), pt});
        }
    }
    if (t.failed()) {
        return failResult("ERROR: " + t.error());
    }
    for (auto& entry : tables) {
        Stmt c(source,
               "SELECT \"Name\", \"InnerName\", \"DataType\", \"DefaultValue\" "
               "FROM \"T_M_NormalColumn\" WHERE \"T_M_EntityTableID\" = ? "
               "AND \"AddVersion\" <= ? AND ? < \"DelVersion\" ORDER BY \"id\"");
        c.bindInt(1, entry.first);
        c.bindInt(2, model.version);
        c.bindInt(3, model.version);
        while (c.step()) {
            MNormalColumn col;
            col.name = c.text(0);
            col.innerName = c.text(1);
            col.dataType = static_cast<int>(c.integer(2));
            col.defaultValue = c.text(3);
            if (!col.innerName.empty() && col.innerName != "id") {
                entry.second.columns.push_back(col);
            }
        }
        if (c.failed()) {
            return failResult("ERROR: " + c.error());
        }
        out.push_back(entry.second);
    }
    return ResultMsg();
}

ResultMsg writeIdentity(VtrConnection& conn, const IEntityModel& m)
{
    Stmt st(conn, std::string("INSERT INTO ") + sqltext::quoteIdent(catalog::kIdentityTable) +
                      " (\"Name\", \"Version\", \"Type\", \"Description\", \"Reserved5\", "
                      "\"Reserved6\", \"Reserved7\", \"FilePath\", \"Reserved9\", \"ProjectUID\", "
                      "\"InstanceKind\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    st.bindText(1, m.name);
    st.bindInt(2, m.version);
    st.bindText(3, m.type);
    st.bindText(4, m.description);
    st.bindInt(5, m.reserved5);
    st.bindInt(6, m.reserved6);
    st.bindInt(7, m.reserved7);
    st.bindText(8, m.filePath);
    st.bindText(9, m.reserved9);
    st.bindText(10, m.projectUID);
    st.bindText(11, m.instanceKind);
    st.step();
    return st.failed() || !st.ok() ? failResult("ERROR: " + st.error()) : ResultMsg();
}

}  // namespace

ResultMsg InstanceDataManager::createEntityModelInstance_Create(IEntityModel model,
                                                                VtrSession*& session, int flag)
{
    (void)flag;
    session = nullptr;
    if (!_conn) {
        return svc::notOpen();
    }
    std::vector<PhysicalTable> tables;
    ResultMsg rm = readVersionTables(*_conn, model, tables);
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }

    // The identity and the tables go into the new file with the catalog, so
    // that it appears complete or not at all.
    std::string fillProblem;
    rm = createCatalogDatabase(vtrwin::nativePath(model.filePath), [&](VtrConnection& conn) {
        ResultMsg filled = writeIdentity(conn, model);
        for (const PhysicalTable& pt : tables) {
            if (filled.rCode != RUN_SUCCESS) {
                break;
            }
            filled = createPhysicalTable(conn, pt.table, pt.columns);
        }
        fillProblem = filled.rCode == RUN_SUCCESS ? "" : filled.rMsg;
        return filled;
    });
    if (!fillProblem.empty()) {
        return failResult("ERROR: 建立实例数据库失败：" + model.filePath + "：" + fillProblem);
    }
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    return VtrService::instance()->createSession(model.filePath, session);
}

ResultMsg InstanceDataManager::getEntityModelInstanceInfo(IEntityModel& model)
{
    if (!_conn) {
        return svc::notOpen();
    }
    if (_conn->tableName(catalog::kIdentityTable).empty()) {
        return failResult("ERROR: 数据库中没有实例信息。");
    }
    Stmt st(*_conn, std::string("SELECT \"Name\", \"Version\", \"Type\", \"Description\", "
                                "\"Reserved5\", \"Reserved6\", \"Reserved7\", \"FilePath\", "
                                "\"Reserved9\", \"ProjectUID\", \"InstanceKind\" FROM ") +
                        sqltext::quoteIdent(catalog::kIdentityTable) + " ORDER BY \"id\" LIMIT 1");
    if (!st.step()) {
        return failResult(st.failed() ? "ERROR: " + st.error() : "ERROR: 数据库中没有实例信息。");
    }
    model.name = st.text(0);
    model.version = static_cast<int>(st.integer(1));
    model.type = st.text(2);
    model.description = st.text(3);
    model.reserved5 = static_cast<int>(st.integer(4));
    model.reserved6 = static_cast<int>(st.integer(5));
    model.reserved7 = static_cast<int>(st.integer(6));
    model.filePath = st.text(7);
    model.reserved9 = st.text(8);
    model.projectUID = st.text(9);
    model.instanceKind = st.text(10);
    return ResultMsg();
}

}  // namespace VantorSpace
