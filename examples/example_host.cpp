// A small host of the metadata library: it installs a run log, prepares a
// configuration database, registers the DAO classes, and stores, finds,
// changes and lists projects, then shows the type dictionaries, the tree of
// an entity model (model_tree.cpp), and an instance file with its rows and
// the base data of a dictionary table (row_data.cpp), and a project carried
// to another configuration database in a project file (project_exchange.cpp),
// and a model copied and upgraded to its next version (model_versions.cpp),
// printing each step.
// Text that the system gives back is GBK; it is printed in the terminal's
// character set (host_support.cpp).
//
//   example_host [working-folder]
//
// Without an argument a new folder "example-work-<time stamp>" is made under
// the current directory. The host works inside that folder, so the run log
// (its "DB_Log" folder) stays there too. Exits 0 when every step succeeds,
// else 1.
#include <filesystem>
#include <iostream>
#include <list>
#include <memory>
#include <string>

#include "DAO.h"
#include "LogManager.h"
#include "MetaDAORegistry.h"
#include "M_DelByInterfaceDAO.h"
#include "M_DictDataDAO.h"
#include "M_DictItemDAO.h"
#include "M_EntityModelDAO.h"
#include "M_EntityTableDAO.h"
#include "M_FindByInterfaceDAO.h"
#include "M_FolderDAO.h"
#include "M_NormalColumnDAO.h"
#include "M_ProjectDAO.h"
#include "M_R_FolderTableDAO.h"
#include "M_R_ModelTableDAO.h"
#include "M_SceneInfoDAO.h"
#include "M_XMLTemplateDAO.h"
#include "StringHelper.h"
#include "VantorNew.h"
#include "host_support.h"
#include "model_tree.h"
#include "model_versions.h"
#include "project_exchange.h"
#include "row_data.h"

using namespace VantorSpace;
using host::fail;
using host::forTerminal;

namespace {

/// Installs a run log in the facade for its lifetime; the host owns it.
class InstalledRunLog {
public:
    explicit InstalledRunLog(LogManager& log) { VantorNew::setLOGGER(&log); }
    ~InstalledRunLog() { VantorNew::setLOGGER(nullptr); }
    InstalledRunLog(const InstalledRunLog&) = delete;
    InstalledRunLog& operator=(const InstalledRunLog&) = delete;
};

/// A dictionary with its entries (code and display text), stored; its key
/// in `id`.
ResultMsg storeDictionary(const std::string& innerName, const std::string& display,
                          const std::list<std::pair<int, std::string>>& entries, int& id)
{
    M_DictItemDAO dict;
    dict._innerName = innerName;
    dict._dictName = display;
    ResultMsg r = dict.save(0);
    for (auto it = entries.begin(); r.rCode == RUN_SUCCESS && it != entries.end(); ++it) {
        M_DictDataDAO entry;
        entry._code = it->first;
        entry._showName = it->second;
        entry._default = it == entries.begin() ? "TRUE" : "";
        r = dict.addDictData(&entry, 0);
    }
    id = dict._ID;
    return r;
}

/// The two type dictionaries, a project of a listed type with an entity
/// model, and the refusal to delete a type that is in use.
int runDictionaries()
{
    int projectTypes = 0;
    int modelTypes = 0;
    ResultMsg r = storeDictionary("ProjectType", "project types",
                                  {{1, "survey"}, {2, "harbour"}, {3, "archive"}, {4, "spare"}}, projectTypes);
    if (r.rCode != RUN_SUCCESS) {
        return fail("storing the project-type dictionary", r);
    }
    r = storeDictionary("EntityModelType", "entity-model types", {{1, "business"}, {2, "dictionary"}},
                        modelTypes);
    if (r.rCode != RUN_SUCCESS) {
        return fail("storing the entity-model-type dictionary", r);
    }
    if (projectTypes != DICT_PROJECT_TYPES || modelTypes != DICT_MODEL_TYPES) {
        return fail("numbering the type dictionaries 1 and 2");
    }
    std::cout << "type dictionaries #" << projectTypes << " and #" << modelTypes << " stored\n";

    M_ProjectDAO project;
    project._name = "Archive";
    project._type = 3;
    r = project.save(0);
    if (r.rCode != RUN_SUCCESS) {
        return fail("storing project Archive", r);
    }
    M_EntityModelDAO model;
    model._name = "Holdings";
    model._type = 1;
    r = project.addEntityModel(&model, 0);
    if (r.rCode != RUN_SUCCESS) {
        return fail("adding entity model Holdings", r);
    }
    std::cout << "project #" << project._ID << " Archive (type 3, uid " << project._uID
              << ") owns entity model #" << model._ID << " Holdings (type 1)\n";

    std::list<M_DictDataDAO*> inUse;
    r = M_DictDataDAO::FindByRDictItemID(projectTypes, inUse);
    ResultMsg refused;
    int unusedDeleted = 0;
    for (M_DictDataDAO* entry : inUse) {
        if (entry->_code == 3) {
            refused = entry->delself(0);
        } else if (entry->_code == 4 && entry->delself(0).rCode == RUN_SUCCESS) {
            ++unusedDeleted;
        }
    }
    T_deletePtrList(inUse);
    if (r.rCode != RUN_SUCCESS) {
        return fail("listing project types", r);
    }
    if (refused.rCode == RUN_SUCCESS || unusedDeleted != 1) {
        return fail("refusing to delete a project type in use");
    }
    std::cout << "deleting project type 3 (in use) refused: " << forTerminal(refused.rMsg) << "\n"
              << "deleting project type 4 (unused) done\n";
    return 0;
}

void printProject(const M_ProjectDAO& p)
{
    std::cout << "  #" << p._ID << " " << forTerminal(p._name) << " (author "
              << forTerminal(p._author) << ", type " << p._type << ", updated " << p._updateTime
              << ")\n";
}

/// "example-work-<time stamp>", with "-2", "-3"... added while that exists.
std::string newWorkFolderName()
{
    const std::string base = "example-work-" + StringHelper::currTimeStr(1);
    std::string name = base;
    for (int n = 2; std::filesystem::exists(name); ++n) {
        name = base + "-" + std::to_string(n);
    }
    return name;
}

int run(const std::string& folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        return fail("creating folder " + folder + ": " + ec.message());
    }
    const std::filesystem::path work = std::filesystem::absolute(folder, ec);
    if (!ec) {
        std::filesystem::current_path(work, ec);
    }
    if (ec) {
        return fail("entering folder " + folder + ": " + ec.message());
    }
    const std::string db = (work / "config.db").string();

