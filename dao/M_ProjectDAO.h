// A project: the top of the metadata tree, one row of "T_M_Project". The
// process-wide current project, whose update time every store of another
// metadata object refreshes, is kept here too.
#pragma once

#include <list>
#include <string>

#include "M_ObjectDAO.h"
#include "ResultReturnCode.h"
#include "VtrExport.h"

namespace VantorSpace {

class M_EntityModelDAO;
class Mapper;

/// One project. Finders return new objects that the caller owns and frees
/// (T_deletePtrList for lists); they append to the caller's list and return
/// the common library's result unchanged.
class ZUM M_ProjectDAO : public M_ObjectDAO {
public:
    M_ProjectDAO();
    ~M_ProjectDAO() override;

    /// A new default project; registered by the host as "M_ProjectDAO".
    static DAO* createObject();
    /// A new M_ProjectMapper, owned by the caller.
    Mapper* createMapper() override;

    /// Stores the project. A project not stored yet, or one whose UID is
    /// shorter than 32 characters, first gets a new GUID as its UID, which
    /// the run log records.
    ResultMsg save(int commitType = COMMIT_T_IMMEDIATELY) override;
    /// Deletes the project's models, each through its own delself, and then
    /// the project's row. Stops at the first model that cannot be deleted
    /// (its result with "M_ProjectDAO::delself()错误" in front); the project
    /// and the remaining models stay. A project whose models cannot be
    /// listed, or that is not stored, deletes nothing.
    ResultMsg delself(int commitType = COMMIT_T_IMMEDIATELY) override;

    /// Every version of every model of the project, appended to `newlist`.
    ResultMsg getEntityModelList(std::list<M_EntityModelDAO*>& newlist);
    /// Makes the model one of this project's and stores it.
    ResultMsg addEntityModel(M_EntityModelDAO* model, int commitType = COMMIT_T_IMMEDIATELY);
    /// Takes the model out of this project (its project ID becomes 0) and
    /// stores it.
    ResultMsg removeEntityModel(M_EntityModelDAO* model,
                                int commitType = COMMIT_T_IMMEDIATELY);

    /// Every project, latest update first.
    static ResultMsg FindAll(std::list<M_ProjectDAO*>& newlist);
    /// The project with key `id` in `pdao`; `pdao` stays as it was when
    /// there is none.
    static ResultMsg FindByID(int id, M_ProjectDAO*& pdao);
    // Text finders match with SQL like and add no wildcard.
    static ResultMsg FindByAuthor(std::string author, std::list<M_ProjectDAO*>& newlist);
    static ResultMsg FindByFocus(int focus, std::list<M_ProjectDAO*>& newlist);
    static ResultMsg FindByName(std::string name, std::list<M_ProjectDAO*>& newlist);
    static ResultMsg FindByType(int type, std::list<M_ProjectDAO*>& newlist);
    static ResultMsg FindByUID(std::string uID, std::list<M_ProjectDAO*>& newlist);

    /// Writes the projects with the keys `projectIDs` (keys of no project are
    /// passed over), with everything they own, the highest versions of the
    /// models "M_TLX" and "M_ProjectManage" and every data dictionary, into
    /// the new project database file `file`. The file is an instance file
    /// of "M_TLX"; an existing file or folder of that name is refused. Both
    /// current databases and the current project are as they were when it
    /// returns; the first failed step is the result, and a file written so
    /// far stays.
    static ResultMsg exportProject(std::list<int> projectIDs, std::string file);
    /// The projects of the project database file `file`, latest update
    /// first, appended to `newlist` (new objects, the caller's).
    static ResultMsg getImportProjectList(std::list<M_ProjectDAO*>& newlist, std::string file);
    /// Merges the file's data dictionaries into the current databases, then
    /// the file's projects with the keys `projectIDs`, with everything they
    /// own, under new keys; a project whose name is taken gets "_imp" and a
    /// time stamp behind it, a table whose physical name is taken gets one
    /// of its own. When a project cannot be stored, the projects imported so
    /// far are deleted again. Both current databases and the current
    /// project are as they were when it returns.
    static ResultMsg importProject(std::string file, std::list<int> projectIDs);

    /// The current project's ID; -1 until the host sets one.
    static int getCurrProjectID();
    /// Sets the current project; the system itself never calls it.
    static void setCurrProjectID(int projectID);

    std::string _author;      ///< "Author"
    std::string _createTime;  ///< "CreateTime"
    int _focus;               ///< "Focus"
    std::string _openTime;    ///< "OpenTime"
    int _type;                ///< "Type": entry code of the project-type dictionary
    std::string _uID;         ///< "UID": GUID text
    std::string _updateTime;  ///< "UpdateTime": StringHelper::currTimeStr(0)
};

}  // namespace VantorSpace
