/*
 * Stores, finds and removes the columns of entity tables, and gives new columns of data-dictionary
 * models their physical counterpart. A save checks the owning table, names a new column, writes
 * its metadata row through the base class, and only then turns to the physical side. That last
 * step counts the table's stored columns to choose between creating a table and extending one, so
 * it has to run after the row is stored. Removal takes another path, through the metadata manager
 * and its session.
 */
#include "M_NormalColumnDAO.h"

#include "DAOFinderTools.h"
#include "DataManager.h"
#include "LogManager.h"
#include "M_EntityModelDAO.h"
#include "M_EntityTableDAO.h"
#include "M_NormalColumnMapper.h"
#include "StringHelper.h"
#include "VantorNew.h"

namespace VantorSpace {

namespace {

TypedFinder<M_NormalColumnDAO> columns()
{
    return TypedFinder<M_NormalColumnDAO>("M_NormalColumnDAO");
}

}  // namespace

// The table key starts at -1, so save refuses a fresh column until the caller has set the owning
// table.
M_NormalColumnDAO::M_NormalColumnDAO()
    : M_ObjectDAO(), _addVersion(0), _dataType(COLUMN_DATA_INT), _defaultValue(""),
      _delVersion(COLUMN_DEL_VERSION_NONE), _description(""), _displayName(""), _fkTableID(-1),
      _fkType(0), _innerName(""), _interfaceAttrType(0), _isAutoIncrement(0), _isDeleted(0),
      _isFindKey(0), _isIndex(0), _isOnly(0), _isPk(0), _maxLength(256), _minLength(0),
      _numLength(10), _numPresision(3), _t_M_EntityTableID(-1), _t_M_EntityViewID(-1),
      _version(0)
{
    _name = "";
}

M_NormalColumnDAO::~M_NormalColumnDAO() {}

DAO* M_NormalColumnDAO::createObject()
{
    return new M_NormalColumnDAO();
}

Mapper* M_NormalColumnDAO::createMapper()
{
    return new M_NormalColumnMapper();
}

ResultMsg M_NormalColumnDAO::FindAll(std::list<M_NormalColumnDAO*>& newlist)
{
    return columns().all(newlist);
}

ResultMsg M_NormalColumnDAO::FindByID(int id, M_NormalColumnDAO*& pnewdao)
{
    return columns().byID(id, pnewdao);
}

ResultMsg M_NormalColumnDAO::FindByT_M_EntityTableID(int tableID,
                                                     std::list<M_NormalColumnDAO*>& newlist)
{
    // The search key is the member's name with its leading underscore, not the database column
    // name.
    return columns().byInt("_t_M_EntityTableID", tableID, newlist);
}

MNormalColumn M_NormalColumnDAO::physicalColumn() const
{
    MNormalColumn physical;
    physical.name = _name;
    physical.innerName = _innerName;
    physical.dataType = _dataType;
    return physical;
}

std::string M_NormalColumnDAO::NameToDAOAttriName(std::string name)
{
    // The empty test is needed because substr(1) throws on an empty string; on a one-character
    // name it yields an empty string.
    return "_" + StringHelper::strFirstLower(name.empty() ? name : name.substr(1));
}

namespace {

/// The physical counterpart of a new column of table `table` of a
/// data-dictionary model: the table's first column creates the physical
/// table, every further one adds a physical column. When the table shows no
/// stored column, nothing is made and `stored`, the store's result, stays.
ResultMsg createPhysicalColumn(const M_NormalColumnDAO& column, const M_EntityTableDAO& table,
                               const ResultMsg& stored)
{
    MNormalColumn physical = column.physicalColumn();
    // physicalColumn() fills in only the names and the data type, so the length and precision are
    // copied here.
    physical.maxLength = column._maxLength;
    physical.numPrecision = column._numPresision;

    OwnedList<M_NormalColumnDAO> columns;
    ResultMsg rm = M_NormalColumnDAO::FindByT_M_EntityTableID(table._ID, columns.items);
    if (rm.rCode != RUN_SUCCESS) {
        rm = prefixedResult("ERROR:M_NormalColumnDAO::FindByT_M_EntityTableID()失败：", rm);
        VantorNew::LOGGER()->appendError(
            "M_NormalColumnDAO::save():M_NormalColumnDAO::FindByT_M_EntityTableID() ", rm.rMsg);
        return rm;
    }
    InstanceDataManager* idm = VantorNew::getCurrVtrConfigIDM();
    if (columns.items.empty()) {
        return stored;
    }
    // The column just saved is already counted: a size of 1 means it is the table's first and the
    // physical table has to be created with it, while a second column makes the size 2 and is
    // added to the existing table.
    if (columns.items.size() == 1) {
        MTable physicalTable;
        physicalTable.name = table._name;
        physicalTable.innerName = table._innerName;
        if (isBlobDataType(physical.dataType)) {
            // Only this branch replaces the type; a blob column added to an existing physical
            // table keeps its code 4 or 5.
            physical.dataType = 6;  // a blob column of a new physical table
        }
        rm = idm->addMTableInstance(physicalTable, {physical});
        if (rm.rCode != RUN_SUCCESS) {
            VantorNew::LOGGER()->appendError(
                "M_NormalColumnDAO::save():VantorNew::getCurrVtrConfigIDM()->addMTableInstance() ",
                rm.rMsg);
        }
    } else {
        rm = idm->addNormalColumnInstance(table._innerName, physical);
        if (rm.rCode != RUN_SUCCESS) {
            VantorNew::LOGGER()->appendError(
                "M_NormalColumnDAO::save():VantorNew::getCurrVtrConfigIDM()->addNormalColumnInstance() ",
                rm.rMsg);
        }
    }
    return rm;
}

}  // namespace

ResultMsg M_NormalColumnDAO::save(int commitType)
{
    LogManager* log = VantorNew::LOGGER();
    log->appendMsg("[RUN]: M_NormalColumnDAO::save(): columnName = " + _name);
    // The work sits in a lambda so that each early return still passes the closing log line.
    ResultMsg rm = [&]() -> ResultMsg {
        const std::string tableID = StringHelper::int2String(_t_M_EntityTableID);
        if (_t_M_EntityTableID <= 0) {
            ResultMsg refused =
                failResult("数据属性所属数据类的_ID必须大于0。_t_M_EntityTableID = " + tableID);
            log->appendError("M_NormalColumnDAO::save() ", refused.rMsg);
            return refused;
        }
        OwnedPtr<M_EntityTableDAO> table;
        const ResultMsg lookup = M_EntityTableDAO::FindByID(_t_M_EntityTableID, table.ptr);
        // The pointer decides, not the result code, because a lookup can succeed without finding a
        // row; the lookup's own message is added only when it failed.
        if (table.ptr == nullptr) {
            ResultMsg missing =
                failResult("数据属性所属数据类在库中未找到。_t_M_EntityTableID = " + tableID);
            if (lookup.rCode != RUN_SUCCESS) {
                missing.rMsg += "；" + lookup.rMsg;
            }
            log->appendError("M_NormalColumnDAO::save():M_EntityTableDAO::FindByID() ",
                             missing.rMsg);
            return missing;
        }

        // Has to be read before the base save, which may set the key and make a new column look
        // stored.
        const bool isNew = _ID < 1;
        if (isNew) {
            // For example, "SOrderNo" with add version 3 becomes "SOrderNo_3", so the same name
            // added again in a later version gets a different physical name.
            _innerName = _name + "_" + StringHelper::int2String(_addVersion);
        }
        ResultMsg stored = M_ObjectDAO::save(commitType);
        if (stored.rCode != RUN_SUCCESS) {
            stored.rMsg = "数据属性自保存M_ObjectDAO::save()失败：" + stored.rMsg;
            log->appendError("M_NormalColumnDAO::save():_ObjectDAO::save(commitType) ",
                             stored.rMsg);
            return stored;
        }
        // Saving a stored column again updates its metadata only; a changed type or length does
        // not reach the physical column from here.
        if (isNew && table.ptr->isBelongToDictionaryModel()) {
            return createPhysicalColumn(*this, *table.ptr, stored);
        }
        return stored;
    }();
    log->appendMsg("[RUN_END]:M_NormalColumnDAO::save(): columnName = " + _name);
    return rm;
}

ResultMsg M_NormalColumnDAO::delFromEntityModel(M_EntityModelDAO* model)
{
    if (model == nullptr) {
        return failResult("所属数据模型指针，不能为NULL。");
    }
    MetaDataManager* mdm = VantorNew::getCurrVtrConfigMDM();
    const ResultMsg removed = mdm->delMNormalColumnById(_ID, model->_ID);
    const ResultMsg committed = mdm->getPSession()->commit();
    // A failed removal takes precedence; the commit's result is returned only when the removal
    // succeeded.
    return removed.rCode != RUN_SUCCESS ? removed : committed;
}

}  // namespace VantorSpace
