#include "M_NormalColumnDAO.h"

#include "DAOFinderTools.h"
#include "M_NormalColumnMapper.h"

namespace VantorSpace {

namespace {

TypedFinder<M_NormalColumnDAO> columns()
{
    return TypedFinder<M_NormalColumnDAO>("M_NormalColumnDAO");
}

}  // namespace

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
    return columns().byInt("_t_M_EntityTableID", tableID, newlist);
}

}  // namespace VantorSpace
