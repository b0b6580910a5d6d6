// An entity table (a data class): one row of "T_M_EntityTable". A table is
// part of entity model versions through model-table relations, filed in
// folders through folder-table relations, and owns normal columns, find-by
// and delete-by interfaces and scene information that point to it by _ID.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "M_ObjectDAO.h"
#include "ResultReturnCode.h"
#include "VtrExport.h"

namespace VantorSpace {

class Mapper;
class M_DelByInterfaceDAO;
class M_EntityModelDAO;
class M_FindByInterfaceDAO;
class M_FolderDAO;
class M_NormalColumnDAO;
class M_SceneInfoDAO;

/// DelVersion of a table that no model version has removed.
const int TABLE_DEL_VERSION_NONE = 999999;
/// White-box sections of a new table: sections 1 to 8, all on.
inline const char* const TABLE_WHITE_BOX_ALL = "1:1,2:1,3:1,4:1,5:1,6:1,7:1,8:1";

/// One entity table. Finders return new objects that the caller owns and
/// frees (T_deletePtrList for lists). The navigation members append to the
/// caller's list and never clear it, except the two interface lists; none
/// of them writes a row or logs.
///
/// A null model pointer fails with RUN_FAIL and a message and leaves the
/// caller's list as it was. While the table is unsaved (_ID below 1) nothing
/// is stored under it: the members that search by its _ID find nothing and
/// return success.
class ZUM M_EntityTableDAO : public M_ObjectDAO {
public:
    M_EntityTableDAO();
    ~M_EntityTableDAO() override;

    /// A new default table; registered by the host as "M_EntityTableDAO".
    static DAO* createObject();
    /// A new M_EntityTableMapper, owned by the caller.
    Mapper* createMapper() override;

    /// Every table; the data-dictionary flag of each stays 0.
    static ResultMsg FindAll(std::list<M_EntityTableDAO*>& newlist);
    /// The table with key `id` in `pnewdao`, its data-dictionary flag set
    /// from the owning model of the highest version; `pnewdao` stays as it
    /// was when there is none.
    static ResultMsg FindByID(int id, M_EntityTableDAO*& pnewdao);

    /// The model rows that hold the table, in relation order.
    ResultMsg getEntityModelOwners(std::list<M_EntityModelDAO*>& newlist);
    /// The owning model of the highest version above 0 (of equal versions the
    /// first) in `model`, or null. Always succeeds.
    ResultMsg getMaxVersionEntityModelOwner(M_EntityModelDAO*& model);
    /// The folders of `model` in which the table is filed, each once, in
    /// folder order.
    ResultMsg getFolderOwner(M_EntityModelDAO* model, std::list<M_FolderDAO*>& newlist);
    /// The table's columns within the version window of `model`.
    ResultMsg getNormalColumnDAOList(M_EntityModelDAO* model,
                                     std::list<M_NormalColumnDAO*>& newlist);
    /// The find-by interfaces of the table that are usable in `model`'s
    /// version: every condition and every sort column names a column of
    /// that version. The interfaces the caller's list already held are
    /// checked too; the list then holds exactly those kept, in their order,
    /// and the others are freed. A failed read leaves the list as it was.
    ResultMsg getFindByInterfaceDAOList(M_EntityModelDAO* model,
                                        std::list<M_FindByInterfaceDAO*>& newlist);
    /// The same for delete-by interfaces, which have no sort list.
    ResultMsg getDelByInterfaceDAOList(M_EntityModelDAO* model,
                                       std::list<M_DelByInterfaceDAO*>& newlist);
    /// The scene information of `model` placed under this table (parent
    /// kind 2).
    ResultMsg getSceneInfoList(M_EntityModelDAO* model, std::list<M_SceneInfoDAO*>& newlist);
    /// Whether the table belongs to a data-dictionary model.
    bool isBelongToDictionaryModel();

    /// Stores the row. A new table first gets its physical name, _name "_"
    /// _addVersion; in a data-dictionary model its name then loses the "_"
    /// and model ID that filing it appended. A stored table keeps its
    /// physical name, and in a data-dictionary model its stored name.
    /// Logs its start and end.
    ResultMsg save(int commitType = COMMIT_T_IMMEDIATELY) override;

