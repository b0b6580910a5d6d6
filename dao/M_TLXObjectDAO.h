// Base of the metadata objects of the second generation (dictionaries,
// find-by and delete-by interfaces, scene information): an M_ObjectDAO that
// differs only by its kind code.
#pragma once

#include "M_ObjectDAO.h"
#include "VtrExport.h"

namespace VantorSpace {

/// An M_ObjectDAO of kind DAO_KIND_TLX; stores and stamps as its base does.
class ZUM M_TLXObjectDAO : public M_ObjectDAO {
public:
    M_TLXObjectDAO();
    ~M_TLXObjectDAO() override;
};

}  // namespace VantorSpace
