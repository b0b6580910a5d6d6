// What project export and import share: the switches between the caller's
// databases and a project database file, the maps from old to new keys, and
// the copy steps that both run in the same order, export from the caller's
// databases into the file, import from the file into the caller's.
#pragma once

#include <map>
#include <string>

#include "DAOFinderTools.h"
#include "M_EntityModelDAO.h"
#include "M_EntityTableDAO.h"
#include "M_FolderDAO.h"
#include "M_ProjectDAO.h"
#include "ResultReturnCode.h"
#include "VtrSession.h"

namespace VantorSpace {
namespace exchange {

/// Old key -> new key of one kind of object.
using IdMap = std::map<int, int>;

/// The new key of `id`, or `fallback` when `id` has none.
int mappedOr(const IdMap& map, int id, int fallback);

/// The caller's two current databases ("home") and the project database
/// file, and which of them is current. Made before the first switch; on
/// every way out, also through the destructor, the work database and then
/// the configuration database are set back to the paths saved here, and the
/// caller's current project comes back. While it lives the current project
/// is none, so that saves stamp no unrelated project of either side, and
/// sessions on both sides keep their connections open between switches.
class Sides {
public:
    explicit Sides(std::string file);
    ~Sides();
    Sides(const Sides&) = delete;
    Sides& operator=(const Sides&) = delete;

    /// Makes the file both current databases (work first). Each call is
    /// checked, and with `status` also the platform status after it; when
    /// one fails, home comes back and the failure is returned with
    /// `failedCall` 1 (the work database) or 2 (the configuration database).
    ResultMsg toFile(bool status = false, int* failedCall = nullptr);
    /// Makes home current again (work first); the configuration switch's
    /// result is returned. A failed switch sets both back once more.
    ResultMsg toHome();
    /// toHome and the caller's current project back; later calls do nothing
    /// but return the first one's result.
    ResultMsg restore();

    bool fileIsCurrent() const { return _fileCurrent; }
    const std::string& file() const { return _file; }
    const std::string& homeConfig() const { return _homeConfig; }
    const std::string& homeWork() const { return _homeWork; }

private:
    ResultMsg setBoth(const std::string& work, const std::string& config);

    std::string _file;
    std::string _homeConfig;
    std::string _homeWork;
    int _homeProject;
    bool _fileCurrent = false;
    bool _restored = false;
    ResultMsg _restoreResult;
    OwnedList<VtrSession> _keptOpen;
};

/// One copy in progress: which side is read and which is written, the maps
/// from read-side keys to written keys, and the objects read that later
/// steps need again (projects, models, folders, tables, each with its
/// read-side key).
struct Copy {
    Copy(Sides& sides, bool intoFile, std::string operation);

    /// Makes the side that is read current (nothing happens when it is).
    ResultMsg toRead();
    /// Makes the side that is written current.
    ResultMsg toWrite();
    /// Makes the side that is read current, runs `read` there, then makes
    /// the written side current; a failed read comes back as failed(what).
    template <class Read>
    ResultMsg readThenWrite(const std::string& what, Read read)
    {
        ResultMsg rm = toRead();
        if (rm.rCode != RUN_SUCCESS) {
            return rm;
        }
        rm = read();
        return rm.rCode != RUN_SUCCESS ? failed(what, rm) : toWrite();
    }

    /// Logs the progress text "RUN:<operation>:<stage>".
    void stage(const std::string& text) const;
    /// A failed step: logged as an error with the operation and `what` as
    /// position, returned with "ERROR:<operation>:<what>失败：" in front of
    /// its message and its code (RUN_FAIL when the step gave none).
    ResultMsg failed(const std::string& what, const ResultMsg& rm) const;

    Sides& sides;
    const bool intoFile;        ///< export: the file is written
    const std::string op;       ///< "M_ProjectDAO::exportProject()" or importProject

    IdMap projectMap, modelMap, folderMap, tableMap, columnMap;
    /// Read-side table key -> the table's physical name where it was written
    /// (its own unless that name was taken there).
    std::map<int, std::string> writtenInnerName;

    OwnedList<M_ProjectDAO> projects;
    OwnedList<M_EntityModelDAO> models;
    OwnedList<M_FolderDAO> folders;
    OwnedList<M_EntityTableDAO> tables;
};

/// Deletes the root folders of the written model `model` (current side),
/// the ones its save made there; the model's own arrive with its folders.
ResultMsg dropAutomaticFolders(Copy& c, M_EntityModelDAO& model);

/// Writes `model`, read as one of `project`'s models, as a model of the
/// project's copy with the same version, without the folders its save makes
/// there; on success `c.models` takes the object over and `model` is null.
/// `linkFailed` tells that linking it to the project failed: the result is
/// then that call's, unchanged.
ResultMsg copyProjectModel(Copy& c, M_ProjectDAO& project, M_EntityModelDAO*& model,
                           bool& linkFailed);

// The copy steps both directions share, in this order. Each returns the
// first failed step; the written side keeps what was written before it.
ResultMsg copyFolders(Copy& c);
ResultMsg copyTables(Copy& c);
ResultMsg copyModelTables(Copy& c);
ResultMsg copyFolderTables(Copy& c);
ResultMsg copyColumns(Copy& c);
/// A failed store of an interface is returned as it is.
ResultMsg copyInterfaces(Copy& c);
/// Scene information placed nowhere (object and parent both 0 or below
/// after the rewrite) is written only when `unplacedToo`.
ResultMsg copySceneInfo(Copy& c, bool unplacedToo);
/// The base-data rows of the tables whose owning model of the highest
/// version is a data-dictionary model.
ResultMsg copyBaseData(Copy& c);

/// Every step from the folders to the base data, in order, stopping at the
/// first that fails. The columns of data-dictionary tables come with every
/// other table's, so the ninth step only logs `ninthStage`.
ResultMsg copyModelContents(Copy& c, const std::string& ninthStage, bool unplacedSceneToo);

}  // namespace exchange
}  // namespace VantorSpace