    /// Adds `column` to the table for the version of `model`, which must
    /// hold the table: both versions of the column become the model's, and
    /// the column is stored under this table. Logs its progress.
    ResultMsg addNormalColumnDAO(M_EntityModelDAO* model, M_NormalColumnDAO* column,
                                 int commitType = COMMIT_T_IMMEDIATELY);
    /// Links an interface to the table and stores it.
    ResultMsg addFindByInterfaceDAO(M_FindByInterfaceDAO* face,
                                    int commitType = COMMIT_T_IMMEDIATELY);
    ResultMsg addDelByInterfaceDAO(M_DelByInterfaceDAO* face,
                                   int commitType = COMMIT_T_IMMEDIATELY);
    /// Unlinks an interface (its owner becomes 0) and stores it.
    ResultMsg removeFindByInterfaceDAO(M_FindByInterfaceDAO* face,
                                       int commitType = COMMIT_T_IMMEDIATELY);
    ResultMsg removeDelByInterfaceDAO(M_DelByInterfaceDAO* face,
                                      int commitType = COMMIT_T_IMMEDIATELY);
    /// Places `scene` under this table (parent kind 2) in the scene of
    /// `model` and stores it.
    ResultMsg addSceneInfo(M_EntityModelDAO* model, M_SceneInfoDAO* scene,
                           int commitType = COMMIT_T_IMMEDIATELY);
    /// Appends the table's relation columns and relation tables in the
    /// version of `model`. Relation columns are the columns named "CR" +
    /// name + "ID" of the model's other tables; relation tables are the
    /// model's tables whose name begins with "TR_" + name or ends with "_" +
    /// name (in a data-dictionary model "_" + name + "_" + model ID). The
    /// columns of the relation tables, including those already in
    /// `mnRTableList`, are not listed. A failed read is returned.
    ResultMsg getRelationInfo(M_EntityModelDAO* model, std::list<M_NormalColumnDAO*>& nRColList,
                              std::list<M_EntityTableDAO*>& mnRTableList);
    /// Takes the table out of the version of `model` with what hangs on it
    /// there: its physical table, folder links, interfaces, relation columns
    /// and relation tables, scene information and model link. The table's
    /// row, columns and remaining interfaces go too when no other model
    /// holds the table; what another model still holds stays. Appends a
    /// deletion record ("type,ID#") to `records` for each relation column
    /// (3), relation table (2) and scene information (6) deleted, those of
    /// nested relation-table removals first. Nothing is undone on failure.
    virtual ResultMsg delFromEntityModel(M_EntityModelDAO* model, std::string& records);

    // Rows of the table's physical table in the current work database, as
    // row text (RowText.h). The caller's column objects in a list that these
    // members fill are freed first; the new ones belong to the caller.

    /// Every row: `columnList` gets the key column "id" and the table's
    /// columns in the version of the work database's model, `valueList` one
    /// row text per row, the key first. A blob column reads as empty text.
    ResultMsg getData(std::list<M_NormalColumnDAO*>& columnList,
                      std::list<std::string>& valueList);
    /// Writes row texts whose values belong to `columnList` (first entry the
    /// key "id"): a row whose first value is the key of an existing row
    /// updates it, any other row is added with a new key. Blob columns are
    /// left as they are. Every row is checked before anything is written;
    /// then commits. The first failure is the result.
    ResultMsg saveData(std::list<M_NormalColumnDAO*> columnList, std::list<std::string> valueList);
    /// Deletes every row, then commits.
    ResultMsg delAllData();
    /// Deletes the rows with the given keys, then commits; the first failure
    /// is the result.
    ResultMsg delData(std::vector<int> ids);
    /// The blob of `column` in row `dataId` as a new double[] (free it with
    /// delete[]; null for an empty blob) of `size` doubles.
    ResultMsg getBlobData(M_NormalColumnDAO* column, int dataId, double*& data, int& size);
    /// Writes `size` doubles as the blob of `column` in row `dataId`.
    ResultMsg saveBlobData(M_NormalColumnDAO* column, double* data, int size, int dataId);

    // Base-data rows of a table of a data-dictionary model, in its physical
    // table in the configuration database.

    /// Every base-data row as row text (no key), with the columns of the
    /// highest version that hold values, in slot order.
    ResultMsg exportData(std::list<M_NormalColumnDAO*>& columnList,
                         std::list<std::string>& valueList);
    /// Replaces the base data: rebuilds the physical table with the columns
    /// of the highest version and adds every row (new keys), then commits.
    /// The new table is filled beside the old one first, so that a table
    /// that cannot be built or a row that cannot be added leaves the old
    /// table and rows as they were.
    ResultMsg importData(std::list<M_NormalColumnDAO*> columnList, std::list<std::string> valueList);

    // Source code of the table's generated classes.

    /// Writes into `folderPath` (made when missing) the DAO and Mapper
    /// header and source of this table seen through `model`'s version, its
    /// registration lines and a white-box test header; the paths written go
    /// to `files`. rCode counts the files that could not be written.
    ResultMsg CreateCode(M_EntityModelDAO* model, std::string folderPath,
                         std::list<std::string>& files);
    /// The DAO class name of a table name: without its first two
    /// characters, the next upper-cased, then "DAO" (T_order: OrderDAO).
    static std::string tableNameToDAOName(std::string tableName);

    int _addVersion;            ///< "AddVersion": first model version holding it
    int _countType;             ///< "CountType": 0 many rows, 1 a single row
    int _delVersion;            ///< "DelVersion": first version without it; 999999 when new
    std::string _description;   ///< "Description"
    std::string _displayName;   ///< "DisplayName": display text
    std::string _innerName;     ///< "InnerName": physical table name, set on first save
    int _isDeleted;             ///< "IsDeleted": flag
    int _type;                  ///< "Type": stored and loaded with the row
    int _version;               ///< "Version": model version stored with the table
    std::string _whiteBoxType;  ///< "WhiteBoxType": sections "n:flag" separated by ","
    int _belongToDictionaryModel;  ///< transient: 1 in a data-dictionary model; never stored
};

}  // namespace VantorSpace
