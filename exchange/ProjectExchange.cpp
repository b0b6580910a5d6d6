/*
 * Copies the rows of entity models, with their folders, tables, columns, interfaces, scene rows
 * and dictionary base data, between the home databases and one file. Sides changes which database
 * is current and puts the home databases and project back at the end; Copy says which side is read
 * and which is written, and carries the maps from old to new IDs. copyProjectModel has to fill the
 * model list and map first, then copyModelContents runs the other steps in an order where each
 * finds the maps it needs. Records kept in Copy hold the IDs of the read side between steps, so a
 * new ID always comes from a map.
 */
#include "ProjectExchange.h"

#include <vector>

#include "M_DelByInterfaceDAO.h"
#include "M_FindByInterfaceDAO.h"
#include "M_NormalColumnDAO.h"
#include "M_R_FolderTableDAO.h"
#include "M_R_ModelTableDAO.h"
#include "M_SceneInfoDAO.h"
#include "PhysicalTables.h"
#include "StringHelper.h"
#include "VantorNew.h"

namespace VantorSpace {
namespace exchange {

// The fallback decides what an unmapped ID becomes: -1 where no old ID may reach the written side,
// or the ID itself where it may stay. With a map of 7 to 12 and fallback -1, ID 7 gives 12 and ID
// 8 gives -1.
int mappedOr(const IdMap& map, int id, int fallback)
{
    auto it = map.find(id);
    return it == map.end() ? fallback : it->second;
}

// ------------------------------------------------------------------ sides --

Sides::Sides(std::string file)
    : _file(std::move(file)),
      _homeConfig(VantorNew::getCurrentVtrConfigDB()),
      _homeWork(VantorNew::getCurrentWorkDB()),
      _homeProject(M_ProjectDAO::getCurrProjectID())
{
    // The initializers have already read the home paths and project ID, so clearing the current
    // project here loses nothing; restore() sets it again.
    M_ProjectDAO::setCurrProjectID(-1);
    // Only a file that holds the catalog is opened here, as a switch opens
    // it: a file that a switch refuses stays as it was.
    VtrService* service = VantorNew::getCurrService();
    // The sessions opened here are collected in _keptOpen and so outlast the single switches. An
    // empty path, a refused catalog or a failed open is skipped without an error, so a fault in
    // the file first shows as the result of toFile().
    for (const std::string& path : {_homeConfig, _homeWork, _file}) {
        VtrSession* session = nullptr;
        if (!path.empty() && service->checkCatalog(path).rCode == RUN_SUCCESS &&
            service->createSession(path, session).rCode == RUN_SUCCESS) {
            _keptOpen.items.push_back(session);
        }
    }
}

Sides::~Sides()
{
    // The result is dropped here, so a caller that has to know whether home came back calls
    // restore() itself first; this call then changes nothing.
    restore();
}

ResultMsg Sides::setBoth(const std::string& work, const std::string& config)
{
    // Both are set whatever the first gives, so that neither stays behind.
    const ResultMsg worked = VantorNew::setCurrentWorkDB(work, 1);
    const ResultMsg configured = VantorNew::setCurrVtrConfigDB(config);
    // If both calls fail, the error of the work database is the one returned.
    return worked.rCode != RUN_SUCCESS ? worked : configured;
}

// With `status` set, each switch must also leave the platform status at "OK"; without it only the
// result code counts. `failedCall` is written only on failure: 1 for the work database, 2 for the
// config database.
ResultMsg Sides::toFile(bool status, int* failedCall)
{
    int call = 1;
    ResultMsg rm = VantorNew::setCurrentWorkDB(_file, 1);
    std::string platform = status ? VantorNew::getCurrPlatformStatus() : "OK";
    // The config database is touched only after the work database has switched, so `call` names
    // the step that failed.
    if (rm.rCode == RUN_SUCCESS && platform == "OK") {
        call = 2;
        rm = VantorNew::setCurrVtrConfigDB(_file);
        platform = status ? VantorNew::getCurrPlatformStatus() : "OK";
    }
    if (rm.rCode == RUN_SUCCESS && platform == "OK") {
        _fileCurrent = true;
        return rm;
    }
    if (failedCall != nullptr) {
        *failedCall = call;
    }
    // A switch can return success and still leave a status other than "OK". That status is turned
    // into a failed result, otherwise the caller would read success.
    if (rm.rCode == RUN_SUCCESS) {
        rm = failResult(platform);
    }
    _fileCurrent = true;  // half switched: home must come back
    // The result of going home is ignored, so that the caller gets the cause of the failed switch.
    toHome();
    return rm;
}

ResultMsg Sides::toHome()
{
    ResultMsg rm = setBoth(_homeWork, _homeConfig);
    if (rm.rCode != RUN_SUCCESS) {
        // Once more, so that a passing fault leaves neither at the file.
        const ResultMsg again = setBoth(_homeWork, _homeConfig);
        // Only a successful second try replaces the result; if both fail, the first error is
        // returned.
        if (again.rCode == RUN_SUCCESS) {
            rm = again;
        }
    }
    _fileCurrent = false;
    return rm;
}

ResultMsg Sides::restore()
{
    // The work is done once. Later calls, the destructor's among them, return the stored result
    // and do not touch a database or project that became current in the meantime.
    if (!_restored) {
        _restored = true;
        _restoreResult = toHome();
        // The project is set after the databases, and also when switching them failed.
        M_ProjectDAO::setCurrProjectID(_homeProject);
    }
    return _restoreResult;
}

// ------------------------------------------------------------------- copy --

Copy::Copy(Sides& s, bool into, std::string operation)
    : sides(s), intoFile(into), op(std::move(operation))
{
}

namespace {

ResultMsg switchTo(Sides& sides, bool file)
{
    // Nothing is done when the wanted side is already current, so the steps can ask for a side as
    // often as they like without switching again.
    if (sides.fileIsCurrent() == file) {
        return ResultMsg();
    }
    ResultMsg rm = file ? sides.toFile() : sides.toHome();
    if (rm.rCode != RUN_SUCCESS) {
        return failedStep(std::string("ERROR:切换当前数据库失败（") + (file ? "项目数据文件" : "原数据库") +
                              "），已恢复原数据库：",
                          rm);
    }
    return rm;
}

}  // namespace

ResultMsg Copy::toRead()
{
    // With intoFile set, home is read and the file is written; without it the file is read and
    // home is written. toWrite() passes the opposite flag, so the two never name the same side.
    return switchTo(sides, !intoFile);
}

ResultMsg Copy::toWrite()
{
    return switchTo(sides, intoFile);
}

void Copy::stage(const std::string& text) const
{
    runLog().appendMsg("RUN:" + op + ":" + text);
}

ResultMsg Copy::failed(const std::string& what, const ResultMsg& rm) const
{
    ResultMsg out = rm;
    // A result passed in with a success code still leaves as RUN_FAIL, so that a caller returning
    // failed() cannot report success.
    if (out.rCode == RUN_SUCCESS) {
        out.rCode = RUN_FAIL;
    }
    out.rMsg = "ERROR:" + op + ":" + what + "失败：" + rm.rMsg;
    runLog().appendError(op + "：" + what + " ", out.rMsg);
    return out;
}

// ------------------------------------------------------------ copy steps --

ResultMsg dropAutomaticFolders(Copy& c, M_EntityModelDAO& model)
{
    // Runs right after addEntityModel(), while the model carries its new ID. The root folders
    // found then are deleted, so that they do not stand beside the ones copyFolders() writes
    // later.
    OwnedList<M_FolderDAO> roots;
    ResultMsg rm = model.getRootM_FolderDAOList(roots.items);
    if (rm.rCode != RUN_SUCCESS) {
        return c.failed("getRootM_FolderDAOList()", rm);
    }
    for (M_FolderDAO* folder : roots.items) {
        rm = folder->delself(0);
        if (rm.rCode != RUN_SUCCESS) {
            return c.failed("M_FolderDAO::delself()", rm);
        }
    }
    return rm;
}

// Switches no side itself, so the written side must be current on entry. On success the model
// moves into c.models and the caller's pointer becomes null; on failure the caller still owns it,
// and its _ID need not be the old one. `linkFailed` tells a failed addEntityModel() from a later
// error.
ResultMsg copyProjectModel(Copy& c, M_ProjectDAO& project, M_EntityModelDAO*& model,
                           bool& linkFailed)
{
    const int oldID = model->_ID;
    const int version = model->_version;
    const int projectID = project._ID;
    model->_ID = -1;
    // The project stands in for its copy during the call, so that the model is linked to the
    // project of the written side.
    project._ID = mappedOr(c.projectMap, projectID, -1);
    ResultMsg rm = project.addEntityModel(model, 0);
    linkFailed = rm.rCode != RUN_SUCCESS;
    if (!linkFailed) {
        // Set and saved again after the add, so that the copy has the source's version whatever
        // addEntityModel() left in the field.
        model->_version = version;
        rm = model->save(0);
        if (rm.rCode != RUN_SUCCESS) {
            rm = c.failed("M_EntityModelDAO::save()", rm);
        }
    }
    // Put back before any return, so that the caller's project has its own ID again on failure
    // too.
    project._ID = projectID;
    if (rm.rCode == RUN_SUCCESS) {
        // This has to come before the old model ID is put back: on the written side the old ID
        // could belong to a different model.
        rm = dropAutomaticFolders(c, *model);
    }
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    // The new ID goes into the map before the old one returns to the record. Later steps search
    // the read side by model->_ID and take the written ID from modelMap.
    c.modelMap[oldID] = model->_ID;
    model->_ID = oldID;
    c.models.items.push_back(model);
    model = nullptr;
    return rm;
}

ResultMsg copyFolders(Copy& c)
{
    c.stage("3. M_Folder");
    for (M_EntityModelDAO* model : c.models.items) {
        OwnedList<M_FolderDAO> found;
        // The search uses the old model ID and so belongs to the read side, while the saves below
        // belong to the written side. The whole list is fetched first, so the sides change per
        // model and not per folder.
        ResultMsg rm = c.readThenWrite("M_FolderDAO::FindByEntityModelID()", [&] {
            return M_FolderDAO::FindByEntityModelID(model->_ID, found.items);
        });
        if (rm.rCode != RUN_SUCCESS) {
            return rm;
        }
        // First every folder as a root of its model, then the parents
        // through the map, so that no copy ever names a folder of the
        // written side that is not its own parent.
        std::vector<M_FolderDAO*> copied;
        // A reference to the list's slot, so that setting it to null below hands the record over
        // to c.folders and leaves it one owner. `copied` holds plain pointers for the second pass.
        for (M_FolderDAO*& folder : found.items) {
            const int oldID = folder->_ID;
            const int oldParent = folder->_t_M_FolderID;
            folder->_ID = -1;
            folder->_t_M_EntityModelID = mappedOr(c.modelMap, model->_ID, -1);
            folder->_t_M_FolderID = 0;
            rm = folder->save(0);
            if (rm.rCode != RUN_SUCCESS) {
                return c.failed("M_FolderDAO::save()", rm);
            }
            c.folderMap[oldID] = folder->_ID;
            folder->_ID = oldID;
            folder->_t_M_FolderID = oldParent;
            c.folders.items.push_back(folder);
            copied.push_back(folder);
            folder = nullptr;
        }
        // Say folder 5 is a root and folder 6 lies in it, and they were written as 21 and 22. The
        // first pass saved 22 with parent 0; this pass finds 5 mapped to 21 and saves 22 again
        // with parent 21. It works in whatever order the folders were read.
        for (M_FolderDAO* folder : copied) {
            if (folder->_t_M_FolderID <= 0) {
                continue;
            }
            auto parent = c.folderMap.find(folder->_t_M_FolderID);
            if (parent == c.folderMap.end()) {
                continue;  // a parent that is not copied: the copy stays a root
            }
            const int oldID = folder->_ID;
            const int oldParent = folder->_t_M_FolderID;
            // The record takes the ID of its copy, so that the save changes the row written in the
            // first pass. Both old values return before the result is checked.
            folder->_ID = c.folderMap[oldID];
            folder->_t_M_FolderID = parent->second;
            rm = folder->save(0);
            folder->_ID = oldID;
            folder->_t_M_FolderID = oldParent;
            if (rm.rCode != RUN_SUCCESS) {
                return c.failed("M_FolderDAO::save()", rm);
            }
        }
    }
    return c.toRead();
}

namespace {

/// The tables linked to `model` and valid for its version, read without
/// touching a relation row (a read never changes the side it reads).
ResultMsg tablesOf(const M_EntityModelDAO& model, std::list<M_EntityTableDAO*>& out)
{
    // Loaded tables pass to `out`, and the caller owns them. The loop ends at the first failed
    // read, and tables found up to then stay in `out`.
    OwnedList<M_R_ModelTableDAO> relations;
    ResultMsg rm = M_R_ModelTableDAO::FindByT_M_EntityModelID(model._ID, relations.items);
    for (auto it = relations.items.begin(); rm.rCode == RUN_SUCCESS && it != relations.items.end();
         ++it) {
        M_EntityTableDAO* table = nullptr;
        rm = M_EntityTableDAO::FindByID((*it)->_t_M_EntityTableID, table);
        // A relation may name a table that is not found or is outside the model's version; neither
        // is listed. Deleting a null pointer does nothing.
        if (table != nullptr &&
            isInVersionWindow(table->_addVersion, table->_delVersion, model._version)) {
            out.push_back(table);
        } else {
            delete table;
        }
    }
    return rm;
}

/// A physical name for the table just written as `ownID` on the current
/// side: `wanted`, unless another table there has it (or, for a table of a
/// data-dictionary model, a physical table); then `wanted` with "_" and the
/// new key behind it (as often as needed).
ResultMsg freeInnerName(const std::string& wanted, int ownID, bool dictionary, std::string& name)
{
    // With "Person" wanted and ownID 31, a taken name leads to "Person_31", and if that is taken
    // too, to "Person_31_31". The name grows each round, so no candidate is tried twice.
    name = wanted;
    while (true) {
        OwnedList<M_EntityTableDAO> holders;
        // like matches at least every exact holder; the others drop out here.
        ResultMsg rm = TypedFinder<M_EntityTableDAO>("M_EntityTableDAO")
                           .byText("_innerName", name, holders.items);
        if (rm.rCode != RUN_SUCCESS) {
            return rm;
        }
        // Table names are alike whatever the case of their letters. A table
        // of a data-dictionary model has its physical table here, so one of
        // that name counts even without a table row.
        bool taken = dictionary && physicalTableExists(VantorNew::getCurrVtrConfigIDM(), name);
        for (const M_EntityTableDAO* holder : holders.items) {
            // The table's own row is already saved and may hold this very name, so it must not
            // count as another holder.
            taken = taken || (holder->_ID != ownID &&
                              StringHelper::strToLower(holder->_innerName) ==
                                  StringHelper::strToLower(name));
        }
        if (!taken) {
            return rm;
        }
        name += "_" + StringHelper::int2String(ownID);
    }
}

}  // namespace

ResultMsg copyTables(Copy& c)
{
    c.stage("4. M_Table");
    for (M_EntityModelDAO* model : c.models.items) {
        OwnedList<M_EntityTableDAO> found;
        ResultMsg rm = c.readThenWrite("M_EntityModelDAO::getEntityTableList()", [&] {
            return tablesOf(*model, found.items);
        });
        if (rm.rCode != RUN_SUCCESS) {
            return rm;
        }
        for (M_EntityTableDAO*& table : found.items) {
            // A table linked to two models is found under both. Writing it again would give it a
            // second copy and point the map at that one, away from the first.
            if (c.tableMap.count(table->_ID) != 0) {
                continue;  // listed by an earlier model: written once
            }
            const int oldID = table->_ID;
            const std::string oldInnerName = table->_innerName;
            const int dictionaryFlag = table->_belongToDictionaryModel;
            // A copy keeps its name: the cut of a new dictionary table's name
            // belongs to filing a table, not to copying one.
            table->_belongToDictionaryModel = 0;
            table->_ID = -1;
            // The first save gives the row its key, which freeInnerName() needs to leave out the
            // row itself and to build a free name. The second save stores the chosen name.
            rm = table->save(0);
            std::string innerName;
            if (rm.rCode == RUN_SUCCESS) {
                rm = freeInnerName(oldInnerName, table->_ID, dictionaryFlag == 1, innerName);
            }
            if (rm.rCode == RUN_SUCCESS) {
                table->_innerName = innerName;
                rm = table->save(0);
            }
            // The new key is taken out before the record gets its source values back, and this
            // happens before the error check.
            const int newID = table->_ID;
            table->_ID = oldID;
            table->_innerName = oldInnerName;
            table->_belongToDictionaryModel = dictionaryFlag;
            if (rm.rCode != RUN_SUCCESS) {
                return c.failed("M_EntityTableDAO::save()", rm);
            }
            c.tableMap[oldID] = newID;
            // The record keeps the source's name, so the name really used on the written side is
            // remembered here for copyBaseData().
            c.writtenInnerName[oldID] = innerName;
            c.tables.items.push_back(table);
            table = nullptr;
        }
    }
    return c.toRead();
}

ResultMsg copyModelTables(Copy& c)
{
    c.stage("5. M_R_ModelTable");
    for (M_EntityModelDAO* model : c.models.items) {
        OwnedList<M_R_ModelTableDAO> found;
        ResultMsg rm = c.readThenWrite("M_R_ModelTableDAO::FindByT_M_EntityModelID()", [&] {
            return M_R_ModelTableDAO::FindByT_M_EntityModelID(model->_ID, found.items);
        });
        if (rm.rCode != RUN_SUCCESS) {
            return rm;
        }
        // A shared table has one copy but a relation for each model: if table 9 belongs to two
        // models and was written as 40, both relations name 40. These records are not kept in
        // Copy, so their old IDs need no putting back.
        for (M_R_ModelTableDAO* relation : found.items) {
            auto table = c.tableMap.find(relation->_t_M_EntityTableID);
            if (table == c.tableMap.end()) {
                continue;  // a table that is not copied (gone, or not of this version)
            }
            relation->_ID = -1;
            relation->_t_M_EntityModelID = mappedOr(c.modelMap, model->_ID, -1);
            relation->_t_M_EntityTableID = table->second;
            rm = relation->save(0);
            if (rm.rCode != RUN_SUCCESS) {
                return c.failed("M_R_ModelTableDAO::save()", rm);
            }
        }
    }
    return c.toRead();
}

ResultMsg copyFolderTables(Copy& c)
{
    c.stage("6. M_R_FolderTable");
    for (M_FolderDAO* folder : c.folders.items) {
        OwnedList<M_R_FolderTableDAO> found;
        ResultMsg rm = c.readThenWrite("M_R_FolderTableDAO::FindByT_M_FolderID()", [&] {
            return M_R_FolderTableDAO::FindByT_M_FolderID(folder->_ID, found.items);
        });
        if (rm.rCode != RUN_SUCCESS) {
            return rm;
        }
        for (M_R_FolderTableDAO* relation : found.items) {
            auto newFolder = c.folderMap.find(relation->_t_M_FolderID);
            auto newTable = c.tableMap.find(relation->_t_M_EntityTableID);
            // Both ends must have been copied; a relation with only one of them would name a
            // foreign or absent row on the written side.
            if (newFolder == c.folderMap.end() || newTable == c.tableMap.end()) {
                continue;
            }
            relation->_ID = -1;
            relation->_t_M_FolderID = newFolder->second;
            relation->_t_M_EntityTableID = newTable->second;
            rm = relation->save(0);
            if (rm.rCode != RUN_SUCCESS) {
                return c.failed("M_R_FolderTableDAO::save()", rm);
            }
        }
    }
    return c.toRead();
}

ResultMsg copyColumns(Copy& c)
{
    c.stage("7. M_NormalColumn");
    // All tables are written before the first column, so a foreign key can be mapped even when its
    // table comes later in this list.
    for (M_EntityTableDAO* table : c.tables.items) {
        OwnedList<M_NormalColumnDAO> found;
        ResultMsg rm = c.readThenWrite("M_NormalColumnDAO::FindByT_M_EntityTableID()", [&] {
            return M_NormalColumnDAO::FindByT_M_EntityTableID(table->_ID, found.items);
        });
        if (rm.rCode != RUN_SUCCESS) {
            return rm;
        }
        for (M_NormalColumnDAO* column : found.items) {
            const int oldID = column->_ID;
            const std::string innerName = column->_innerName;
            column->_ID = -1;
            column->_t_M_EntityTableID = mappedOr(c.tableMap, table->_ID, -1);
            // Only a positive value names a table; others are copied unchanged.
            if (column->_fkTableID > 0) {
                // A foreign table that is not copied is named by no copy.
                column->_fkTableID = mappedOr(c.tableMap, column->_fkTableID, -1);
            }
            rm = column->save(0);
            // The inner name is set back and saved a second time, so that the copy has the
            // source's name whatever the first save left in the field.
            if (rm.rCode == RUN_SUCCESS) {
                column->_innerName = innerName;
                rm = column->save(0);
            }
            if (rm.rCode != RUN_SUCCESS) {
                return c.failed("M_NormalColumnDAO::save()", rm);
            }
            // One map serves the columns of all tables; the interfaces and the base data look up
            // their columns in it.
            c.columnMap[oldID] = column->_ID;
        }
    }
    return c.toRead();
}

namespace {

/// Writes the interfaces `found` of a table as new rows of the table's copy
/// `newTableID`, their column lists rewritten in one pass.
template <class Face>
ResultMsg writeInterfaces(Copy& c, std::list<Face*>& found, int newTableID)
{
    ResultMsg rm;
    for (Face* face : found) {
        // The column IDs are rewritten before the save, so the map must already be filled; this is
        // why copyColumns() runs earlier. An empty list gives a default result, which counts as
        // success.
        face->rewriteColumnIDs(c.columnMap);
        face->_ID = -1;
        face->_t_M_EntityTableID = newTableID;
        rm = face->save(0);
        if (rm.rCode != RUN_SUCCESS) {
            return rm;
        }
    }
    return rm;
}

}  // namespace

ResultMsg copyInterfaces(Copy& c)
{
    c.stage("8. Findby接口信息,delBy接口信息");
    for (M_EntityTableDAO* table : c.tables.items) {
        const int newTableID = mappedOr(c.tableMap, table->_ID, -1);
        OwnedList<M_FindByInterfaceDAO> finders;
        ResultMsg rm = c.readThenWrite("M_FindByInterfaceDAO::FindByT_M_EntityTableID()", [&] {
            return M_FindByInterfaceDAO::FindByT_M_EntityTableID(table->_ID, finders.items);
        });
        if (rm.rCode == RUN_SUCCESS) {
            rm = writeInterfaces(c, finders.items, newTableID);
        }
        // Saving the finders left the written side current, so the deleters need a read of their
        // own, made with the table's old ID. Each part runs only if those before it succeeded.
        OwnedList<M_DelByInterfaceDAO> deleters;
        if (rm.rCode == RUN_SUCCESS) {
            rm = c.readThenWrite("M_DelByInterfaceDAO::FindByT_M_EntityTableID()", [&] {
                return M_DelByInterfaceDAO::FindByT_M_EntityTableID(table->_ID, deleters.items);
            });
        }
        if (rm.rCode == RUN_SUCCESS) {
            rm = writeInterfaces(c, deleters.items, newTableID);
        }
        if (rm.rCode != RUN_SUCCESS) {
            return rm;
        }
    }
    return c.toRead();
}

ResultMsg copySceneInfo(Copy& c, bool unplacedToo)
{
    c.stage("10. M_SceneInfoDAO    场景数据");
    for (M_EntityModelDAO* model : c.models.items) {
        OwnedList<M_SceneInfoDAO> found;
        ResultMsg rm = c.readThenWrite("M_SceneInfoDAO::FindByEntityModelID()", [&] {
            return M_SceneInfoDAO::FindByEntityModelID(model->_ID, found.items);
        });
        if (rm.rCode != RUN_SUCCESS) {
            return rm;
        }
        for (M_SceneInfoDAO* scene : found.items) {
            scene->placeOnCopies(c.folderMap, &c.tableMap);
            scene->_ID = -1;
            scene->_entityModelID = mappedOr(c.modelMap, model->_ID, -1);
            // Tested after placeOnCopies(), so the values are those meant for the written side.
            // Without `unplacedToo`, a scene with data object 0 and parent 0 is left out, while
            // one with data object 0 and parent 3 is written.
            if (!unplacedToo && scene->_dataObjectId <= 0 && scene->_parentID <= 0) {
                continue;
            }
            rm = scene->save(0);
            if (rm.rCode != RUN_SUCCESS) {
                rm.rMsg = "ERROR：导出场景信息失败。 场景 ID = " +
                          StringHelper::int2String(scene->_ID) + rm.rMsg;
                return rm;
            }
        }
    }
    return c.toRead();
}

ResultMsg copyBaseData(Copy& c)
{
    c.stage("11. 数据字典的表实例和数据");
    for (M_EntityTableDAO* table : c.tables.items) {
        // A table with base data leaves the written side current, so each round goes back to the
        // read side first.
        ResultMsg rm = c.toRead();
        if (rm.rCode != RUN_SUCCESS) {
            return rm;
        }
        OwnedPtr<M_EntityModelDAO> owner;
        rm = table->getMaxVersionEntityModelOwner(owner.ptr);
        if (rm.rCode != RUN_SUCCESS) {
            return c.failed("M_EntityTableDAO::getMaxVersionEntityModelOwner()", rm);
        }
        // Only a table whose owner of the highest version is a dictionary model has its data
        // copied here; a table without an owner is passed over.
        if (owner.ptr == nullptr || owner.ptr->_type != ENTITY_MODEL_TYPE_DICTIONARY) {
            continue;
        }
        OwnedList<M_NormalColumnDAO> columns;
        std::list<std::string> rows;
        rm = table->exportData(columns.items, rows);
        if (rm.rCode != RUN_SUCCESS) {
            return c.failed("M_EntityTableDAO::exportData()", rm);
        }
        if (columns.items.empty()) {
            // No rows: the table is still built again from its columns, so
            // that its physical columns carry the names its rows are read by.
            rm = table->getNormalColumnDAOList(owner.ptr, columns.items);
            if (rm.rCode != RUN_SUCCESS) {
                return c.failed("M_EntityTableDAO::getNormalColumnDAOList()", rm);
            }
            if (columns.items.empty()) {
                continue;
            }
        }
        // Columns and rows are now held in memory, so the side can change before the import.
        rm = c.toWrite();
        if (rm.rCode != RUN_SUCCESS) {
            return rm;
        }
        for (M_NormalColumnDAO* column : columns.items) {
            // A column without a map entry keeps its ID here, unlike the table below, which would
            // become -1.
            column->_ID = mappedOr(c.columnMap, column->_ID, column->_ID);
        }
        const int oldID = table->_ID;
        const std::string oldInnerName = table->_innerName;
        const int dictionaryFlag = table->_belongToDictionaryModel;
        // For the import the record stands in for its copy: new key, the name chosen by
        // copyTables() and the dictionary flag, which copyTables() had cleared for its saves. The
        // source values return before the result is checked, as later work reads by them.
        table->_ID = mappedOr(c.tableMap, oldID, -1);
        table->_innerName = c.writtenInnerName[oldID];
        table->_belongToDictionaryModel = 1;
        rm = table->importData(columns.items, rows);
        table->_ID = oldID;
        table->_innerName = oldInnerName;
        table->_belongToDictionaryModel = dictionaryFlag;
        if (rm.rCode != RUN_SUCCESS) {
            return c.failed("M_EntityTableDAO::importData()", rm);
        }
    }
    return c.toRead();
}

ResultMsg copyModelContents(Copy& c, const std::string& ninthStage, bool unplacedSceneToo)
{
    // The order matters: folders and tables fill the maps that both relation steps use, tables
    // come before columns, and columns before the interfaces that list them. The first failing
    // step ends the copy, and its result is returned.
    for (ResultMsg (*step)(Copy&) : {copyFolders, copyTables, copyModelTables, copyFolderTables,
                                     copyColumns, copyInterfaces}) {
        const ResultMsg rm = step(c);
        if (rm.rCode != RUN_SUCCESS) {
            return rm;
        }
    }
    // Only the caller's text for stage 9 is logged here; no step of its own belongs to it.
    c.stage(ninthStage);
    const ResultMsg rm = copySceneInfo(c, unplacedSceneToo);
    // Base data comes last, since its import needs the mapped tables, their written names and the
    // mapped columns.
    return rm.rCode != RUN_SUCCESS ? rm : copyBaseData(c);
}

}  // namespace exchange
}  // namespace VantorSpace
