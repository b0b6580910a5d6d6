// An entity model version: one row of "T_M_EntityModel". A model of a project
// is stored as one row per version; all versions share the project and the
// name and differ by their version number. Folders belong to one model row;
// tables belong to model versions through model-table relations and their
// version window.
#pragma once

#include <list>
#include <map>
#include <string>

#include "M_ObjectDAO.h"
#include "ResultReturnCode.h"
#include "VtrExport.h"

namespace VantorSpace {

class Mapper;
class M_EntityTableDAO;
class M_FolderDAO;
class M_NormalColumnDAO;
class M_ProjectDAO;

/// Model type of a data-dictionary model (M_EntityModelDAO::_type).
const int ENTITY_MODEL_TYPE_DICTIONARY = 2;

/// The version window: an entity table or a normal column with these add
/// and delete versions belongs to model version `version` when
/// addVersion <= version < delVersion.
inline bool isInVersionWindow(int addVersion, int delVersion, int version)
{
    return addVersion <= version && version < delVersion;
}

/// One version of one entity model. Finders return new objects that the
/// caller owns and frees (T_deletePtrList for lists); list finders append to
/// the caller's list and return the common library's result unchanged.
///
/// The navigation members that search by the model's own _ID find nothing
/// while the model is unsaved (_ID below 1): nothing is stored under it, so
/// they touch no row and return success.
class ZUM M_EntityModelDAO : public M_ObjectDAO {
public:
    M_EntityModelDAO();
    ~M_EntityModelDAO() override;

    /// A new default model; registered by the host as "M_EntityModelDAO".
    static DAO* createObject();
    /// A new M_EntityModelMapper, owned by the caller.
    Mapper* createMapper() override;

    /// Every model row, every version.
    static ResultMsg FindAll(std::list<M_EntityModelDAO*>& newlist);
    /// The model with key `id` in `pdao`; `pdao` stays as it was when there
    /// is none.
    static ResultMsg FindByID(int id, M_EntityModelDAO*& pdao);
    /// The models named exactly `name` (SQL like, no wildcard added), in
    /// every project and version.
    static ResultMsg FindByName(std::string name, std::list<M_EntityModelDAO*>& newlist);
    static ResultMsg FindByRProjectID(int projectID, std::list<M_EntityModelDAO*>& newlist);
    static ResultMsg FindByType(int type, std::list<M_EntityModelDAO*>& newlist);
    /// Every version of the model `name` of project `projectID`.
    static ResultMsg FindByRProjectIDAndName(int projectID, std::string name,
                                             std::list<M_EntityModelDAO*>& newlist);
    static ResultMsg FindByRProjectIDAndNameAndVersion(int projectID, std::string name,
                                                       int version,
                                                       std::list<M_EntityModelDAO*>& newlist);
    /// The highest version of the models named `name` over all projects (of
    /// equal versions the first found) in `pdao`, or null when no model has
    /// that name. An object that `pdao` held before is deleted in every
    /// case. Returns FindByName's result.
    static ResultMsg FindByNameMaxVersion(std::string name, M_EntityModelDAO*& pdao);

    /// The owning project in `project`; left as it was when there is none.
    ResultMsg getProjectOwner(M_ProjectDAO*& project);
    /// The folders at the top of this model row (parent 0 or less).
    ResultMsg getRootM_FolderDAOList(std::list<M_FolderDAO*>& newlist);
    /// The model's temporary folder (folder type 2) in `folder`; left as it
    /// was when there is none.
    ResultMsg getTempFolder(M_FolderDAO*& folder);
    /// The highest version among the models of this model's project and
    /// name, 0 when there is none or the search fails.
    int getMaxVersionWithinSaveName();
    /// The tables of this model version, in relation order. On the way, a
    /// relation row whose table no longer exists, or whose table lies
    /// outside the version window, is deleted (commit type 0) and announced
    /// in the run log. A failed table lookup stops the walk and is returned;
    /// its relation row stays.
    ResultMsg getEntityTableList(std::list<M_EntityTableDAO*>& newlist);
    /// The normal columns of this model version, table by table in relation
    /// order. A relation row whose table no longer exists is deleted (commit
    /// type 0). A failed lookup stops the walk and is returned.
    ResultMsg getNormalColumnList(std::list<M_NormalColumnDAO*>& newlist);

