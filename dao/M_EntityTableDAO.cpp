/*
 * Keeps an entity table's metadata in the configuration database and moves the table's rows in the
 * work database and in the base-data tables. A table is shared by model versions, so the reads
 * take a model and keep the columns and interfaces valid in its version, and the removal spares
 * what other models still hold. The navigation reads feed both the removal and the row members,
 * which turn stored values into row texts and back. Naming, removal and import depend on the
 * dictionary flag, which beyond its default 0 is set here by FindByID alone.
 */
#include "M_EntityTableDAO.h"

#include <set>
#include <vector>

#include "DataManager.h"
#include "DeletionRecords.h"
#include "LogManager.h"

#include "DAOFinderTools.h"
#include "M_DelByInterfaceDAO.h"
#include "M_EntityModelDAO.h"
#include "M_EntityTableMapper.h"
#include "M_FindByInterfaceDAO.h"
#include "M_FolderDAO.h"
#include "M_NormalColumnDAO.h"
#include "M_R_FolderTableDAO.h"
#include "M_R_ModelTableDAO.h"
#include "M_SceneInfoDAO.h"
#include "PhysicalTables.h"
#include "RowText.h"
#include "StringHelper.h"
#include "VantorNew.h"

namespace VantorSpace {

namespace {

TypedFinder<M_EntityTableDAO> tables()
{
    return TypedFinder<M_EntityTableDAO>("M_EntityTableDAO");
}

const char* const kNullModel = "ERROR:所属数据模型, 指针不能为NULL。";
const char* const kUnsavedModel = "ERROR:所属数据模型,  _ID不能小于等于0。";
// Also the answer of the interface reads, getRelationInfo and delFromEntityModel to a null model,
// so a change of this text shows in each of them.
const char* const kNullModelForColumns = "所属数据模型指针，不能为NULL。";

/// The keys of `columns`.
std::set<int> columnIDs(const std::list<M_NormalColumnDAO*>& columns)
{
    std::set<int> ids;
    for (const M_NormalColumnDAO* column : columns) {
        ids.insert(column->_ID);
    }
    return ids;
}

/// Whether a parameter list ("12,=,and#15,like") has at least one condition
/// and every condition names one of the columns `known` in its first field.
bool conditionsKnown(const std::string& paraList, const std::set<int>& known)
{
    // With columns 12 and 15 known, "12,=,and#15,like" passes. With 12 alone known it fails at the
    // second condition, so one missing column makes the whole interface unusable.
    const std::vector<std::string> conditions = StringHelper::splitString(paraList, "#");
    if (conditions.empty()) {
        return false;
    }
    for (const std::string& condition : conditions) {
        const std::vector<std::string> fields = StringHelper::splitString(condition, ",");
        // The empty test stands first because front() on an empty vector is undefined.
        if (fields.empty() || known.count(StringHelper::string2int(fields.front())) == 0) {
            return false;
        }
    }
    return true;
}

/// Whether every piece of a sort list ("3,8") names one of the columns
/// `known`; an empty list names none and passes.
bool sortColumnsKnown(const std::string& sortList, const std::set<int>& known)
{
    for (const std::string& piece : StringHelper::splitString(sortList, ",")) {
        if (known.count(StringHelper::string2int(piece)) == 0) {
            return false;
        }
    }
    return true;
}

// The overload for query interfaces, which usableInterfaces picks by the interface type. A sort
// column missing from the version rules the interface out just as a missing condition column does.
bool usable(const M_FindByInterfaceDAO& face, const std::set<int>& known)
{
    return conditionsKnown(face._paraList, known) &&
           sortColumnsKnown(face._sortAttributeList, known);
}

// A delete interface is judged by its conditions alone; no sort list takes part.
bool usable(const M_DelByInterfaceDAO& face, const std::set<int>& known)
{
    return conditionsKnown(face._paraList, known);
}

/// The interfaces of `table` (read with `find`, named `findName` in a
/// failure) together with those already in `list`, kept only when usable in
/// the version of `model`. A failed read leaves `list` as it was.
template <class Face>
ResultMsg usableInterfaces(M_EntityTableDAO& table, M_EntityModelDAO* model,
                           ResultMsg (*find)(int, std::list<Face*>&), const char* findName,
                           std::list<Face*>& list)
{
    if (model == nullptr) {
        return failResult(kNullModelForColumns);
    }
    // Nothing is stored under an unsaved table, so this counts as success, and entries already in
    // list stay without being tested.
    if (table._ID < 1) {
        return ResultMsg();
    }
    // Read into a separate list, so that a failure can free what arrived without touching the
    // caller's entries.
    std::list<Face*> found;
    const ResultMsg read = find(table._ID, found);
    if (read.rCode != RUN_SUCCESS) {
        T_deletePtrList(found);
        return failResult(std::string("ERROR:") + findName + "失败：" + read.rMsg);
    }
    std::list<M_NormalColumnDAO*> columns;
    const ResultMsg result = table.getNormalColumnDAOList(model, columns);
    const std::set<int> known = columnIDs(columns);
    // Only the keys matter from here on. Freeing the columns before the result is tested spares
    // both exits below from doing it.
    T_deletePtrList(columns);
    if (result.rCode != RUN_SUCCESS) {
        T_deletePtrList(found);
        return result;
    }

    // Splicing empties found and passes its objects to list. The caller's earlier entries go
    // through the same test and are deleted when unusable, so the caller must not use other
    // pointers to them afterwards.
    list.splice(list.end(), found);
    std::list<Face*> kept;
    for (Face* face : list) {
        if (face != nullptr && usable(*face, known)) {
            kept.push_back(face);
        } else {
            delete face;
        }
    }
    // The old pointers, deleted ones among them, move into kept and vanish with it; a list of raw
    // pointers deletes no objects.
    list.swap(kept);
    return result;
}

}  // namespace

// A new table starts without a delete version, so its version window has no end yet, and counts as
// no dictionary table until the flag is set.
M_EntityTableDAO::M_EntityTableDAO()
    : M_ObjectDAO(), _addVersion(0), _countType(0), _delVersion(TABLE_DEL_VERSION_NONE),
      _description(""), _displayName(""), _innerName(""), _isDeleted(0), _type(0), _version(0),
      _whiteBoxType(TABLE_WHITE_BOX_ALL), _belongToDictionaryModel(0)
{
    _name = "";
}

M_EntityTableDAO::~M_EntityTableDAO() {}

DAO* M_EntityTableDAO::createObject()
{
    return new M_EntityTableDAO();
}

Mapper* M_EntityTableDAO::createMapper()
{
    return new M_EntityTableMapper();
}

// ---------------------------------------------------------------- finders --

ResultMsg M_EntityTableDAO::FindAll(std::list<M_EntityTableDAO*>& newlist)
{
    // The dictionary flag is not worked out here, unlike in FindByID.
    return tables().all(newlist);
}

// Loads the row and then works out the dictionary flag from the owning model of the highest
// version. With no such row, pnewdao stays as it was. With one, the pointer is replaced and an
// object it held before is not deleted here, so the caller passes null or keeps its own pointer to
// it.
ResultMsg M_EntityTableDAO::FindByID(int id, M_EntityTableDAO*& pnewdao)
{
    M_EntityTableDAO* found = nullptr;
    ResultMsg result = tables().byID(id, found);
    if (found == nullptr) {
        return result;
    }
    pnewdao = found;
    M_EntityModelDAO* owner = nullptr;
    // This call reports success even when no owner exists, so a table that was found is returned
    // as success and a missing owner just leaves the flag as loaded.
    result = found->getMaxVersionEntityModelOwner(owner);
    if (owner != nullptr) {
        found->_belongToDictionaryModel = owner->_type == ENTITY_MODEL_TYPE_DICTIONARY ? 1 : 0;
        delete owner;
    }
    return result;
}

// ------------------------------------------------------------- navigation --

ResultMsg M_EntityTableDAO::getEntityModelOwners(std::list<M_EntityModelDAO*>& newlist)
{
    if (_ID < 1) {
        return ResultMsg();
    }
    std::list<M_R_ModelTableDAO*> relations;
    ResultMsg result = M_R_ModelTableDAO::FindByT_M_EntityTableID(_ID, relations);
    for (const M_R_ModelTableDAO* relation : relations) {
        M_EntityModelDAO* model = nullptr;
        result = M_EntityModelDAO::FindByID(relation->_t_M_EntityModelID, model);
        // A relation whose model row is gone contributes nothing, so the list can be shorter than
        // the number of relations.
        if (model != nullptr) {
            newlist.push_back(model);
        }
    }
    T_deletePtrList(relations);
    return result;
}

// Picks the owner with the highest version and frees the others. The result is success in each
// case, so callers must test model for null to learn that there is no owner. The pointer passed in
// is overwritten without a delete.
ResultMsg M_EntityTableDAO::getMaxVersionEntityModelOwner(M_EntityModelDAO*& model)
{
    std::list<M_EntityModelDAO*> owners;
    getEntityModelOwners(owners);
    M_EntityModelDAO* chosen = nullptr;
    int bestVersion = 0;  // a model of version 0 or below is never taken
    for (M_EntityModelDAO* owner : owners) {
        // With owners of versions 1, 3 and 2, version 1 is taken, replaced and deleted when 3
        // comes, and 2 is deleted at once. Of equal versions the first one stays, because the
        // comparison is strict.
        if (owner->_version > bestVersion) {
            delete chosen;
            chosen = owner;
            bestVersion = owner->_version;
        } else {
            delete owner;
        }
    }
    model = chosen;
    return ResultMsg();
}

// Finds the folders of one model version that hold this table by intersecting two reads: the
// folders of the model and the folder links of the table. The links alone would not do, since they
// also lead to folders of other versions.
ResultMsg M_EntityTableDAO::getFolderOwner(M_EntityModelDAO* model,
                                           std::list<M_FolderDAO*>& newlist)
{
    if (model == nullptr) {
        return failResult(kNullModel);
    }
    if (model->_ID < 1) {
        return failResult(kUnsavedModel);
    }
    if (_ID < 1) {
        return ResultMsg();
    }
    std::list<M_FolderDAO*> modelFolders;
    ResultMsg result = M_FolderDAO::FindByEntityModelID(model->_ID, modelFolders);
    if (result.rCode != RUN_SUCCESS) {
        T_deletePtrList(modelFolders);
        return result;
    }
    std::list<M_R_FolderTableDAO*> relations;
    result = M_R_FolderTableDAO::FindByT_M_EntityTableID(_ID, relations);

    // The set also absorbs a doubled link, so a folder is handed out once however often the table
    // is linked to it.
    std::set<int> filedIn;
    for (const M_R_FolderTableDAO* relation : relations) {
        filedIn.insert(relation->_t_M_FolderID);
    }
    T_deletePtrList(relations);
    for (M_FolderDAO*& folder : modelFolders) {
        if (filedIn.count(folder->_ID) != 0) {
            newlist.push_back(folder);
            // The object now belongs to newlist; clearing the slot keeps the deletion of the
            // leftover folders away from it.
            folder = nullptr;
        }
    }
    T_deletePtrList(modelFolders);
    return result;
}

ResultMsg M_EntityTableDAO::getNormalColumnDAOList(M_EntityModelDAO* model,
                                                   std::list<M_NormalColumnDAO*>& newlist)
{
    if (model == nullptr) {
        return failResult(kNullModelForColumns);
    }
    if (_ID < 1) {
        return ResultMsg();
    }
    std::list<M_NormalColumnDAO*> columns;
    const ResultMsg result = M_NormalColumnDAO::FindByT_M_EntityTableID(_ID, columns);
    for (M_NormalColumnDAO*& column : columns) {
        // The window is half open: a column added in version 2 and deleted in version 4 belongs to
        // versions 2 and 3, and is left out for 1 and 4.
        if (isInVersionWindow(column->_addVersion, column->_delVersion, model->_version)) {
            newlist.push_back(column);
            column = nullptr;
        }
    }
    // Frees the columns outside the window; those handed out have left a null behind.
    T_deletePtrList(columns);
    return result;
}

// The shared template does the work for both kinds of interface. The finder is passed as a pointer
// along with its name, which appears only in the message of a failed read.
ResultMsg M_EntityTableDAO::getFindByInterfaceDAOList(M_EntityModelDAO* model,
                                                      std::list<M_FindByInterfaceDAO*>& newlist)
{
    return usableInterfaces<M_FindByInterfaceDAO>(
        *this, model, &M_FindByInterfaceDAO::FindByT_M_EntityTableID,
        "M_FindByInterfaceDAO::FindByT_M_EntityTableID()", newlist);
}

// Differs from the query interfaces in the finder and in the test, which looks at no sort columns.
ResultMsg M_EntityTableDAO::getDelByInterfaceDAOList(M_EntityModelDAO* model,
                                                     std::list<M_DelByInterfaceDAO*>& newlist)
{
    return usableInterfaces<M_DelByInterfaceDAO>(
        *this, model, &M_DelByInterfaceDAO::FindByT_M_EntityTableID,
        "M_DelByInterfaceDAO::FindByT_M_EntityTableID()", newlist);
}

ResultMsg M_EntityTableDAO::getSceneInfoList(M_EntityModelDAO* model,
                                             std::list<M_SceneInfoDAO*>& newlist)
{
    if (model == nullptr) {
        return failResult(kNullModel);
    }
    if (_ID < 1) {
        return ResultMsg();
    }
    // The model key is part of the search because a table shared by several versions has its scene
    // information kept per version; without it the scenes of the other versions would come back
    // too.
    return M_SceneInfoDAO::FindByModelIDAndParentTypeAndParentID(model->_ID, SCENE_KIND_TABLE,
                                                                 _ID, newlist);
}

// Looks at the loaded flag and does not query the database. An object made by the constructor
// answers false until the flag is set, even if its row belongs to a dictionary model.
bool M_EntityTableDAO::isBelongToDictionaryModel()
{
    return _belongToDictionaryModel == 1;
}

// ------------------------------------------------------------- operations --

namespace {

const char* const kAddColumn = "M_EntityTableDAO::addNormalColumnDAO()";
const char* const kRemoval = "M_EntityTableDAO::delFromEntityModel()";
const char* const kRemovalEnd = "END:M_EntityTableDAO::delFromEntityModel()";

/// The name that a new table of a data-dictionary model keeps: the name that
/// filing it gave it ("Area_Code_12") without its last "_" piece ("Area_Code").
std::string clearTableName(const std::string& name)
{
    const std::vector<std::string> pieces = StringHelper::splitString(name, "_");
    std::string kept;
    // Stopping one piece short drops the suffix, and writing the bound as i + 1 keeps an empty
    // list from wrapping the unsigned size around. A name needs its suffix here: one without "_"
    // has a single piece and gives empty text.
    for (size_t i = 0; i + 1 < pieces.size(); ++i) {
        kept += (i == 0 ? "" : "_") + pieces[i];
    }
    return kept;
}

/// The models other than model row `modelID` that hold table `tableID`
/// through a model-table relation; `linked` tells whether any relation to
/// another model row is there at all, also one whose model row is gone
/// (such a relation keeps the table's row, as the removal's last step
/// sees it).
ResultMsg otherHolders(int tableID, int modelID, OwnedList<M_EntityModelDAO>& holders,
                       bool* linked = nullptr)
{
    OwnedList<M_R_ModelTableDAO> relations;
    ResultMsg rm = M_R_ModelTableDAO::FindByT_M_EntityTableID(tableID, relations.items);
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    // Seeding the set with the model itself skips its own relation by the same test that skips
    // doubled relations.
    std::set<int> seen = {modelID};
    for (const M_R_ModelTableDAO* relation : relations.items) {
        if (!seen.insert(relation->_t_M_EntityModelID).second) {
            continue;
        }
        // Set before the model is looked up, so a relation whose model row is gone still counts as
        // a link, although it adds no holder.
        if (linked != nullptr) {
            *linked = true;
        }
        M_EntityModelDAO* model = nullptr;
        rm = M_EntityModelDAO::FindByID(relation->_t_M_EntityModelID, model);
        if (model != nullptr) {
            holders.items.push_back(model);
        } else if (rm.rCode != RUN_SUCCESS) {
            // A lookup that finds nothing but succeeds means that the model row is gone, and the
            // walk goes on. Only a failed lookup ends it.
            return rm;
        }
    }
    return ResultMsg();
}

/// Whether the relation column `column` still belongs to a version of a
/// model other than `modelID`: a model that holds the column's table and
/// whose version lies in the column's window.
ResultMsg heldElsewhere(const M_NormalColumnDAO& column, int modelID, bool& held)
{
    // The window test uses the version of each other holder: a column added in 3 and not deleted
    // is free to go when the only other holder has version 2, and is held when that holder has
    // version 4. The caller looks at the result first, because after a failure held may rest on a
    // partial list.
    held = false;
    OwnedList<M_EntityModelDAO> holders;
    const ResultMsg rm = otherHolders(column._t_M_EntityTableID, modelID, holders);
    for (const M_EntityModelDAO* model : holders.items) {
        if (isInVersionWindow(column._addVersion, column._delVersion, model->_version)) {
            held = true;
        }
    }
    return rm;
}

/// Deletes, with commit type 0, the interfaces of `table` that are usable in
/// the version of `model` (read by `usableIn`), except those that a model of
/// `holders` can still use. The first failed deletion is returned with
/// `failText` in front.
template <class Face>
ResultMsg deleteUsableInterfaces(M_EntityTableDAO& table, M_EntityModelDAO* model,
                                 const OwnedList<M_EntityModelDAO>& holders,
                                 ResultMsg (M_EntityTableDAO::*usableIn)(M_EntityModelDAO*,
                                                                         std::list<Face*>&),
                                 const char* readText, const char* failText)
{
    OwnedList<Face> faces;
    ResultMsg rm = (table.*usableIn)(model, faces.items);
    if (rm.rCode != RUN_SUCCESS) {
        return failedStep(readText, rm);
    }
    // The holders are all read before the first deletion, so a failed read leaves every interface
    // in place. If the model can use interfaces 5 and 6 and a holder can use 6, only 5 is deleted.
    std::set<int> keep;
    for (M_EntityModelDAO* holder : holders.items) {
        OwnedList<Face> kept;
        // The same member that read the model's interfaces is asked again for the holder's
        // version, so both sides are judged by one rule.
        const ResultMsg read = (table.*usableIn)(holder, kept.items);
        if (read.rCode != RUN_SUCCESS) {
            return failedStep(readText, read);
        }
        for (const Face* face : kept.items) {
            keep.insert(face->_ID);
        }
    }
    for (Face* face : faces.items) {
        if (keep.count(face->_ID) != 0) {
            continue;
        }
        rm = face->delself(0);
        if (rm.rCode != RUN_SUCCESS) {
            return failedStep(failText, rm);
        }
    }
    return rm;
}

/// Deletes, with commit type 0, every interface still owned by table
/// `tableID` (read with `find`).
template <class Face>
ResultMsg deleteAllInterfaces(int tableID, ResultMsg (*find)(int, std::list<Face*>&))
{
    OwnedList<Face> faces;
    ResultMsg rm = find(tableID, faces.items);
    // The condition lets a failed read skip the loop altogether and a failed deletion end it, and
    // rm then holds that failure. Unlike deleteUsableInterfaces, this asks neither for versions
    // nor for other holders, so it may run only once no model holds the table.
    for (auto it = faces.items.begin(); rm.rCode == RUN_SUCCESS && it != faces.items.end(); ++it) {
        rm = (*it)->delself(0);
    }
    return rm;
}

}  // namespace

ResultMsg M_EntityTableDAO::addFindByInterfaceDAO(M_FindByInterfaceDAO* face, int commitType)
{
    // The link field is reached through the face itself, so null has to be refused before the
    // relation tool is called.
    if (face == nullptr) {
        return nullArgument("M_EntityTableDAO::addFindByInterfaceDAO()", "查询接口");
    }
    return RelationDataTool(this).add1N(face, face->_t_M_EntityTableID, commitType);
}

ResultMsg M_EntityTableDAO::addDelByInterfaceDAO(M_DelByInterfaceDAO* face, int commitType)
{
    // Same guard as for query interfaces: the call below reads a member of the face.
    if (face == nullptr) {
        return nullArgument("M_EntityTableDAO::addDelByInterfaceDAO()", "删除接口");
    }
    return RelationDataTool(this).add1N(face, face->_t_M_EntityTableID, commitType);
}

ResultMsg M_EntityTableDAO::removeFindByInterfaceDAO(M_FindByInterfaceDAO* face, int commitType)
{
    // Null is refused before the table's own key is looked at, so with both wrong the message is
    // about the interface.
    if (face == nullptr) {
        return nullArgument("M_EntityTableDAO::removeFindByInterfaceDAO()", "查询接口");
    }
    if (_ID < 1) {
        // An interface of no table would lose its own table's link.
        return unsavedObject("M_EntityTableDAO::removeFindByInterfaceDAO()", "数据类");
    }
    return RelationDataTool(this).remove1N(face, face->_t_M_EntityTableID, commitType);
}

ResultMsg M_EntityTableDAO::removeDelByInterfaceDAO(M_DelByInterfaceDAO* face, int commitType)
{
    // The two guards stand in the same order as for query interfaces, and both have to pass before
    // the link is touched.
    if (face == nullptr) {
        return nullArgument("M_EntityTableDAO::removeDelByInterfaceDAO()", "删除接口");
    }
    if (_ID < 1) {
        // An interface of no table would lose its own table's link.
        return unsavedObject("M_EntityTableDAO::removeDelByInterfaceDAO()", "数据类");
    }
    return RelationDataTool(this).remove1N(face, face->_t_M_EntityTableID, commitType);
}

ResultMsg M_EntityTableDAO::addSceneInfo(M_EntityModelDAO* model, M_SceneInfoDAO* scene,
                                         int commitType)
{
    if (model == nullptr) {
        return nullArgument("M_EntityTableDAO::addSceneInfo()", "所属数据模型");
    }
    if (scene == nullptr) {
        return nullArgument("M_EntityTableDAO::addSceneInfo()", "场景信息");
    }
    // Kind and model key are filled in before the store because getSceneInfoList finds a scene by
    // exactly these two and the parent key. What the caller had put there is overwritten.
    scene->_parentType = SCENE_KIND_TABLE;
    scene->_entityModelID = model->_ID;
    return RelationDataTool(this).add1N(scene, scene->_parentID, commitType);
}

// Checks the arguments, makes sure that the model really holds this table, stamps the column with
// the model's version, stores it and rebuilds the metadata cache, in that order. A refused call
// leaves the column object unchanged.
ResultMsg M_EntityTableDAO::addNormalColumnDAO(M_EntityModelDAO* model, M_NormalColumnDAO* column,
                                               int commitType)
{
    runLog().appendMsg("[RUN]:M_EntityTableDAO::addNormalColumnDAO(): tableName = " + _name);
    // Built once up front, since three failing exits end the log with the same line.
    const std::string closing = std::string("[RUN_END]: ") + kAddColumn + "失败。tableName = " + _name;
    ResultMsg rm;
    if (model == nullptr || column == nullptr) {
        rm = failResult(model == nullptr ? kNullModelForColumns : "待添加属性的指针，不能为NULL。");
        runLog().appendError("M_EntityTableDAO::addNormalColumnDAO() ", rm.rMsg);
        runLog().appendMsg(closing);
        return rm;
    }

    OwnedList<M_EntityModelDAO> owners;
    getEntityModelOwners(owners.items);
    bool belongs = false;
    for (const M_EntityModelDAO* owner : owners.items) {
        // Keys are compared, not pointers, so the caller's model can be a different object for the
        // same row. Owners that could not be read are missing from the list and lead to the
        // refusal below.
        belongs = belongs || owner->_ID == model->_ID;
    }
    if (!belongs) {
        rm = failResult("此数据类不属于输入的数据模型指针，请更改输入的数据模型。");
        runLog().appendError("M_EntityTableDAO::addNormalColumnDAO()：getEntityModelOwners() ",
                             rm.rMsg);
        runLog().appendMsg(closing);
        return rm;
    }

    // The column's window starts here: in a model of version 3 it belongs to version 3 and later
    // ones, while versions 1 and 2 keep their shape. It has to be set before add1N, which stores
    // the column.
    column->_addVersion = model->_version;
    column->_version = model->_version;
    rm = RelationDataTool(this).add1N(column, column->_t_M_EntityTableID, commitType);
    if (rm.rCode != RUN_SUCCESS) {
        rm = failedStep("rdt.add1N 失败。", rm);
        runLog().appendError("M_EntityTableDAO::addNormalColumnDAO()：rdt.add1N() ", rm.rMsg);
        runLog().appendMsg(closing);
        return rm;
    }
    // The result is the cache's own. A failure from this line comes after the column was stored,
    // so it does not mean that the column has to be added again.
    return VantorNew::getCurrVtrConfigIDM()->initialMetaDataCache();
}

// Settles the names before the row is stored. The physical name is set only for a new table, so
// later saves leave it alone and the link to the physical table holds.
ResultMsg M_EntityTableDAO::save(int commitType)
{
    runLog().appendMsg("[RUN]: M_EntityTableDAO::save(): tableName = " + _name);
    if (_ID < 1) {
        // Must come before the name is shortened. With add version 1, "Area_Code_12" gets the
        // physical name "Area_Code_12_1", and in a dictionary model the name then becomes
        // "Area_Code". In the reverse order the suffix would be lost from the physical name as
        // well.
        _innerName = _name + "_" + StringHelper::int2String(_addVersion);
        if (isBelongToDictionaryModel()) {
            _name = clearTableName(_name);
        }
    } else if (isBelongToDictionaryModel()) {
        // A stored dictionary table keeps the name in its row: whatever the caller set is replaced
        // by it. If the row cannot be read, the name stays as the caller left it.
        OwnedPtr<M_EntityTableDAO> stored;
        FindByID(_ID, stored.ptr);
        if (stored.ptr != nullptr) {
            _name = stored.ptr->_name;
        }
    }

    ResultMsg rm = M_ObjectDAO::save(commitType);
    if (rm.rCode != RUN_SUCCESS) {
        rm.rMsg = "数据类自保存M_ObjectDAO::save()失败：" + rm.rMsg;
        runLog().appendError("M_EntityTableDAO::save():M_ObjectDAO::save() ", rm.rMsg);
        return rm;
    }
    runLog().appendMsg("[RUN_END]: M_EntityTableDAO::save(): tableName = " + _name);
    return rm;
}

// Finds what represents relations to this table in a model, going purely by names. For a table
// "User" that is a column "CRUserID" in another table, and tables whose names start with "TR_User"
// or end with "_User". The objects moved into the two lists belong to the caller.
ResultMsg M_EntityTableDAO::getRelationInfo(M_EntityModelDAO* model,
                                            std::list<M_NormalColumnDAO*>& nRColList,
                                            std::list<M_EntityTableDAO*>& mnRTableList)
{
    if (model == nullptr) {
        return failResult(kNullModelForColumns);
    }
    const std::string nColName = "CR" + _name + "ID";
    const std::string mnTableNameStart = "TR_" + _name;
    std::string mnTableNameEnd = "_" + _name;
    if (model->_type == ENTITY_MODEL_TYPE_DICTIONARY) {
        // In a dictionary model of key 12 the ending sought becomes "_User_12", whereas the start
        // and the column name stay the same.
        mnTableNameEnd += "_" + StringHelper::int2String(model->_ID);
    }

    OwnedList<M_EntityTableDAO> tables;
    // Not a pure read: the model's walk also deletes relation rows whose table is gone or lies
    // outside the version window.
    ResultMsg rm = model->getEntityTableList(tables.items);
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    for (M_EntityTableDAO*& table : tables.items) {
        if (StringHelper::stringStartWith(table->_name, mnTableNameStart) ||
            StringHelper::stringEndWith(table->_name, mnTableNameEnd)) {
            mnRTableList.push_back(table);
            // Clearing the slot keeps the owning list from freeing a table that now belongs to the
            // caller.
            table = nullptr;
        }
    }

    OwnedList<M_NormalColumnDAO> columns;
    rm = model->getNormalColumnList(columns.items);
    if (rm.rCode != RUN_SUCCESS) {
        // The tables found above are already in mnRTableList at this point, so the caller owns
        // them even though the call failed.
        return rm;
    }
    std::set<int> relationTables;
    for (const M_EntityTableDAO* table : mnRTableList) {
        // The list can hold entries from before this call, so null is possible. Their tables count
        // as relation tables too.
        if (table != nullptr) {
            relationTables.insert(table->_ID);
        }
    }
    for (M_NormalColumnDAO*& column : columns.items) {
        // A matching column inside a relation table is left out because it goes when that table is
        // removed. Listed as well, it would be deleted a second time.
        if (column->_name == nColName && relationTables.count(column->_t_M_EntityTableID) == 0) {
            nRColList.push_back(column);
            column = nullptr;
        }
    }
    return ResultMsg();
}

// Takes the table out of one model version and, when no other model is linked to it, deletes the
// table itself. The order matters: holders are read first, then come the physical table, folder
// links, interfaces, relations, scenes, base data, the model link and at last the row. A failing
// step ends the removal without undoing the earlier ones. The records list what went along with
// the table but not the table itself, which the caller has to add.
ResultMsg M_EntityTableDAO::delFromEntityModel(M_EntityModelDAO* model, std::string& records)
{
    runLog().appendMsg(std::string("RUN:") + kRemoval);
    if (model == nullptr) {
        return failResult(kNullModelForColumns);
    }
    // What other models hold stays for them; read before anything changes.
    OwnedList<M_EntityModelDAO> holders;
    bool linkedElsewhere = false;
    ResultMsg rm = otherHolders(_ID, model->_ID, holders, &linkedElsewhere);
    if (rm.rCode != RUN_SUCCESS) {
        return failedStep("ERROR:M_R_ModelTableDAO::FindByT_M_EntityTableID()失败:", rm);
    }

    // The physical table. The commit's result counts only when the removal
    // itself succeeded.
    MetaDataManager* mdm = VantorNew::getCurrVtrConfigMDM();
    // The physical table goes before the metadata, so when this fails no folder link, interface or
    // column row has been deleted yet.
    rm = mdm->delMTableByIdFromEntityModel(_ID, model->_ID);
    const ResultMsg committed = mdm->getPSession()->commit();
    if (rm.rCode == RUN_SUCCESS) {
        rm = committed;
    }
    if (rm.rCode != RUN_SUCCESS) {
        return failedStep("delMTableByIdFromEntityModel()失败:", rm);
    }

    // Folder links within the model.
    {
        OwnedList<M_FolderDAO> folders;
        OwnedList<M_R_FolderTableDAO> links;
        rm = M_FolderDAO::FindByEntityModelID(model->_ID, folders.items);
        if (rm.rCode == RUN_SUCCESS) {
            rm = M_R_FolderTableDAO::FindByT_M_EntityTableID(_ID, links.items);
        }
        if (rm.rCode != RUN_SUCCESS) {
            return failedStep("ERROR:数据类的数据模块关联信息读取失败:", rm);
        }
        for (const M_FolderDAO* folder : folders.items) {
            for (M_R_FolderTableDAO* link : links.items) {
                // The links of the table cover the folders of other versions too. Only those into
                // a folder of this model are deleted, so the table stays filed elsewhere.
                if (link->_t_M_FolderID != folder->_ID) {
                    continue;
                }
                rm = link->delself(0);
                if (rm.rCode != RUN_SUCCESS) {
                    return failedStep("M_R_FolderTableDAO()->delself()失败:", rm);
                }
            }
        }
        runLog().appendMsg("RUN:M_EntityTableDAO::delFromEntityModel:ft->delself()()");
    }

    // Has to run while the columns are still there, since whether an interface is usable is judged
    // by them. Later it would find nothing usable and leave the rows to the final clean-up, which
    // a table held by another model does not reach.
    rm = deleteUsableInterfaces<M_FindByInterfaceDAO>(
        *this, model, holders, &M_EntityTableDAO::getFindByInterfaceDAOList,
        "ERROR:M_EntityTableDAO::getFindByInterfaceDAOList()失败:",
        "ERROR:M_FindByInterfaceDAO()->delself()失败:");
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    runLog().appendMsg("RUN:1");
    rm = deleteUsableInterfaces<M_DelByInterfaceDAO>(
        *this, model, holders, &M_EntityTableDAO::getDelByInterfaceDAOList,
        "ERROR:M_EntityTableDAO::getDelByInterfaceDAOList()失败:",
        "ERROR:M_DelByInterfaceDAO()->delself()失败:");
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    runLog().appendMsg("RUN:2");

    std::string resultIDStr;  // this removal's own records
    {
        OwnedList<M_NormalColumnDAO> relationColumns;
        OwnedList<M_EntityTableDAO> relationTables;
        rm = getRelationInfo(model, relationColumns.items, relationTables.items);
        if (rm.rCode != RUN_SUCCESS) {
            return failedStep("ERROR:M_EntityTableDAO::getRelationInfo()失败:", rm);
        }
        for (M_NormalColumnDAO* column : relationColumns.items) {
            bool held = false;
            // Asked about the table that contains the column, which is not the table being
            // removed. If another version still holds that table with this column in its window,
            // the column stays and is not recorded.
            rm = heldElsewhere(*column, model->_ID, held);
            if (rm.rCode == RUN_SUCCESS && !held) {
                rm = column->delself(0);
                if (rm.rCode == RUN_SUCCESS) {
                    resultIDStr += deletionRecord(RECORD_NORMAL_COLUMN, column->_ID);
                }
            }
            if (rm.rCode != RUN_SUCCESS) {
                return failedStep("ERROR:关系相关的M_NormalColumnDAO()->delself()失败:", rm);
            }
        }
        runLog().appendMsg("RUN:3");

        // A relation table can also be one of another relation table: then
        // that one's removal took it out already and reported it.
        std::set<int> removed;
        for (M_EntityTableDAO* table : relationTables.items) {
            const int id = table->_ID;
            if (removed.count(id) != 0) {
                continue;
            }
            std::string nested;
            // The recursion comes to an end because a matching name is longer than the name it was
            // derived from: it contains that name plus at least "_". For the same reason a table
            // does not match itself.
            rm = table->delFromEntityModel(model, nested);
            // Added before the result is tested, so what the nested removal reported is passed on
            // even when it failed halfway.
            records += nested;
            if (rm.rCode != RUN_SUCCESS) {
                return failedStep("ERROR:关系相关的M_EntityTableDAO()->delself()失败:", rm);
            }
            for (const DeletionRecord& record : readDeletionRecords(nested)) {
                if (record.type == RECORD_ENTITY_TABLE) {
                    // If removing "TR_User_Role" also took out a table listed later, that table's
                    // key gets into the set here and the loop passes over it instead of removing
                    // it twice.
                    removed.insert(record.id);
                }
            }
            // The nested call does not record its own table, so this is done here, after it has
            // succeeded.
            resultIDStr += deletionRecord(RECORD_ENTITY_TABLE, id);
        }
        runLog().appendMsg("RUN:4");
    }

    {
        OwnedList<M_SceneInfoDAO> scenes;
        // Limited to the model row, so scenes that other versions keep for the same table are not
        // touched.
        rm = M_SceneInfoDAO::FindByModelIDAndParentTypeAndParentID(model->_ID, SCENE_KIND_TABLE,
                                                                   _ID, scenes.items);
        if (rm.rCode != RUN_SUCCESS) {
            return failedStep("ERROR:M_SceneInfoDAO::FindByModelIDAndParentTypeAndParentID()失败:",
                              rm);
        }
        rm = deleteSceneInfos(scenes.items, resultIDStr);
        if (rm.rCode != RUN_SUCCESS) {
            return rm;
        }
    }
    if (resultIDStr.size() >= 2) {
        records += resultIDStr;
    }
    runLog().appendMsg("RUN:5");

    // The base-data table of a dictionary table goes with the last model
    // that holds the table.
    if (isBelongToDictionaryModel() && !linkedElsewhere) {
        // The flag was read at the start, so it does not matter that the model link is still
        // there. A relation whose model row is gone counts as well and keeps the base data. The
        // outcome is not looked at, so a failure here does not stop the removal.
        VantorNew::getCurrVtrConfigIDM()->delTableInstance(_innerName);
    }
    runLog().appendMsg("RUN:6");

    // The model link.
    {
        OwnedPtr<M_R_ModelTableDAO> link;
        rm = M_R_ModelTableDAO::FindByModelIDAndTableID(model->_ID, _ID, link.ptr);
        // A link that is no longer there counts as removed, since the search then succeeds with
        // null.
        if (rm.rCode == RUN_SUCCESS && link.ptr != nullptr) {
            rm = link.ptr->delself(0);
        }
        if (rm.rCode != RUN_SUCCESS) {
            rm = failResult("错误：删除数据模型与数据类的关联信息失败。");
            runLog().appendError("M_EntityTableDAO::delFromEntityModel:M_R_ModelTableDAO->delself() ",
                                 rm.rMsg);
            runLog().appendMsg(kRemovalEnd);
            return rm;
        }
    }

    // Held by another model: the row, the columns and the interfaces stay.
    {
        OwnedList<M_R_ModelTableDAO> remaining;
        // Read again after the own link was deleted, so what is left belongs to other model rows.
        // Before that deletion the list would not be empty and the table would never go.
        const ResultMsg read = M_R_ModelTableDAO::FindByT_M_EntityTableID(_ID, remaining.items);
        if (read.rCode != RUN_SUCCESS) {
            runLog().appendMsg(kRemovalEnd);
            return failedStep("ERROR:M_R_ModelTableDAO::FindByT_M_EntityTableID()失败:", read);
        }
        if (!remaining.items.empty()) {
            runLog().appendMsg(kRemovalEnd);
            return rm;
        }
    }

    {
        OwnedList<M_NormalColumnDAO> columns;
        // All versions are read here, not just the window of this model, because with the table
        // gone no version can use its columns.
        rm = M_NormalColumnDAO::FindByT_M_EntityTableID(_ID, columns.items);
        for (auto it = columns.items.begin(); rm.rCode == RUN_SUCCESS && it != columns.items.end();
             ++it) {
            rm = (*it)->delself(0);
        }
        if (rm.rCode != RUN_SUCCESS) {
            rm = failResult("错误：删除数据属性失败。");
            runLog().appendError("M_EntityTableDAO::delFromEntityModel:M_NormalColumnDAO->delself() ",
                                 rm.rMsg);
            runLog().appendMsg(kRemovalEnd);
            return rm;
        }
    }

    // Interfaces that no version could use would otherwise point at a
    // table that is gone.
    const char* failedKind = "M_FindByInterfaceDAO";
    rm = deleteAllInterfaces<M_FindByInterfaceDAO>(_ID, &M_FindByInterfaceDAO::FindByT_M_EntityTableID);
    if (rm.rCode == RUN_SUCCESS) {
        // Switched before the second call, so that the log names the kind whose deletion failed.
        failedKind = "M_DelByInterfaceDAO";
        rm = deleteAllInterfaces<M_DelByInterfaceDAO>(_ID, &M_DelByInterfaceDAO::FindByT_M_EntityTableID);
    }
    if (rm.rCode != RUN_SUCCESS) {
        rm = failResult("错误：删除数据类的接口失败。");
        runLog().appendError(std::string("M_EntityTableDAO::delFromEntityModel:") + failedKind +
                                 "->delself() ",
                             rm.rMsg);
        runLog().appendMsg(kRemovalEnd);
        return rm;
    }

    // The row goes last, so a failure above cannot leave columns or interfaces behind without
    // their table.
    rm = M_ObjectDAO::delself(0);
    if (rm.rCode != RUN_SUCCESS) {
        rm = failResult("错误：删除数据类自身失败。");
        runLog().appendError("M_EntityTableDAO::delFromEntityModel:M_ObjectDAO->delself() ", rm.rMsg);
        runLog().appendMsg(kRemovalEnd);
        return rm;
    }
    runLog().appendMsg(kRemovalEnd);
    return rm;
}

// --------------------------------------------------------------- row data --

namespace {

/// The answer for a table without columns in the version read: nothing to
/// move, `text` says so.
ResultMsg noColumns(const char* text, int code = RUN_SUCCESS)
{
    // Success by default, as moving nothing is no failure. importData passes RUN_FAIL when it was
    // given rows that cannot be stored.
    ResultMsg none;
    none.rCode = code;
    none.rMsg = text;
    return none;
}

/// The physical columns of `columns` in a row request, after `first`.
std::vector<MNormalColumn> requestOf(const std::list<M_NormalColumnDAO*>& columns,
                                     std::vector<MNormalColumn> first = {})
{
    // The order of the list becomes the order of the request. Columns passed in first stay in
    // front, which is how getData gets the key to lead.
    for (const M_NormalColumnDAO* column : columns) {
        first.push_back(column->physicalColumn());
    }
    return first;
}

/// The column object of the key "id" that leads every column list of rows.
M_NormalColumnDAO* keyColumn()
{
    // The key is no stored column of the table, so the object is made by hand and carries no key
    // of its own. The caller owns it.
    M_NormalColumnDAO* key = new M_NormalColumnDAO();
    key->_name = "id";
    key->_innerName = "id";
    key->_dataType = COLUMN_DATA_INT;
    return key;
}

/// A copy of the column of `columns` whose physical name is `innerName`,
/// or null.
M_NormalColumnDAO* copyOfColumn(const std::list<M_NormalColumnDAO*>& columns,
                                const std::string& innerName)
{
    for (const M_NormalColumnDAO* column : columns) {
        if (column->_innerName == innerName) {
            // A copy, because the loaded columns are freed by their owning list while the result
            // goes on to the caller.
            return new M_NormalColumnDAO(*column);
        }
    }
    return nullptr;
}

/// Reads every row of `table` on `idm` with the columns `request` and hands
/// them out as row texts in `valueList`, with copies of the columns of
/// `loaded` in the order of the slots in `columnList`, empty on entry (a
/// slot that names none of them, the key, adds nothing). A blob column
/// reads as empty text when `blobsEmpty` is set. With no row: "未查询到数据。"
/// and a copy of every loaded column. A failed read is returned as it is; a
/// value that row text cannot carry fails and hands out nothing.
ResultMsg readRowsAsText(InstanceDataManager* idm, const std::string& table,
                         const std::vector<MNormalColumn>& request,
                         const std::list<M_NormalColumnDAO*>& loaded, bool blobsEmpty,
                         std::list<M_NormalColumnDAO*>& columnList,
                         std::list<std::string>& valueList)
{
    std::list<ITableData> rows;
    // The empty condition list asks for the whole table; all rows are in memory before the first
    // is converted.
    ResultMsg rm = idm->getITableData(table, request, {}, rows, nullptr);
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    if (rows.empty()) {
        for (const M_NormalColumnDAO* column : loaded) {
            // No slot tells the order here, so the copies follow the loaded columns. The result
            // remains a success and only the message tells of the missing data.
            columnList.push_back(new M_NormalColumnDAO(*column));
        }
        rm.rMsg = "未查询到数据。";
        return rm;
    }
    const ITableData& first = rows.front();
    // The first row sets the width and the slot names, and the later rows are read by the same
    // positions.
    const int n = first._colNum;
    std::vector<bool> blank(n > 0 ? n : 0, false);
    for (int i = 0; i < n; ++i) {
        // Goes by the slots and not by the loaded list, so that the columns line up with the
        // values in the texts. The key slot matches no loaded column and adds none, though its
        // value stays in the text.
        M_NormalColumnDAO* copy = copyOfColumn(loaded, first._cloInnerName[i]);
        if (copy != nullptr) {
            blank[i] = blobsEmpty && isBlobDataType(copy->_dataType);
            columnList.push_back(copy);
        }
    }
    std::list<std::string> texts;
    int number = 0;
    for (ITableData& row : rows) {
        ++number;
        std::vector<std::string> values(row._colValue, row._colValue + n);
        for (int i = 0; i < n; ++i) {
            if (blank[i]) {
                // Cleared before the check below, so the content of a blob cannot make the row
                // fail.
                values[i].clear();
            }
        }
        // A value that row text cannot carry would come back changed.
        const int misfit = rowTextMisfit(values);
        if (misfit >= 0) {
            // The copies made above are taken back. valueList has not been touched yet, since the
            // texts gather in a local list until all rows have passed.
            T_deletePtrList(columnList);
            columnList.clear();
            return failResult("ERROR: 第" + StringHelper::int2String(number) + "行列 " +
                              first._cloInnerName[misfit] +
                              " 的值无法以行文本表示（含\"@#@\"、以\"@#\"结尾或等于空值标记）。");
        }
        texts.push_back(writeRowText(values));
    }
    valueList.splice(valueList.end(), texts);
    return rm;
}

/// The values of every row text of `valueList`, each checked to hold one
/// value per column of a list of `columns` columns. Nothing is written
/// before every row has passed.
ResultMsg readRows(const std::list<std::string>& valueList, size_t columns,
                   std::vector<std::vector<std::string>>& rows)
{
    int number = 0;
    // For three columns, a text with two values fails, and the message names the row, counted from
    // 1. On failure rows may hold the rows before it, so callers stop there. An empty list passes
    // and gives no rows.
    for (const std::string& text : valueList) {
        ++number;
        std::vector<std::string> values;
        ResultMsg rm = readRowText(text, values);
        if (rm.rCode == RUN_SUCCESS && values.size() != columns) {
            rm = failResult("ERROR: 行数据的值个数与列数不符：" +
                            StringHelper::int2String(static_cast<int>(values.size())) + " 个值，" +
                            StringHelper::int2String(static_cast<int>(columns)) + " 列。");
        }
        if (rm.rCode != RUN_SUCCESS) {
            return prefixedResult("第" + StringHelper::int2String(number) + "行：", rm);
        }
        rows.push_back(std::move(values));
    }
    return ResultMsg();
}

/// Checks a column list given with rows: no null entry and no more columns
/// than a row holds.
ResultMsg checkColumnList(const std::list<M_NormalColumnDAO*>& columnList)
{
    for (const M_NormalColumnDAO* column : columnList) {
        if (column == nullptr) {
            return failResult("ERROR: 列清单中有空指针。");
        }
    }
    // rowOf writes into the fixed slots of a row without checking the bound, so a list that is too
    // long has to be turned away here.
    if (columnList.size() > static_cast<size_t>(ITABLEDATA_MAX_COLS)) {
        return failResult("ERROR: 列清单的列数多于一行所能容纳的" +
                          StringHelper::int2String(ITABLEDATA_MAX_COLS) + "列。");
    }
    return ResultMsg();
}

/// One row of `table`: a slot for each column of `columns` with the value of
/// the same position, except the columns marked in `skip`.
ITableData rowOf(const std::string& table, const std::vector<const M_NormalColumnDAO*>& columns,
                 const std::vector<std::string>& values, const std::vector<bool>& skip)
{
    ITableData row;
    row._tableInnerName = table;
    row._colNum = 0;
    // Skipped columns leave no gap: for id, name, photo and age with id and photo skipped, name
    // lands in slot 0 and age in slot 1. values and skip must be as long as columns, which
    // readRows and the callers see to.
    for (size_t i = 0; i < columns.size(); ++i) {
        if (skip[i]) {
            continue;
        }
        row._cloInnerName[row._colNum] = columns[i]->_innerName;
        row._colType[row._colNum] = columns[i]->_dataType;
        row._colValue[row._colNum] = values[i];
        ++row._colNum;
    }
    return row;
}

/// The commit after a change: its result counts only when `done`, the
/// change's own result, succeeded.
ResultMsg commitAfter(InstanceDataManager* idm, const ResultMsg& done)
{
    // The commit is issued after a failure too, so it covers the changes made before the failing
    // one, while the caller gets the failure.
    const ResultMsg committed = idm->getPSession()->commit();
    return done.rCode != RUN_SUCCESS ? done : committed;
}

}  // namespace

ResultMsg M_EntityTableDAO::getData(std::list<M_NormalColumnDAO*>& columnList,
                                    std::list<std::string>& valueList)
{
    // The objects in columnList are deleted at once, even if the call fails later. valueList is
    // not cleared; new texts are added at its end.
    T_deletePtrList(columnList);
    columnList.clear();

    OwnedPtr<M_EntityModelDAO> model;
    ResultMsg rm = M_EntityModelDAO::getInstanceInfo(VantorNew::getCurrentWorkDB(), model.ptr);
    // Both tests are needed: a failed lookup can still hand out a model object, but that one
    // matches no stored version.
    if (model.ptr == nullptr || rm.rCode != RUN_SUCCESS) {
        // Without the model version of the configuration database the columns
        // of the work database's version are unknown; getInstanceInfo has
        // logged why.
        const ResultMsg missing = failResult("找不到所属数据模型信息。");
        runLog().appendError("M_EntityTableDAO::getData() 找不到所属数据模型信息。", missing.rMsg);
        return missing;
    }

    OwnedList<M_NormalColumnDAO> loaded;
    rm = getNormalColumnDAOList(model.ptr, loaded.items);
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    if (loaded.items.empty()) {
        return noColumns("该数据类没有属性，不需要继续导出数据。");
    }
    std::unique_ptr<M_NormalColumnDAO> key(keyColumn());
    // The key leads the request, so the first value of each text is the row's id. saveData expects
    // that same layout.
    const std::vector<MNormalColumn> request = requestOf(loaded.items, {key->physicalColumn()});

    std::list<M_NormalColumnDAO*> columns;
    std::list<std::string> texts;
    rm = readRowsAsText(VantorNew::getCurrentWorkDBIDM(), _innerName, request, loaded.items, true,
                        columns, texts);
    if (rm.rCode != RUN_SUCCESS) {
        T_deletePtrList(columns);
        return rm;
    }
    // The key column is put in front by hand because readRowsAsText adds no column for it. From
    // here on both lists belong to the caller.
    columnList.push_back(key.release());
    columnList.splice(columnList.end(), columns);
    valueList.splice(valueList.end(), texts);
    return rm;
}

// Writes row texts in the layout of getData to the work database: a row whose key exists is
// updated, another one is added. Columns and texts are all checked first, so a malformed row near
// the end stops the call before anything is written.
ResultMsg M_EntityTableDAO::saveData(std::list<M_NormalColumnDAO*> columnList,
                                     std::list<std::string> valueList)
{
    runLog().appendMsg("RUN:" + _displayName + "::M_EntityTableDAO::saveData()");
    // Both exits go through this, so the log gets its closing line whatever the result.
    const auto done = [&](const ResultMsg& rm) {
        runLog().appendMsg("RUN_END:" + _displayName + "::M_EntityTableDAO::saveData()");
        return rm;
    };
    ResultMsg rm = checkColumnList(columnList);
    if (rm.rCode == RUN_SUCCESS &&
        (columnList.empty() || columnList.front()->_innerName != "id")) {
        rm = failResult("ERROR: 列清单的第一列必须是键 id。");
    }
    std::vector<std::vector<std::string>> rows;
    if (rm.rCode == RUN_SUCCESS) {
        rm = readRows(valueList, columnList.size(), rows);
    }
    if (rm.rCode != RUN_SUCCESS) {
        return done(prefixedResult("ERROR:M_EntityTableDAO::saveData():", rm));
    }

    const std::vector<const M_NormalColumnDAO*> columns(columnList.begin(), columnList.end());
    // Blobs move through the blob members only; the key picks the row and
    // is written by no row.
    std::vector<bool> skip(columns.size(), false);
    for (size_t i = 0; i < columns.size(); ++i) {
        // With columns id, name and a blob, only name is written. The blob is skipped because
        // getData hands it out as empty text, and writing that back would wipe the stored content.
        skip[i] = i == 0 || isBlobDataType(columns[i]->_dataType);
    }
    const std::vector<MNormalColumn> keyOnly = {columns.front()->physicalColumn()};
    InstanceDataManager* idm = VantorNew::getCurrentWorkDBIDM();
    for (const std::vector<std::string>& values : rows) {
        // A key of 0 or below marks a new row and spares the query.
        const int id = StringHelper::string2int(values.front());
        bool exists = false;
        IQueryCondition byKey;
        byKey.columnInnerName = "id";
        byKey.operation = " = ";
        byKey.columValue = StringHelper::int2String(id);
        if (id > 0) {
            std::list<ITableData> found;
            // Asking for the key column alone is enough to learn whether the row is there.
            rm = idm->getITableData(_innerName, keyOnly, {byKey}, found, nullptr);
            if (rm.rCode != RUN_SUCCESS) {
                break;
            }
            exists = !found.empty();
        }
        const ITableData row = rowOf(_innerName, columns, values, skip);
        if (!exists) {
            // The given id is not carried over, since the key slot is skipped: a row sent with id
            // 7 that is not in the table is added without that 7.
            rm = idm->addITableData(row, 1);
        } else if (row._colNum > 0) {
            // An existing row with nothing but key and blob columns has no slot to write and is
            // passed over.
            rm = idm->updateITableData(row, {byKey});
        }
        if (rm.rCode != RUN_SUCCESS) {
            // Rows after the failing one are not tried, yet the commit below still runs for those
            // before it.
            break;
        }
    }
    return done(commitAfter(idm, rm));
}

namespace {

/// The commit after a deletion of rows of `table` by `member`: a failed
/// deletion stays the result; each failure is logged at its own position.
ResultMsg commitDeletion(InstanceDataManager* idm, const std::string& table, const char* member,
                         const char* deletion, const ResultMsg& deleted)
{
    // The two failures are logged separately, so a commit that fails after a failed deletion still
    // shows in the log although only the deletion's result is returned.
    if (deleted.rCode != RUN_SUCCESS) {
        runLog().appendError(table + member + "::" + deletion, deleted.rMsg);
    }
    const ResultMsg committed = idm->getPSession()->commit();
    if (committed.rCode != RUN_SUCCESS) {
        runLog().appendError(table + member + "::commit()", committed.rMsg);
    }
    return deleted.rCode != RUN_SUCCESS ? deleted : committed;
}

}  // namespace

ResultMsg M_EntityTableDAO::delAllData()
{
    InstanceDataManager* idm = VantorNew::getCurrentWorkDBIDM();
    // The deletion runs while the arguments are evaluated, hence before the commit inside the
    // function.
    return commitDeletion(idm, _innerName, "M_EntityTableDAO::delAllData()",
                          "deleteITableDataAll()", idm->deleteITableDataAll(_innerName));
}

ResultMsg M_EntityTableDAO::delData(std::vector<int> ids)
{
    InstanceDataManager* idm = VantorNew::getCurrentWorkDBIDM();
    ResultMsg first;
    for (int id : ids) {
        const ResultMsg deleted = idm->deleteITableDataById(_innerName, id);
        // With ids 4, 9 and 11 where 9 fails, 11 is still deleted and the result is that of 9. An
        // empty list deletes nothing and ends with a plain commit.
        if (first.rCode == RUN_SUCCESS) {
            first = deleted;
        }
    }
    return commitDeletion(idm, _innerName, "M_EntityTableDAO::delData()", "deleteITableDataById()",
                          first);
}

namespace {

/// The frame of the two blob members: the run-log lines of `member` ("getBlobData"),
/// the refusal of a null column and of a row without a key (`keyText`), and
/// `call` on the work database's manager, whose failure is logged at
/// `table` + `failPosition`.
template <class Call>
ResultMsg blobCall(const std::string& displayName, const std::string& table, const char* member,
                   M_NormalColumnDAO* column, int dataId, const char* keyText,
                   const char* failPosition, Call call)
{
    const std::string name = std::string("M_EntityTableDAO::") + member + "()";
    runLog().appendMsg("RUN:" + displayName + "::" + name);
    // Has to come before call, because the lambdas of both blob members read the column's physical
    // name.
    if (column == nullptr) {
        return nullArgument(name.c_str(), "数据属性");
    }
    // A blob is read from or written to an existing row, so the row has to be saved first to have
    // a key above 0.
    if (dataId <= 0) {
        const ResultMsg refused = failResult(keyText);
        runLog().appendError(table + name, refused.rMsg);
        return refused;
    }
    const ResultMsg rm = call(VantorNew::getCurrentWorkDBIDM());
    if (rm.rCode != RUN_SUCCESS) {
        runLog().appendError(table + name + failPosition, rm.rMsg);
    }
    runLog().appendMsg("RUN_END:" + displayName + "::" + name);
    return rm;
}

}  // namespace

ResultMsg M_EntityTableDAO::getBlobData(M_NormalColumnDAO* column, int dataId, double*& data,
                                        int& size)
{
    // The lambda holds data and size by reference, which is sound as it runs before blobCall
    // returns. The two stay as they were when the call is refused.
    return blobCall(
        _displayName, _innerName, "getBlobData", column, dataId,
        "dataId<=0！ 读取blob数据前，需要先保存对应数据记录（blob字段以外的字段），获取id后，才能执行本接口。",
        "::VantorNew::getCurrentWorkDBIDM()->getIBlobTableData", [&](InstanceDataManager* idm) {
            return idm->getIBlobTableData(_innerName, column->_innerName, dataId, data, size);
        });
}

ResultMsg M_EntityTableDAO::saveBlobData(M_NormalColumnDAO* column, double* data, int size,
                                         int dataId)
{
    // Goes through the same frame as reading, so null columns and missing keys are refused alike;
    // the row itself is only updated, not created.
    return blobCall(
        _displayName, _innerName, "saveBlobData", column, dataId,
        "dataId<=0！ 保存blob数据前，需要先保存对应数据记录（blob字段以外的字段），获取id后，才能执行本接口。",
        "::VantorNew::getCurrentWorkDBIDM()->updateIBlobTableData", [&](InstanceDataManager* idm) {
            return idm->updateIBlobTableData(_innerName, column->_innerName, data, size, dataId);
        });
}

// -------------------------------------------------------------- base data --

namespace {

/// The columns of `table` in its owning model of the highest version.
ResultMsg highestVersionColumns(M_EntityTableDAO& table, bool& modelFound,
                                std::list<M_NormalColumnDAO*>& columns)
{
    OwnedPtr<M_EntityModelDAO> owner;
    ResultMsg rm = table.getMaxVersionEntityModelOwner(owner.ptr);
    // Reported separately because the owner search succeeds even without an owner, so the result
    // alone could not tell that case from a table without columns.
    modelFound = owner.ptr != nullptr;
    if (owner.ptr == nullptr) {
        return rm;
    }
    return table.getNormalColumnDAOList(owner.ptr, columns);
}

/// What describes a base-data column when its physical table is built.
MNormalColumn described(const M_NormalColumnDAO& column)
{
    // Row requests get by with physicalColumn() alone; default, index, uniqueness and lengths
    // matter only when a table is created, so they are added here.
    MNormalColumn physical = column.physicalColumn();
    physical.defaultValue = column._defaultValue;
    physical.isIndex = column._isIndex;
    physical.isOnly = column._isOnly;
    physical.isAutoIncrement = column._isAutoIncrement;
    physical.maxLength = column._maxLength;
    physical.minLength = column._minLength;
    physical.numLength = column._numLength;
    physical.numPrecision = column._numPresision;
    return physical;
}


/// Creates `table` with `columns` on `idm` and adds every row of `rows`
/// (values in the order of `columnList`).
ResultMsg buildAndFill(InstanceDataManager* idm, const std::string& name, const std::string& table,
                       const std::list<MNormalColumn>& columns,
                       const std::vector<const M_NormalColumnDAO*>& columnList,
                       const std::vector<std::vector<std::string>>& rows)
{
    MTable physical;
    physical.name = name;
    physical.innerName = table;
    ResultMsg rm = idm->addMTableInstance(physical, columns);
    // No column is skipped, unlike in saveData: the table is built anew, so a key or blob column
    // in the list is written with its value.
    const std::vector<bool> none(columnList.size(), false);
    // A table that could not be created gets no rows, and the first row that fails ends the
    // filling. The half-filled table is left for the caller to drop.
    for (auto it = rows.begin(); rm.rCode == RUN_SUCCESS && it != rows.end(); ++it) {
        rm = idm->addITableData(rowOf(table, columnList, *it, none), 1);
    }
    return rm;
}

}  // namespace

bool physicalTableExists(InstanceDataManager* idm, const std::string& table)
{
    // Probes with a key that the code here treats as no stored row, so an existing table answers
    // with success and no data. Any failed read is taken to mean that there is no table.
    IQueryCondition noRow;
    noRow.columnInnerName = "id";
    noRow.operation = " = ";
    noRow.columValue = "-1";
    std::list<ITableData> rows;
    return idm->getITableData(table, {}, {noRow}, rows, nullptr).rCode == RUN_SUCCESS;
}

ResultMsg M_EntityTableDAO::exportData(std::list<M_NormalColumnDAO*>& columnList,
                                       std::list<std::string>& valueList)
{
    // As in getData, the old column objects go first, whereas valueList keeps its entries and is
    // added to.
    T_deletePtrList(columnList);
    columnList.clear();

    bool modelFound = false;
    OwnedList<M_NormalColumnDAO> loaded;
    ResultMsg rm = highestVersionColumns(*this, modelFound, loaded.items);
    if (!modelFound) {
        return failResult("找不到最高版本的所属数据模型。");
    }
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    if (loaded.items.empty()) {
        return noColumns("该数据类没有属性，不需要继续导出数据。");
    }
    // No key is requested, so exported texts start with the first real column, and the output does
    // not fit saveData, which insists on a leading id.
    const std::vector<MNormalColumn> request = requestOf(loaded.items);
    std::list<M_NormalColumnDAO*> columns;
    std::list<std::string> texts;
    // Blobs are not emptied here, because importData rebuilds the whole table and could not get
    // their content from anywhere else.
    rm = readRowsAsText(VantorNew::getCurrVtrConfigIDM(), _innerName, request, loaded.items, false,
                        columns, texts);
    if (rm.rCode != RUN_SUCCESS || texts.empty()) {
        // Without rows the lists stay empty.
        T_deletePtrList(columns);
        return rm;
    }
    columnList.splice(columnList.end(), columns);
    valueList.splice(valueList.end(), texts);
    return rm;
}

ResultMsg M_EntityTableDAO::importData(std::list<M_NormalColumnDAO*> columnList,
                                       std::list<std::string> valueList)
{
    runLog().appendMsg("RUN:" + _displayName + "::M_EntityTableDAO::importData()");
    // Relies on the flag that FindByID sets; an object obtained without it is refused even if its
    // table belongs to a dictionary model.
    if (!isBelongToDictionaryModel()) {
        return failResult("所属数据模型，不是数据字典类型，不允许导入数据操作。");
    }
    ResultMsg rm = checkColumnList(columnList);
    std::vector<std::vector<std::string>> rows;
    if (rm.rCode == RUN_SUCCESS) {
        // All texts are split and counted before any table is touched, so malformed input costs
        // nothing.
        rm = readRows(valueList, columnList.size(), rows);
    }
    if (rm.rCode != RUN_SUCCESS) {
        return prefixedResult("ERROR:M_EntityTableDAO::importData():", rm);
    }

    bool modelFound = false;
    OwnedList<M_NormalColumnDAO> loaded;
    // Without an owning model this succeeds with no columns, and the call then ends like one for a
    // table without columns.
    rm = highestVersionColumns(*this, modelFound, loaded.items);
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    if (loaded.items.empty()) {
        // Nothing to build: the table and its rows stay as they are, and rows
        // given for it cannot be stored.
        return noColumns("该数据类没有属性，不需要继续导入数据。", rows.empty() ? RUN_SUCCESS : RUN_FAIL);
    }
    std::list<MNormalColumn> physical;
    for (const M_NormalColumnDAO* column : loaded.items) {
        // The new table's shape comes from the model's columns. The caller's list only says which
        // column each value belongs to.
        physical.push_back(described(*column));
    }
    const std::vector<const M_NormalColumnDAO*> columns(columnList.begin(), columnList.end());

    // The new table is built and filled beside the old one; only when every
    // row is in does the old one give way.
    InstanceDataManager* idm = VantorNew::getCurrVtrConfigIDM();
    // For the physical name "Area_Code_12_1" the side table is "Area_Code_12_1_imp".
    const std::string beside = _innerName + "_imp";
    idm->delTableInstance(beside);  // left by an import that could not finish
    // Filling the side table first shows whether the rows fit the columns at all, while the old
    // data is still untouched.
    rm = buildAndFill(idm, _name, beside, physical, columns, rows);
    if (rm.rCode != RUN_SUCCESS) {
        idm->delTableInstance(beside);
        return prefixedResult("ERROR:M_EntityTableDAO::importData():基础数据未能导入，原有数据保留：", rm);
    }

    // The old rows are held while the real table is rebuilt, where they can
    // be read with the new columns, so that a failure from here on can put
    // them back.
    std::list<ITableData> oldRows;
    bool heldOld = false;
    if (physicalTableExists(idm, _innerName)) {
        // Asks for the new columns. If the old table cannot be read with them, heldOld stays false
        // and the old rows cannot be put back later.
        heldOld = idm->getITableData(_innerName, requestOf(loaded.items), {}, oldRows, nullptr).rCode ==
                  RUN_SUCCESS;
        // The drop comes only after the side table is complete, so at no time are both the old and
        // the new data missing.
        rm = idm->delTableInstance(_innerName);
        if (rm.rCode != RUN_SUCCESS) {
            idm->delTableInstance(beside);
            return prefixedResult("ERROR:M_EntityTableDAO::importData():基础数据未能导入，原有数据保留：", rm);
        }
    }
    rm = buildAndFill(idm, _name, _innerName, physical, columns, rows);
    if (rm.rCode != RUN_SUCCESS) {
        idm->delTableInstance(_innerName);  // half built: ours, the old one is gone
        MTable table;
        table.name = _name;
        table.innerName = _innerName;
        // Without held rows a failed result with empty text takes the place of the rebuild, so the
        // loop and the success branch below are both skipped.
        ResultMsg restored = heldOld ? idm->addMTableInstance(table, physical) : failResult("");
        for (auto it = oldRows.begin(); restored.rCode == RUN_SUCCESS && it != oldRows.end(); ++it) {
            restored = idm->addITableData(*it, 1);
        }
        if (restored.rCode == RUN_SUCCESS) {
            // The old data is back in its table, so the side table with the new rows is no longer
            // needed.
            idm->delTableInstance(beside);
            return prefixedResult("ERROR:M_EntityTableDAO::importData():基础数据未能写入数据表，原有数据已恢复：",
                                  rm);
        }
        // The side table is now the only complete copy of the new data, so it is kept and named in
        // the message. The next import of this table drops it at its start.
        return prefixedResult("ERROR:M_EntityTableDAO::importData():基础数据未能写入数据表，新数据保留在 " +
                                  beside + " 中：",
                              rm);
    }
    idm->delTableInstance(beside);
    // rm is a success here, so what the caller gets is the result of the commit.
    rm = commitAfter(idm, rm);
    runLog().appendMsg("RUN_END:" + _displayName + "::M_EntityTableDAO::importData()");
    return rm;
}

}  // namespace VantorSpace
