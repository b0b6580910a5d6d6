// Base of every metadata object of the system: an object stored as one row of
// a meta table in the current configuration database.
#pragma once

#include "DAO.h"
#include "ResultReturnCode.h"
#include "VtrExport.h"

namespace VantorSpace {

class InstanceDataManager;

/// Kind codes in DAO::_daoKind. Constructors write them, the most derived
/// class last; only M_ObjectDAO::save reads them.
const int DAO_KIND_OBJECT = 3;     ///< classes on M_ObjectDAO
const int DAO_KIND_TLX = 4;        ///< classes on M_TLXObjectDAO
const int DAO_KIND_PROJECT = 100;  ///< M_ProjectDAO

/// Stores its row in the configuration database and, on every successful
/// store of an object that is not a project, stamps the current project's
/// update time. Adds no member besides the kind code.
class ZUM M_ObjectDAO : public DAO {
public:
    M_ObjectDAO();
    ~M_ObjectDAO() override;

    /// Stores the object through DAO::save. A failed store comes back with
    /// "ERROR:M_ObjectDAO::save()出错。" in front of the library's message.
    /// After a successful store of a non-project object the current project
    /// gets the current time as its update time: only its row's
    /// "UpdateTime" is written, the rest of the row stays as it is in the
    /// database. When that project cannot be found or stamped, rMsg carries
    /// a warning and rCode stays 0.
    ResultMsg save(int commitType = COMMIT_T_IMMEDIATELY) override;

    /// The current configuration database's data manager, for every object.
    InstanceDataManager* getIDM() override;
};

}  // namespace VantorSpace
