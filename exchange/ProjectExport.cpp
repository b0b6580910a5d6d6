// Project export: chosen projects, with everything they own, the models
// "M_TLX" and "M_ProjectManage" and every data dictionary, written into a new
// project database file, an instance file of "M_TLX".

#include "FileHelper.h"
#include "FolderHelper.h"
#include "M_DictDataDAO.h"
#include "M_DictItemDAO.h"
#include "ProjectExchange.h"
#include "StringHelper.h"

namespace VantorSpace {

namespace {

// Handed to Copy as its operation name, so it appears in the stage and failure texts of the shared
// steps.
const char* const kExport = "M_ProjectDAO::exportProject()";
const char* const kExportFailed = "[RUN_END] :M_ProjectDAO::exportProject()!!!";

/// A failure that the run log records at `position`, followed by the
/// export's closing line.
ResultMsg loggedFailure(const std::string& position, const ResultMsg& rm)
{
    runLog().appendError(position, rm.rMsg);
    runLog().appendMsg(kExportFailed);
    return rm;
}

/// Copies one of the two models every project file holds. Its project is
/// the copy of its own project when that is exported, else none.
ResultMsg copyNamedModel(exchange::Copy& c, M_EntityModelDAO& model, const std::string& label)
{
    const int oldID = model._ID;
    const int version = model._version;
    const int oldProject = model._rProjectID;
    // A key below 1 makes save insert a new row and leave its key in _ID; with the old key it
    // would try to update a row of the file instead.
    model._ID = -1;
    // If project 7 was written as 1, the model gets 1. If its project is not among the exported
    // ones, it gets 0.
    model._rProjectID = exchange::mappedOr(c.projectMap, oldProject, 0);
    ResultMsg rm = model.save(0);
    if (rm.rCode != RUN_SUCCESS) {
        model._rProjectID = oldProject;
        return loggedFailure("M_ProjectDAO::exportProject()：" + label + "->save1() ", rm);
    }
    // The first save left the new key in _ID, so this second save updates that same row. It puts
    // the version that was read into the file, whatever the insert stored there.
    model._version = version;
    rm = model.save(0);
    if (rm.rCode != RUN_SUCCESS) {
        model._rProjectID = oldProject;
        return loggedFailure("M_ProjectDAO::exportProject()：" + label + "->save2()update version ",
                             rm);
    }
    rm = exchange::dropAutomaticFolders(c, model);
    // The new key has to be noted before the next line puts the read-side key back. Later steps
    // look up the model's children by the old key and translate it through this map.
    c.modelMap[oldID] = model._ID;
    model._ID = oldID;
    model._rProjectID = oldProject;
    return rm;
}

// Reads all the chosen projects first and only then switches to the file, so one switch serves the
// whole list. An id that finds nothing without an error is skipped. On success the file is left
// current, which the first model copy in exportModels relies on.
ResultMsg exportProjects(exchange::Copy& c, const std::list<int>& projectIDs)
{
    runLog().appendMsg("RUN:M_ProjectDAO::exportProject():1. M_project");
    for (int id : projectIDs) {
        M_ProjectDAO* project = nullptr;
        const ResultMsg rm = M_ProjectDAO::FindByID(id, project);
        if (project != nullptr) {
            // From here the list owns the object, so later returns need no cleanup.
            c.projects.items.push_back(project);
        } else if (rm.rCode != RUN_SUCCESS) {
            return c.failed("M_ProjectDAO::FindByID()", rm);
        }
    }
    ResultMsg rm = c.toWrite();
    // A failed toWrite skips the loop and is returned as it is.
    for (auto it = c.projects.items.begin(); rm.rCode == RUN_SUCCESS && it != c.projects.items.end();
         ++it) {
        M_ProjectDAO* project = *it;
        const int oldID = project->_ID;
        project->_ID = -1;
        rm = project->save(0);
        if (rm.rCode != RUN_SUCCESS) {
            project->_ID = oldID;
            return loggedFailure("M_ProjectDAO::exportProject()：currProject->save() ", rm);
        }
        c.projectMap[oldID] = project->_ID;
        // The read-side key comes back because exportModels asks this object for its models in the
        // caller's database.
        project->_ID = oldID;
    }
    return rm;
}

// Writes the two named models first, then the models of each exported project. It starts with the
// file current and ends with the caller's databases current. `tlx` is taken over once it has been
// written and is then null for the caller; after an earlier failure the caller still owns it.
ResultMsg exportModels(exchange::Copy& c, M_EntityModelDAO*& tlx)
{
    runLog().appendMsg("RUN:M_ProjectDAO::exportProject():2. M_EntityModel");
    ResultMsg rm = copyNamedModel(c, *tlx, "pMTLX");
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    // Kept because `tlx` is nulled below, while the loop over the projects still has to recognise
    // the model.
    const int tlxID = tlx->_ID;
    c.models.items.push_back(tlx);
    // Without this both c.models and the caller's OwnedPtr would delete the object.
    tlx = nullptr;

    // M_ProjectManage is looked up in the caller's databases, but writing M_TLX left the file
    // current.
    rm = c.toRead();
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    M_EntityModelDAO* manage = nullptr;
    rm = M_EntityModelDAO::FindByNameMaxVersion("M_ProjectManage", manage);
    if (manage == nullptr) {
        ResultMsg missing = rm.rCode != RUN_SUCCESS
                                ? failedStep("ERROR: M_ProjectManage模型没有查到!", rm)
                                : failResult("ERROR: M_ProjectManage模型没有查到!");
        return loggedFailure(
            "M_ProjectDAO::exportProject()：M_EntityModelDAO::FindByNameMaxVersion() ", missing);
    }
    // Handed over before it is written, so that it is freed on the failure paths too.
    c.models.items.push_back(manage);
    rm = c.toWrite();
    if (rm.rCode == RUN_SUCCESS) {
        rm = copyNamedModel(c, *manage, "pMPM");
    }
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    const int manageID = manage->_ID;

    for (M_ProjectDAO* project : c.projects.items) {
        OwnedList<M_EntityModelDAO> models;
        // The list is read with the project's read-side key. After that the file is current for
        // the copies below.
        rm = c.readThenWrite("currP->getEntityModelList()", [&] {
            return project->getEntityModelList(models.items);
        });
        if (rm.rCode != RUN_SUCCESS) {
            return rm;
        }
        // A reference to the list's own pointer: copyProjectModel nulls it when c.models takes the
        // object, so `models` frees just the ones left behind.
        for (M_EntityModelDAO*& model : models.items) {
            // The comparison uses read-side keys, which works because copyNamedModel restored
            // them. Another version of either model has a different key and is copied like an
            // ordinary model.
            if (model->_ID == tlxID || model->_ID == manageID) {
                continue;  // written above, as a model of this project's copy
            }
            bool linkFailed = false;
            rm = exchange::copyProjectModel(c, *project, model, linkFailed);
            // Tested before the general failure, because a failed link arrives unchanged and still
            // needs its log entries.
            if (linkFailed) {
                return loggedFailure("M_ProjectDAO::exportProject()：currP->addEntityModel() ", rm);
            }
            if (rm.rCode != RUN_SUCCESS) {
                return rm;
            }
        }
    }
    return c.toRead();
}

// Copies the data dictionaries with their entries, not just those the exported projects use. Each
// round switches to the caller's databases to read the entries and back to the file to write.
ResultMsg exportDictionaries(exchange::Copy& c)
{
    runLog().appendMsg("RUN:M_ProjectDAO::exportProject():12. 软件数据字典数据");
    ResultMsg rm = c.toRead();
    OwnedList<M_DictItemDAO> dictionaries;
    if (rm.rCode == RUN_SUCCESS) {
        rm = M_DictItemDAO::FindAll(dictionaries.items);
        if (rm.rCode != RUN_SUCCESS) {
            return c.failed("M_DictItemDAO::FindAll()", rm);
        }
    }
    for (M_DictItemDAO* dictionary : dictionaries.items) {
        OwnedList<M_DictDataDAO> entries;
        // The entries must be read before the dictionary's key is reset below, since the key is
        // what finds them.
        rm = c.readThenWrite("M_DictItemDAO::getDictDataList()", [&] {
            return dictionary->getDictDataList(entries.items);
        });
        if (rm.rCode != RUN_SUCCESS) {
            return rm;
        }
        dictionary->_ID = -1;
        rm = dictionary->save(0);
        if (rm.rCode != RUN_SUCCESS) {
            return c.failed("M_DictItemDAO::save()", rm);
        }
        for (M_DictDataDAO* entry : entries.items) {
            entry->_ID = -1;
            // The old parent key means nothing in the file; the entry is stored through the
            // dictionary that was just saved there.
            entry->_rDictItemID = -1;
            rm = dictionary->addDictData(entry, 0);
            if (rm.rCode != RUN_SUCCESS) {
                return c.failed("M_DictItemDAO::addDictData()", rm);
            }
        }
    }
    return c.toRead();
}

}  // namespace

// Creates the file as an instance of M_TLX, then fills it in the order projects, models, model
// contents, dictionaries. The order matters because each stage translates foreign keys through the
// maps filled by the stages before it. An existing file is refused before anything is switched or
// written.
ResultMsg M_ProjectDAO::exportProject(std::list<int> projectIDs, std::string file)
{
    runLog().appendMsg("[RUN] :M_ProjectDAO::exportProject()");
    if (FileHelper::isFileExists(file)) {
        return failResult("ERROR: 导出文件已存在，请更换路径!");
    }
    // Looked up while the caller's databases are still current, since the model is needed to
    // create the file.
    OwnedPtr<M_EntityModelDAO> tlx;
    ResultMsg rm = M_EntityModelDAO::FindByNameMaxVersion("M_TLX", tlx.ptr);
    if (tlx.ptr == nullptr) {
        ResultMsg missing = rm.rCode != RUN_SUCCESS ? failedStep("ERROR: M_TLX模型没有查到!", rm)
                                                    : failResult("ERROR: M_TLX模型没有查到!");
        return loggedFailure("M_ProjectDAO::exportProject()：M_EntityModelDAO::FindByNameMaxVersion() ",
                             missing);
    }
    const std::string folderPath = FolderHelper::folderPathFromFileFullPathStr(file);
    // Relies on folderPath being an exact leading part of `file`; what follows it becomes the file
    // name.
    const std::string fileName = file.substr(folderPath.length());
    rm = tlx.ptr->createInstance(folderPath, fileName);
    if (rm.rCode != RUN_SUCCESS) {
        return loggedFailure("M_ProjectDAO::exportProject()：pMTLX->createInstance() ", rm);
    }

    // Built after the file exists and before the first switch. `c` keeps a reference to it, so
    // `sides` must be declared first and thus be destroyed last.
    exchange::Sides sides(file);
    exchange::Copy c(sides, true, kExport);
    rm = exportProjects(c, projectIDs);
    if (rm.rCode == RUN_SUCCESS) {
        rm = exportModels(c, tlx.ptr);
    }
    if (rm.rCode == RUN_SUCCESS) {
        // With false, scene information placed nowhere is left out of the file.
        rm = exchange::copyModelContents(c, "9. M_NormalColumn._t_M_EntityTableID处理", false);
    }
    if (rm.rCode == RUN_SUCCESS) {
        rm = exportDictionaries(c);
    }
    // Run on success and failure alike. A failed export step takes precedence over the result of
    // switching back.
    const ResultMsg home = sides.restore();
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    runLog().appendMsg("END:M_ProjectDAO::exportProject()");
    return home;
}

}  // namespace VantorSpace
