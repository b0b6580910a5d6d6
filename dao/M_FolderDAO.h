// A folder (a data module) of an entity model: one row of "T_M_Folder". A
// folder belongs to exactly one model row and lies either at the top of it
// (parent 0 or less) or inside another folder; entity tables are filed in
// folders through folder-table relations.
#pragma once

#include <list>
#include <string>

#include "M_ObjectDAO.h"
#include "ResultReturnCode.h"
#include "VtrExport.h"

namespace VantorSpace {

class Mapper;
class M_EntityModelDAO;
class M_EntityTableDAO;
class M_SceneInfoDAO;

/// Folder type of a model's temporary folder "TempFolder".
const int FOLDER_TYPE_TEMP = 2;

/// One folder. Finders return new objects that the caller owns and frees
/// (T_deletePtrList for lists); list finders append to the caller's list and
/// return the common library's result unchanged.
///
/// Folder trees are kept free of cycles: save refuses a parent that would
/// make the folder its own ancestor, and every walk down or up a tree stops
/// with a failure when it meets a folder a second time. The members that
/// search by the folder's own _ID find nothing while the folder is unsaved
/// (_ID below 1): they touch no row and return success (false for
/// isHaveEntityTable).
class ZUM M_FolderDAO : public M_ObjectDAO {
public:
    M_FolderDAO();
    ~M_FolderDAO() override;

    /// A new default folder; registered by the host as "M_FolderDAO".
    static DAO* createObject();
    /// A new M_FolderMapper, owned by the caller.
    Mapper* createMapper() override;

    /// Stores the folder as M_ObjectDAO::save does, after checking its
    /// parent chain: a parent that is the folder itself or lies below it, a
    /// chain that runs into a cycle, or a chain that cannot be read fails
    /// with RUN_FAIL and stores nothing.
    ResultMsg save(int commitType = COMMIT_T_IMMEDIATELY) override;

    static ResultMsg FindAll(std::list<M_FolderDAO*>& newlist);
    /// The folder with key `id` in `pdao`; `pdao` stays as it was when there
    /// is none.
    static ResultMsg FindByID(int id, M_FolderDAO*& pdao);
    /// Every folder of model row `modelID`, at any depth.
    static ResultMsg FindByEntityModelID(int modelID, std::list<M_FolderDAO*>& newlist);
    static ResultMsg FindByEntityModelIDAndFolderType(int modelID, int folderType,
                                                      std::list<M_FolderDAO*>& newlist);
    /// The direct sub-folders of folder `parentID`.
    static ResultMsg FindByParentFolderID(int parentID, std::list<M_FolderDAO*>& newlist);
    /// The folders of model row `modelID` whose parent is 0 or less.
    static ResultMsg FindRootFolderByEntityModelID(int modelID, std::list<M_FolderDAO*>& newlist);

    /// The model row that holds the folder in `model`; left as it was when
    /// there is none.
    ResultMsg getEntityModelOwner(M_EntityModelDAO*& model);
    /// The parent folder in `parent`; left as it was for a root folder.
    ResultMsg getParentFolder(M_FolderDAO*& parent);
    /// The direct sub-folders.
    ResultMsg getSubFolderDAOList(std::list<M_FolderDAO*>& newlist);
    /// The scene information placed under this folder (parent kind 1).
    ResultMsg getSceneInfoList(std::list<M_SceneInfoDAO*>& newlist);
    /// The tables filed in this folder, in relation order, without a version
    /// test; in a data-dictionary model each is marked as belonging to one.
    /// Fails with "错误：找不到所属数据 模型信息" when the folder's model row
    /// cannot be found. A relation row whose table no longer exists is
    /// deleted (commit type 0); a failed lookup stops the walk, is returned
    /// and deletes nothing.
    ResultMsg getM_EntityTableDAOList(std::list<M_EntityTableDAO*>& newlist);
    /// Whether table `tableID` is filed in this folder or in any folder
    /// below it. A walk that fails counts only the folders it reached.
    bool isHaveEntityTable(int tableID);

    /// Files `table` in this folder and so in the folder's model version:
    /// stores the table (a new one, or one without an add version, gets the
    /// model's version) and creates the model-table and folder-table
    /// relations it lacks. When the folder-table relation cannot be stored,
    /// the rows this call stored are deleted again. Logs its progress.
    ResultMsg addM_EntityTableDAO(M_EntityTableDAO* table);
    /// Deletes the table's folder-table relation to this folder and its
    /// model-table relation to the folder's model; the table row stays. An
    /// unsaved table is left alone.
    ResultMsg removeM_EntityTableDAO(M_EntityTableDAO* table);
    /// Makes `folder` a sub-folder of this one, in this folder's model and
    /// version, and stores it. A folder cannot become a sub-folder of itself
    /// or of a folder below it; then nothing is stored and `folder` keeps its
    /// model, version and parent.
    ResultMsg addM_SubFolderDAO(M_FolderDAO* folder, int commitType = COMMIT_T_IMMEDIATELY);
    /// Unlinks a sub-folder (its parent becomes 0) and stores it.
    ResultMsg removeSubFolderDAO(M_FolderDAO* folder, int commitType = COMMIT_T_IMMEDIATELY);
    /// Places `sceneInfo` under this folder (parent kind 1) and stores it.
    ResultMsg addSceneInfo(M_SceneInfoDAO* sceneInfo, int commitType = COMMIT_T_IMMEDIATELY);

    /// Deletes the folder: takes each of its tables out of its model, deletes
    /// its sub-folders the same way, then its own row. The walk goes on past
    /// a failure, but then the folder's row stays and the first failure is
    /// returned. The folder's scene information stays.
    ResultMsg delself(int commitType = COMMIT_T_IMMEDIATELY) override;
    /// As delself(int), and also deletes the scene information of every
    /// folder of the tree. Appends to `records` the deletion records of the
    /// dependent objects outside the tree that the table removals took with
    /// them, and a record "6,ID#" for each scene information deleted, in the
    /// order of the walk.
    virtual ResultMsg delself(std::string& records, int commitType = COMMIT_T_IMMEDIATELY);

    /// Writes into `folderPath` (made when missing) the header and source
    /// of the base DAO class that this folder owns; refused unless
    /// _isGenerateDAO is 1. The paths written go to `files`.
    ResultMsg CreateCode(std::string folderPath, std::list<std::string>& files);

    // For the library's own use; not part of the host interface.

    /// Every folder below this one, each once: the direct sub-folders of a
    /// folder before their own descendants. A folder met a second time (a
    /// cycle in the tree) or a failed lookup stops the walk with a failure;
    /// what was appended until then stays in the list.
    ResultMsg getAllSubFolderDAOList(std::list<M_FolderDAO*>& newlist);

    int _addVersion;           ///< "AddVersion": version of the model row it was made for
    std::string _description;  ///< "Description"
    std::string _displayName;  ///< "DisplayName": display text
    int _folderType;           ///< "FolderType": 2 = the model's temporary folder
    int _isGenerateDAO;        ///< "IsGenerateDAO": 1 = owns a generated base DAO class
    int _t_M_EntityModelID;    ///< "T_M_EntityModelID": the model row holding it
    int _t_M_FolderID;         ///< "T_M_FolderID": parent folder; 0 or less for a root
};

}  // namespace VantorSpace
