/*
 * Converts objects to table rows through their mappers and passes the rows to the data manager
 * that getIDM() returns; a name-to-text map can also be turned back into an object. save(),
 * delself() and delAll() all go through mapRow() first, so a mapper failure stops them before the
 * database is touched. The stored id in _ID alone decides between insert and update. The base
 * createMapper() returns null, so these operations fail unless a class overrides it.
 */
#include "DAO.h"

#include <typeinfo>

#include "DataManager.h"
#include "Mapper.h"
#include "VantorNew.h"

namespace VantorSpace {

std::map<std::string, DAO* (*)()> _DAOTypeObjectMap;

namespace {

/// The object's row as its mapper writes it, and the manager of its table.
ResultMsg mapRow(DAO* dao, ITableData& row, InstanceDataManager*& idm)
{
    Mapper* mapper = dao->createMapper();
    if (mapper == nullptr) {
        return failResult("ERROR: createMapper() 返回空，无法保存对象。");
    }
    int rc = mapper->doSave(row, dao);
    // A table name set by doSave() wins; the mapper's own is the fallback and must be copied
    // before the mapper is freed.
    if (row._tableInnerName.empty()) {
        row._tableInnerName = mapper->_entityInnerName;
    }
    releaseMapper(mapper);
    if (rc != RUN_SUCCESS) {
        return failResult("ERROR: Mapper::doSave() 失败，无法生成行数据。");
    }
    idm = dao->getIDM();
    if (idm == nullptr) {
        return failResult("ERROR: getIDM() 返回空，没有可用的数据库。");
    }
    return ResultMsg();
}

}  // namespace

DAO::DAO() : _ID(-1), _name(""), _daoKind(0) {}

DAO::~DAO() = default;

ResultMsg DAO::save(int commitType)
{
    (void)commitType;  // every write is applied at once
    ITableData row;
    InstanceDataManager* idm = nullptr;
    ResultMsg rm = mapRow(this, row, idm);
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    // With _ID -1 the row is inserted; if the new id is 7, _ID becomes 7 and the next save updates
    // row 7. A failed insert leaves _ID as it was, so a retry inserts again.
    if (_ID < 1) {
        int newId = 0;
        rm = idm->insertRow(row, newId);
        if (rm.rCode == RUN_SUCCESS) {
            _ID = newId;
        }
        return rm;
    }
    return idm->updateRowById(row, _ID);
}

ResultMsg DAO::delself(int commitType)
{
    (void)commitType;
    if (_ID < 1) {
        return failResult("ERROR: 对象尚未保存，无法删除。");
    }
    ITableData row;
    InstanceDataManager* idm = nullptr;
    ResultMsg rm = mapRow(this, row, idm);
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    return idm->deleteITableDataById(row._tableInnerName, _ID);
}

ResultMsg DAO::delAll(int commitType)
{
    (void)commitType;
    ITableData row;
    InstanceDataManager* idm = nullptr;
    // Only the table name is used from this row, so an object that was never saved works too.
    ResultMsg rm = mapRow(this, row, idm);
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    return idm->deleteITableDataAll(row._tableInnerName);
}

Mapper* DAO::createMapper() { return nullptr; }

InstanceDataManager* DAO::getIDM() { return VantorNew::getCurrentWorkDBIDM(); }

void DAO::toMapData(std::map<std::string, std::string>& data)
{
    Mapper* mapper = createMapper();
    if (mapper == nullptr) {
        return;
    }
    ITableData row;
    if (mapper->doSave(row, this) == RUN_SUCCESS) {
        for (int i = 0; i < row._colNum; ++i) {
            data[row._cloInnerName[i]] = row._colValue[i];
        }
        // Written last, so _ID replaces a mapper column called "id".
        data["id"] = std::to_string(_ID);
    }
    releaseMapper(mapper);
}

void DAO::transfromMapData(std::map<std::string, std::string>& data, DAO*& pdao)
{
    Mapper* mapper = createMapper();
    if (mapper == nullptr) {
        return;
    }
    ITableData row;
    row._tableInnerName = mapper->_entityInnerName;
    // A fresh row starts at -1, which would be an invalid first slot.
    row._colNum = 0;
    for (const auto& kv : data) {
        // Entries past the 80th, in key order, are dropped.
        if (row._colNum == ITABLEDATA_MAX_COLS) {
            break;
        }
        row._cloInnerName[row._colNum] = kv.first;
        row._colType[row._colNum] = COL_TYPE_STRING;
        row._colValue[row._colNum] = kv.second;
        ++row._colNum;
    }
    pdao = mapper->doLoad(row);
    releaseMapper(mapper);
}

std::string DAO::GetDAOClassName()
{
    for (const auto& kv : _DAOTypeObjectMap) {
        if (kv.second == nullptr) {
            continue;
        }
        DAO* probe = kv.second();
        // Exact dynamic types are compared, so an object of an unregistered subclass yields "". If
        // two names build the same class, the first in name order is returned.
        bool same = probe != nullptr && typeid(*probe) == typeid(*this);
        delete probe;
        if (same) {
            return kv.first;
        }
    }
    return "";
}

int Mapper::doSave(ITableData& tableData, DAO* pdao)
{
    (void)tableData;
    (void)pdao;
    return RUN_FAIL;
}

DAO* Mapper::doLoad(ITableData& qd)
{
    (void)qd;
    return nullptr;
}

void releaseMapper(Mapper* mapper)
{
    // Mappers add no members of their own, so freeing one through its base
    // is sound although the base has no virtual destructor.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdelete-non-virtual-dtor"
    delete mapper;
#pragma GCC diagnostic pop
}

}  // namespace VantorSpace
