// Service library: data managers over one database (rows, blobs, structure,
// instance files) and the metadata manager (version locks, removal of tables
// and columns from a model version).
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "InstanceDataModel.h"
#include "ResultReturnCode.h"
#include "VtrHostNames.h"
#include "VtrSession.h"

namespace VantorSpace {

/// Base of both managers: the connection it works on and a session of its
/// own on that connection. A manager without a connection fails every call.
class dataManager {
public:
    virtual ~dataManager();
    dataManager(const dataManager&) = delete;
    dataManager& operator=(const dataManager&) = delete;

    /// A session on the manager's database; never null. It belongs to the
    /// manager and lives as long as the manager, whatever becomes of the
    /// session the manager was made from.
    VtrSession* getPSession();

    /// The platform's own: points the manager, and its session, at another
    /// database (null: none), so that pointers to it stay valid across a
    /// switch of the current database.
    void rebind(std::shared_ptr<VtrConnection> conn);

protected:
    explicit dataManager(std::shared_ptr<VtrConnection> conn);

    std::shared_ptr<VtrConnection> _conn;  ///< shared connection, may be null
    std::unique_ptr<VtrSession> _session;  ///< the manager's own session
};

/// One column and its type in a row query of the platform's own.
struct RowColumn {
    std::string name;  ///< physical column name
    int type;          ///< column type code
};

/// A row query of the platform's own: the columns to read, conditions that
/// must all (or, with anyOf, any) hold, and an optional order.
struct RowQuery {
    std::string table;                       ///< physical table name
    std::vector<RowColumn> columns;          ///< columns to read, in slot order
    std::list<IQueryCondition> conditions;   ///< selecting conditions
    bool anyOf = false;                      ///< true: any condition selects
    std::string orderColumn;                 ///< "" for key order
    bool descending = false;                 ///< order direction
};

/// Rows, blobs, structure and instance files of one database.
class InstanceDataManager : public dataManager {
public:
    explicit InstanceDataManager(std::shared_ptr<VtrConnection> conn);
    ~InstanceDataManager() override;

    // Rows. Tables and columns are physical names; values are text.
    ResultMsg getITableData(std::string table, std::vector<MNormalColumn> columns,
                            std::list<IQueryCondition> conditions,
                            std::list<ITableData>& rows, IOrderClause* order);
    ResultMsg addITableData(ITableData row, int flag);
    ResultMsg updateITableData(ITableData row, std::list<IQueryCondition> conditions);
    ResultMsg deleteITableDataAll(std::string table);
    ResultMsg deleteITableDataById(std::string table, int id);
    ResultMsg deleteITableDataByCondition(std::string table,
                                          std::list<IQueryCondition> conditions);

    // Blobs: arrays of doubles; `size` counts doubles. A read hands back a
    // new double[] (null for an empty blob) that the caller frees with delete[].
    ResultMsg getIBlobTableData(std::string table, std::string column, int id,
                                double*& data, int& size);
    ResultMsg updateIBlobTableData(std::string table, std::string column, double* data,
                                   int size, int id);

    // Structure.
    ResultMsg addMTableInstance(MTable table, std::list<MNormalColumn> columns);
    ResultMsg addNormalColumnInstance(std::string table, MNormalColumn column);
    ResultMsg delTableInstance(std::string table);
    ResultMsg initialMetaDataCache();

    // Instance files.
    ResultMsg createEntityModelInstance_Create(IEntityModel model, VtrSession*& session,
                                               int flag);
    ResultMsg getEntityModelInstanceInfo(IEntityModel& model);

    // The platform's own row access, used by the common library.
    ResultMsg selectRows(const RowQuery& query, std::list<ITableData>& rows);
    /// The rows of `query` as selectRows finds them, one at a time, each
    /// read into `row` (the same record every time: the slots in use hold
    /// the row, every other slot is empty) and handed to `each`, which
    /// returns false to stop; fails as selectRows does. The rows are read
    /// in one read transaction, which lasts until the call returns.
    ResultMsg eachRow(const RowQuery& query, ITableData& row,
                      const std::function<bool(ITableData&)>& each);
    ResultMsg insertRow(const ITableData& row, int& newId);
    ResultMsg updateRowById(const ITableData& row, int id);
};

/// Version locks and removal of tables and columns from a model version,
/// through the model's own "T_M_EntityModel" row and the version window.
class MetaDataManager : public dataManager {
public:
    explicit MetaDataManager(std::shared_ptr<VtrConnection> conn);
    ~MetaDataManager() override;

    ResultMsg lockEntityModelVersion(int modelID);
    ResultMsg unlockEntityModelVersion(int modelID);
    ResultMsg delMTableByIdFromEntityModel(int tableID, int modelID);
    ResultMsg delMNormalColumnById(int columnID, int modelID);
};

}  // namespace VantorSpace
