// Project import: the projects of a project database file listed, and chosen
// ones merged with everything they own into the current databases, after the
// file's data dictionaries.

#include "FileHelper.h"
#include "M_DictDataDAO.h"
#include "M_DictItemDAO.h"
#include "ProjectExchange.h"
#include "StringHelper.h"

namespace VantorSpace {

namespace {

const char* const kImport = "M_ProjectDAO::importProject()";
const char* const kMissingFile = "ERROR: 导入文件不存在!";

/// Code map key of an entry: its dictionary's key in the file and its code
/// there.
std::string codeKey(int dictionaryID, int code)
{
    // Code 12 of dictionary 3 gives "3,12". The comma keeps dictionary 1 with code 23 apart from
    // dictionary 12 with code 3.
    return StringHelper::int2String(dictionaryID) + "," + StringHelper::int2String(code);
}

/// The type `type` of dictionary `dictionaryID` of the file as the merge
/// renumbered it (the same when it was not).
int mappedType(const std::map<std::string, int>& codes, int dictionaryID, int type)
{
    // If the merge noted "1,4" as 9, type 4 of dictionary 1 becomes 9, while an unlisted type 5
    // stays 5.
    auto it = codes.find(codeKey(dictionaryID, type));
    return it == codes.end() ? type : it->second;
}

// Compares content only. Row keys and the owning dictionary's key are left out because they differ
// between the two databases.
bool sameEntry(const M_DictDataDAO& a, const M_DictDataDAO& b)
{
    return a._code == b._code && a._internalName == b._internalName &&
           a._showName == b._showName;
}

/// Deletes the projects imported so far (project map: file key -> new key),
/// each with its models; the sum of the deletion codes, no message.
ResultMsg rollbackImport(exchange::Sides& sides, const exchange::IdMap& projects,
                         const std::string& position)
{
    runLog().appendMsg("<ROLLBACK>:M_ProjectDAO::importProject(): " + position);
    // The keys in `projects` belong to the caller's databases. With the file still current, the
    // deletions would be aimed at the file's own rows.
    sides.toHome();
    ResultMsg sum;
    for (const auto& entry : projects) {
        M_ProjectDAO project;
        // An otherwise empty object is enough here, as the row to delete is chosen by its key.
        project._ID = entry.second;
        sum.rCode += project.delself(0).rCode;
    }
    runLog().appendMsg("<END_ROLLBACK>:M_ProjectDAO::importProject(): " + position);
    return sum;
}

/// The dictionaries of the file merged into the current databases: a
/// dictionary the target lacks (by inner name) is added; an entry is added
/// to the dictionary of the same inner name unless one of its entries is the
/// same in code, internal and display name. A clashing code becomes the
/// highest code of the target plus one (noted in `codes`), a clashing name
/// gets "_new". Entries marked default "TRUE" stay out.
ResultMsg mergeDictionaries(exchange::Copy& c, std::map<std::string, int>& codes)
{
    runLog().appendMsg("RUN:M_ProjectDAO::importProject():0. M_DictItem,M_DictData 数据字典合并");
    OwnedList<M_DictItemDAO> dictionaries;
    // Reads without switching first, so the caller must have made the file current.
    ResultMsg rm = M_DictItemDAO::FindAll(dictionaries.items);
    if (rm.rCode != RUN_SUCCESS) {
        return c.failed("M_DictItemDAO::FindAll()", rm);
    }
    std::list<M_DictItemDAO*> saved;  // not owned: entries of `dictionaries`
    // Undoes the dictionaries added so far. It works because save left the new key in each
    // object's _ID, and it is called only after readThenWrite has made the target current.
    auto dropSaved = [&saved]() {
        for (M_DictItemDAO* dictionary : saved) {
            dictionary->delself(0);
        }
    };
    for (M_DictItemDAO* dictionary : dictionaries.items) {
        OwnedList<M_DictDataDAO> entries;
        // The entries are fetched from the file with the dictionary's file key, before that key is
        // replaced further down.
        rm = c.readThenWrite("M_DictItemDAO::getDictDataList()", [&] {
            return dictionary->getDictDataList(entries.items);
        });
        if (rm.rCode != RUN_SUCCESS) {
            return rm;
        }
        // Kept for `codes`, which is looked up by file keys; _ID is about to take the target's
        // key.
        const int fileID = dictionary->_ID;
        OwnedList<M_DictItemDAO> same;
        rm = M_DictItemDAO::FindByInnerName(dictionary->_innerName, same.items);
        if (rm.rCode != RUN_SUCCESS) {
            return c.failed("M_DictItemDAO::FindByInnerName()", rm);
        }
        if (same.items.empty()) {
            dictionary->_ID = -1;
            rm = dictionary->save(0);
            if (rm.rCode != RUN_SUCCESS) {
                dropSaved();
                rm.rMsg = "ERROR:M_ProjectDAO::importProject():数据字典M_DictItemDAO无法保存！" + rm.rMsg;
                return rm;
            }
            saved.push_back(dictionary);
        } else {
            // Adopting the key makes the entries below go into the existing dictionary. Nothing is
            // saved here, so the target's dictionary row stays as it is.
            dictionary->_ID = same.items.front()->_ID;
        }

        OwnedList<M_DictDataDAO> all;
        // Covers the entries of all dictionaries in the target, not just this one, so a
        // replacement code is above the codes of the others too.
        rm = M_DictDataDAO::FindAll(all.items);
        if (rm.rCode != RUN_SUCCESS) {
            dropSaved();
            return c.failed("M_DictDataDAO::FindAll()", rm);
        }
        // Starts at 0, so the first replacement code is at least 1 even when the target has no
        // entries.
        int maxCode = 0;
        for (const M_DictDataDAO* entry : all.items) {
            maxCode = entry->_code > maxCode ? entry->_code : maxCode;
        }

        for (M_DictDataDAO* entry : entries.items) {
            // Skipped entries leave nothing in `codes`, so types that refer to them stay
            // unchanged.
            if (entry->_default == "TRUE") {
                continue;
            }
            // Read again for every entry: the entries added before it count.
            OwnedList<M_DictDataDAO> targets;
            rm = M_DictDataDAO::FindByRDictItemID(dictionary->_ID, targets.items);
            if (rm.rCode != RUN_SUCCESS) {
                dropSaved();
                return c.failed("M_DictDataDAO::FindByRDictItemID()", rm);
            }
            bool merged = false;
            for (const M_DictDataDAO* target : targets.items) {
                merged = merged || sameEntry(*entry, *target);
            }
            if (merged) {
                continue;  // the target's entry is this one: codes stay
            }
            // The loop may change entry->_code, but `codes` must be keyed by the number that the
            // file's projects and models use.
            const int fileCode = entry->_code;
            for (const M_DictDataDAO* target : targets.items) {
                // With maxCode 12 and code 5 taken in dictionary 3, "3,5" is mapped to 13, maxCode
                // becomes 13 and the entry gets 13. The new code lies above the target's codes, so
                // this branch runs at most once for an entry.
                if (target->_code == entry->_code) {
                    codes[codeKey(fileID, fileCode)] = maxCode + 1;
                    ++maxCode;
                    entry->_code = maxCode;
                }
                if (target->_internalName == entry->_internalName) {
                    entry->_internalName += "_new";
                }
                if (target->_showName == entry->_showName) {
                    entry->_showName += "_new";
                }
            }
            entry->_ID = -1;
            // The file's parent key is dropped; the entry is stored under the key that
            // `dictionary` now has in the target.
            entry->_rDictItemID = -1;
            rm = dictionary->addDictData(entry, 0);
            if (rm.rCode != RUN_SUCCESS) {
                dropSaved();
                return c.failed("M_DictItemDAO::addDictData()", rm);
            }
            // An entry that kept its own code may exceed the maximum. If 20 is added while maxCode
            // is 12, the next clash must get 21, not 13.
            maxCode = entry->_code > maxCode ? entry->_code : maxCode;
        }
    }
    return rm;
}

// Reads the chosen projects from the file, then stores each one in the target as a new row. Types
// are translated through `codes`, so the dictionaries must be merged before this runs. An id that
// finds nothing without an error is skipped. On success the target is left current.
ResultMsg importProjects(exchange::Copy& c, const std::list<int>& projectIDs,
                         const std::map<std::string, int>& codes)
{
    runLog().appendMsg("RUN:M_ProjectDAO::importProject():1. M_project");
    // The merge ends with the target current if it handled a dictionary and with the file current
    // if there were none, so the side is set explicitly.
    ResultMsg rm = c.toRead();
    for (auto it = projectIDs.begin(); rm.rCode == RUN_SUCCESS && it != projectIDs.end(); ++it) {
        M_ProjectDAO* project = nullptr;
        rm = M_ProjectDAO::FindByID(*it, project);
        if (project != nullptr) {
            c.projects.items.push_back(project);
        } else if (rm.rCode != RUN_SUCCESS) {
            return c.failed("M_ProjectDAO::FindByID()", rm);
        }
    }
    if (rm.rCode == RUN_SUCCESS) {
        rm = c.toWrite();
    }
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    for (M_ProjectDAO* project : c.projects.items) {
        // Done before the save so that the stored row already carries the merged code; 1 is the
        // dictionary's key in the file.
        project->_type = mappedType(codes, 1, project->_type);
        OwnedList<M_ProjectDAO> named;
        // The target is current here, so the names compared are those of the caller's projects.
        rm = M_ProjectDAO::FindByName(project->_name, named.items);
        if (rm.rCode != RUN_SUCCESS) {
            return c.failed("M_ProjectDAO::FindByName()", rm);
        }
        if (!named.items.empty()) {
            project->_name += "_imp" + StringHelper::currTimeStr(4);
        }
        const int oldID = project->_ID;
        // Makes save insert a new row, so a target project that happens to have the same key is
        // not overwritten.
        project->_ID = -1;
        project->_uID = "";
        rm = project->save(0);
        if (rm.rCode != RUN_SUCCESS) {
            project->_ID = oldID;
            // The map holds the projects stored before this one; the failed one never entered it.
            // The save's own failure is what gets returned, not the outcome of the rollback.
            rollbackImport(c.sides, c.projectMap, "currP->save()");
            rm.rMsg = "M_ProjectDAO 导入保存失败!" + rm.rMsg;
            return rm;
        }
        c.projectMap[oldID] = project->_ID;
        // The file key is needed again when importModels reads this project's models from the
        // file.
        project->_ID = oldID;
    }
    return rm;
}

// Copies each imported project's models into the target, one project at a time, switching to the
// file for the list and back for the writes. It needs the file keys that importProjects restored
// in the project objects.
ResultMsg importModels(exchange::Copy& c, const std::map<std::string, int>& codes)
{
    runLog().appendMsg("RUN:M_ProjectDAO::importProject():2. M_EntityModel");
    for (M_ProjectDAO* project : c.projects.items) {
        OwnedList<M_EntityModelDAO> models;
        ResultMsg rm = c.readThenWrite("currP->getEntityModelList()", [&] {
            return project->getEntityModelList(models.items);
        });
        if (rm.rCode != RUN_SUCCESS) {
            return rm;
        }
        OwnedList<M_EntityModelDAO> tlxHere;
        // Asked again for each project, so M_TLX versions that came in with an earlier project are
        // seen as well.
        rm = M_EntityModelDAO::FindByName("M_TLX", tlxHere.items);
        if (rm.rCode != RUN_SUCCESS) {
            return c.failed("M_EntityModelDAO::FindByName()", rm);
        }
        for (M_EntityModelDAO*& model : models.items) {
            // Like the project types, but looked up under dictionary key 2 of the file.
            model->_type = mappedType(codes, 2, model->_type);
            bool known = false;
            for (const M_EntityModelDAO* tlx : tlxHere.items) {
                // Name and version must both match. If the target has M_TLX version 3, a version 4
                // from the file is still imported.
                known = known || (model->_name == "M_TLX" && tlx->_version == model->_version);
            }
            if (known) {
                // The skipped model is not handed to c.models and gets no entry in the model map
                // here; `models` frees it.
                continue;
            }
            bool linkFailed = false;
            rm = exchange::copyProjectModel(c, *project, model, linkFailed);
            if (rm.rCode != RUN_SUCCESS) {
                // A link failure comes back bare and gets its prefix and log entry here. The
                // others are passed on as copyProjectModel returned them.
                return linkFailed ? c.failed("currP->addEntityModel()", rm) : rm;
            }
        }
    }
    return ResultMsg();
}

}  // namespace

// Switches to the file, reads its projects and switches back. The objects are appended to
// `newlist` and then belong to the caller; if connecting or reading fails, `newlist` is left
// untouched.
ResultMsg M_ProjectDAO::getImportProjectList(std::list<M_ProjectDAO*>& newlist, std::string file)
{
    runLog().appendMsg("RUN:M_ProjectDAO::getImportProjectList()");
    if (!FileHelper::isFileExists(file)) {
        return failResult(kMissingFile);
    }
    exchange::Sides sides(file);
    int failedCall = 0;
    ResultMsg rm = sides.toFile(false, &failedCall);
    if (rm.rCode != RUN_SUCCESS) {
        // toFile reports 1 for the work database and 2 for the configuration database; the message
        // and the log position both follow from that.
        const bool work = failedCall == 1;
        const ResultMsg failed = failResult(
            std::string("ERROR:M_ProjectDAO::getImportProjectList():导入文件连接失败") +
            (work ? "1！" : "2！"));
        runLog().appendError(std::string("M_ProjectDAO::getImportProjectList():VantorNew::") +
                                 (work ? "setCurrentWorkDB() " : "setCurrVtrConfigDB() "),
                             failed.rMsg);
        return failed;
    }
    // A separate list, so that objects from a failed read can be freed without touching entries
    // the caller already had in `newlist`.
    std::list<M_ProjectDAO*> found;
    rm = M_ProjectDAO::FindAll(found);
    // Restored before the read's result is examined, so both outcomes leave with the caller's
    // databases current.
    const ResultMsg home = sides.restore();
    if (rm.rCode != RUN_SUCCESS) {
        T_deletePtrList(found);
        return prefixedResult("ERROR:M_ProjectDAO::getImportProjectList():M_ProjectDAO::FindAll()失败：",
                              rm);
    }
    // Moves the pointers without copying the objects. This happens even if switching back failed,
    // and that failure is then the result.
    newlist.splice(newlist.end(), found);
    return home;
}

// Merges the dictionaries first, then imports projects, models and their contents. Each stage
// depends on the one before it: `codes` translates the types, and the key maps translate the
// foreign keys. The first failed stage stops the chain, and its result is returned once the
// caller's databases have been restored.
ResultMsg M_ProjectDAO::importProject(std::string file, std::list<int> projectIDs)
{
    runLog().appendMsg("RUN:M_ProjectDAO::importProject()");
    if (!FileHelper::isFileExists(file)) {
        return failResult(kMissingFile);
    }
    exchange::Sides sides(file);
    // With intoFile false the file is the side that is read and the caller's databases are
    // written.
    exchange::Copy c(sides, false, kImport);
    int failedCall = 0;
    // Also checks the platform status after each switch. On success the file is current, as
    // mergeDictionaries expects.
    ResultMsg rm = sides.toFile(true, &failedCall);
    if (rm.rCode != RUN_SUCCESS) {
        const bool work = failedCall == 1;
        runLog().appendError(std::string("M_ProjectDAO::importProject():VantorNew::") +
                                 (work ? "setCurrentWorkDB() " : "setCurrVtrConfigDB() "),
                             rm.rMsg);
        return failResult(std::string("ERROR:M_ProjectDAO::importProject():导入文件连接失败") +
                          (work ? "1！" : "2！") + rm.rMsg);
    }

    std::map<std::string, int> codes;
    rm = mergeDictionaries(c, codes);
    if (rm.rCode == RUN_SUCCESS) {
        rm = importProjects(c, projectIDs, codes);
    }
    if (rm.rCode == RUN_SUCCESS) {
        rm = importModels(c, codes);
    }
    if (rm.rCode == RUN_SUCCESS) {
        // With true, scene information placed nowhere is imported too, unlike in the export.
        rm = exchange::copyModelContents(c, "9. M_NormalColumn", true);
    }
    // Called explicitly instead of being left to the destructor, so that a failure to switch back
    // can be returned.
    const ResultMsg home = sides.restore();
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    runLog().appendMsg("[RUN_END] :M_ProjectDAO::importProject()!!!");
    return home;
}

}  // namespace VantorSpace