    /// Stores the model version. A new model without a version gets the
    /// next number within its project and name (1 for the first), and is
    /// refused while the highest version is not locked; a stored model, or a
    /// new one that carries a version, keeps it. After a successful store
    /// the model gets its temporary folder unless it has one (commit type 0);
    /// the result is then addTempFolder's.
    ResultMsg save(int commitType = COMMIT_T_IMMEDIATELY) override;
    /// Deletes every root folder with what it holds, the model's remaining
    /// scene information, then the model row. Every root folder is tried;
    /// when any fails, rCode is the sum of their codes, the messages come
    /// latest first and the model row stays.
    ResultMsg delself(int commitType = COMMIT_T_IMMEDIATELY) override;
    /// Files a new temporary folder "TempFolder" in the model unless it has
    /// one. Always rCode 0; the folder's own result is not passed on.
    ResultMsg addTempFolder(int commitType = COMMIT_T_IMMEDIATELY);
    /// Files `folder` in the model with the model's version and stores it;
    /// its parent is left as it is.
    ResultMsg addM_FolderDAO(M_FolderDAO* folder, int commitType = COMMIT_T_IMMEDIATELY);
    /// Moves the tables filed directly in `folder` into the temporary folder
    /// and unlinks the folder from the model (its sub-folders stay under
    /// it). When a table cannot be moved, the tables are filed in `folder`
    /// again, the folder stays in the model and the failure is returned.
    ResultMsg removeM_FolderDAO(M_FolderDAO* folder, int commitType = COMMIT_T_IMMEDIATELY);

    /// Copies this model version into the new model `newModel` (not stored
    /// yet, carrying at least its new name) of the same project: its folder
    /// tree, the tables filed in it (a table filed in several folders once,
    /// filed in each copy), their columns valid in this version, interfaces,
    /// the references between its tables, its scene information, and in a
    /// data-dictionary model the base data. A name that a model of the
    /// project has is refused. On success `newModel` holds the stored copy,
    /// version 1. A failure after the copy was stored deletes every row of it
    /// again, frees the object and leaves `newModel` null; an earlier one
    /// leaves `newModel` untouched.
    ResultMsg copyTo(M_EntityModelDAO*& newModel);
    /// Locks this version and stores the next version of the model, with
    /// this version's folder tree re-created and the same table rows filed
    /// in it, and its scene information. On success `newModel` (an object it
    /// held is deleted) holds a new object equal to the stored new version.
    /// The lock stays, unless storing the new version fails and the version
    /// was open before the call; a failed upgrade removes the rows it made
    /// and leaves what this version holds as it was.
    ResultMsg upgradeNewVersion(M_EntityModelDAO*& newModel);

    /// Creates the instance database file `instanceFileName` in the folder
    /// `instanceFolder` (made when missing; "/" or "\\", with or without a
    /// final separator) for this model version, holding the version's
    /// identity and physical tables. An existing file is never overwritten.
    /// The message begins with "建立成功." or "建立失败！原因：".
    ResultMsg createInstance(std::string instanceFolder, std::string instanceFileName);
    /// Reads the identity of the instance database file `instanceFile` into
    /// a new model in `model` (an object it held before is deleted), with
    /// the _rProjectID and _ID of that project and version in the current
    /// configuration database. When the project or the version is not found
    /// there, the result fails and `model` still holds the new object, whose
    /// _ID is then no stored key; on every earlier failure it is untouched.
    static ResultMsg getInstanceInfo(std::string instanceFile, M_EntityModelDAO*& model);

    std::string _description;  ///< "Description"
    std::string _displayName;  ///< "DisplayName": display text
    int _isDeleted;            ///< "IsDeleted": flag
    int _isReleased;           ///< "IsReleased": flag
    int _isVersionLocked;      ///< "IsVersionLocked": 1 = this version is final
    int _type;                 ///< "Type": entry of the model-type dictionary; 2 = data dictionary
    int _version;              ///< "Version": from 1 upward within project and name
    int _rProjectID;           ///< "RProjectID": the owning project
    std::string _createTime;   ///< "CreateTime": creation time stamp
    std::string _updateTime;   ///< "UpdateTime": update time stamp

private:
    /// Copies the sub-folders of the source folder `folder` (whose copy is in
    /// `oldAndNewFolderIDMapper`), their tables and their sub-trees under
    /// the copy; the maps and the list of copied columns grow.
    static ResultMsg copySubFolderDAOList(M_FolderDAO* folder,
                                          std::map<int, int>& oldAndNewColIDMapper,
                                          std::map<int, int>& oldAndNewFolderIDMapper,
                                          std::map<int, int>& oldAndNewTableIDMapper,
                                          std::list<M_NormalColumnDAO*>& allColListOfModel);
    /// Re-creates the sub-folders of `folder` (with its old key; its copy is
    /// in the map) under the copy, files their tables and walks their
    /// sub-trees.
    static ResultMsg upgradeSubFolderDAOList(M_FolderDAO* folder,
                                             std::map<int, int>& oldAndNewFolderIDMapper);
};

}  // namespace VantorSpace
