/*
 * Sets the kind code once the M_ObjectDAO part is built.
 */
#include "M_TLXObjectDAO.h"

namespace VantorSpace {

M_TLXObjectDAO::M_TLXObjectDAO() : M_ObjectDAO()
{
    _daoKind = DAO_KIND_TLX;
}

M_TLXObjectDAO::~M_TLXObjectDAO() {}

}  // namespace VantorSpace