    // The run log of mode 1: a daily file in ".\DB_Log" under the current
    // directory, which is now the working folder.
    LogManager runLog(1);
    InstalledRunLog installed(runLog);
    runLog.writeHeader();
    runLog.appFunBegin("example_host");
    std::cout << "run log: " << (work / "DB_Log" / runLog.logFileName()).string() << "\n";

    ResultMsg r = VantorNew::createVtrConfigDB(db);
    if (r.rCode != RUN_SUCCESS) {
        return fail("creating configuration database " + db, r);
    }
    r = VantorNew::setCurrVtrConfigDB(db);
    if (r.rCode != RUN_SUCCESS) {
        return fail("opening configuration database " + db, r);
    }
    std::cout << "configuration database: " << db << "\n";

    // The registry through which the common library builds objects by name.
    registerMetaDAOClasses();

    M_ProjectDAO first;
    first._name = "Survey";
    first._author = "host";
    first._type = 1;
    first._createTime = StringHelper::currTimeStr(0);
    first._updateTime = "2000-01-01 00:00:00";  // an old project
    r = first.save(0);
    if (r.rCode != RUN_SUCCESS) {
        return fail("storing project Survey", r);
    }
    M_ProjectDAO second;
    second._name = "Harbour";
    second._author = "host";
    second._type = 2;
    second._createTime = StringHelper::currTimeStr(0);
    second._updateTime = StringHelper::currTimeStr(0);
    r = second.save(0);
    if (r.rCode != RUN_SUCCESS) {
        return fail("storing project Harbour", r);
    }
    std::cout << "stored projects #" << first._ID << " Survey and #" << second._ID
              << " Harbour\n";
    runLog.appendMsg("stored projects #" + std::to_string(first._ID) + " Survey and #" +
                     std::to_string(second._ID) + " Harbour");

    M_ProjectDAO* found = nullptr;
    r = M_ProjectDAO::FindByID(first._ID, found);
    std::unique_ptr<M_ProjectDAO> byID(found);
    if (r.rCode != RUN_SUCCESS) {
        return fail("finding project by ID", r);
    }
    if (byID == nullptr || byID->_name != "Survey") {
        return fail("finding project #" + std::to_string(first._ID) + " by ID");
    }
    std::cout << "found by ID:\n";
    printProject(*byID);

    std::list<M_ProjectDAO*> byName;
    r = M_ProjectDAO::FindByName("Harbour", byName);
    const size_t byNameCount = byName.size();
    const int byNameID = byNameCount == 1 ? byName.front()->_ID : 0;
    T_deletePtrList(byName);
    if (r.rCode != RUN_SUCCESS) {
        return fail("finding project by name", r);
    }
    if (byNameCount != 1 || byNameID != second._ID) {
        return fail("finding project Harbour by name (" + std::to_string(byNameCount) +
                    " found)");
    }
    std::cout << "found by name: #" << byNameID << " Harbour\n";

    byID->_author = "editor";
    byID->_updateTime = StringHelper::currTimeStr(0);
    r = byID->save(0);
    if (r.rCode != RUN_SUCCESS) {
        return fail("saving the changed project", r);
    }
    std::cout << "changed author of #" << byID->_ID << " to editor\n";

    std::list<M_ProjectDAO*> all;
    r = M_ProjectDAO::FindAll(all);
    if (r.rCode != RUN_SUCCESS) {
        T_deletePtrList(all);
        return fail("listing projects", r);
    }
    std::cout << "all projects, latest update first:\n";
    for (const M_ProjectDAO* p : all) {
        printProject(*p);
    }
    const size_t count = all.size();
    T_deletePtrList(all);
    if (count != 2) {
        return fail("listing projects (" + std::to_string(count) + " found, 2 expected)");
    }
    runLog.appendMsg("listed " + std::to_string(count) + " projects");
    if (runDictionaries() != 0) {
        return 1;
    }
    if (host::runModelTree() != 0) {
        return 1;
    }
    if (host::runRowData(work.string()) != 0) {
        return 1;
    }
    if (host::runProjectExchange(work.string(), "Registry") != 0) {
        return 1;
    }
    if (host::runModelVersions("Registry", "People") != 0) {
        return 1;
    }
    runLog.appFunEnd("example_host");
    std::cout << "done\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    host::setUpTerminalText();
    if (argc > 2) {
        std::cerr << "usage: example_host [working-folder]\n";
        return 2;
    }
    return run(argc == 2 ? argv[1] : newWorkFolderName());
}
