// The project-exchange section of the example host: a project written into
// a project file, the file's projects listed, and the project merged into a
// second configuration database and back into the first.
#include "project_exchange.h"

#include <filesystem>
#include <iostream>
#include <list>
#include <memory>
#include <string>

#include "DAO.h"
#include "M_EntityModelDAO.h"
#include "M_EntityTableDAO.h"
#include "M_FolderDAO.h"
#include "M_NormalColumnDAO.h"
#include "M_ProjectDAO.h"
#include "M_R_FolderTableDAO.h"
#include "StringHelper.h"
#include "VantorNew.h"
#include "host_support.h"

using namespace VantorSpace;

namespace host {

namespace {

/// Project "Platform" with the models "M_TLX" and "M_ProjectManage": a
/// project file is an instance file of the highest version of "M_TLX", and
/// both models travel in every file.
int storePlatformModels()
{
    M_ProjectDAO platform;
    // Changes which project is current; runProjectExchange has noted the earlier one before this
    // call and sets it again at the end.
    if (storeCurrentProject(platform, "Platform") != 0) {
        return 1;
    }
    // A new model object is made for each name, so nothing stored in the first one carries over
    // into the second.
    for (const char* name : {"M_TLX", "M_ProjectManage"}) {
        M_EntityModelDAO model;
        model._name = name;
        // Type 1 is a plain entity model, so printTree shows no base data for it.
        model._type = 1;
        const ResultMsg r = platform.addEntityModel(&model, 0);
        if (r.rCode != RUN_SUCCESS) {
            return fail(std::string("adding model ") + name + " to project Platform", r);
        }
    }
    std::cout << "1. project " << named(platform)
              << " holds the models M_TLX and M_ProjectManage that every project file is made of\n";
    return 0;
}

/// The key of the only project named `name` in the current configuration
/// database, or 0.
int projectNamed(const std::string& name)
{
    Owned<M_ProjectDAO> found;
    // The result code is not looked at; the length of the list decides. No match gives 0, and so
    // do two projects of the same name, since neither could be chosen over the other.
    M_ProjectDAO::FindByName(name, found.items);
    return found.items.size() == 1 ? found.items.front()->_ID : 0;
}

/// Prints folder `folder` with its tables (physical name, columns, rows of
/// base data for a data-dictionary model) and its sub-folders, indented by
/// `depth`.
int printFolder(const M_FolderDAO& folder, bool dictionary, int depth)
{
    // Two more spaces for each level: depth 1, used for root folders, gives 6 spaces and depth 2
    // gives 8.
    const std::string indent(static_cast<size_t>(4 + 2 * depth), ' ');
    std::cout << indent << "folder " << forTerminal(folder._name) << "\n";
    Owned<M_R_FolderTableDAO> filed;
    // Folders and tables are linked by relation rows, so the tables are reached in two steps: the
    // relations of the folder first, then each table by the key its relation holds.
    ResultMsg r = M_R_FolderTableDAO::FindByT_M_FolderID(folder._ID, filed.items);
    if (r.rCode != RUN_SUCCESS) {
        return fail("listing the tables of folder " + folder._name, r);
    }
    for (const M_R_FolderTableDAO* relation : filed.items) {
        M_EntityTableDAO* found = nullptr;
        r = M_EntityTableDAO::FindByID(relation->_t_M_EntityTableID, found);
        const std::unique_ptr<M_EntityTableDAO> table(found);
        // The pointer decides here, not the result code: a relation whose table cannot be read
        // ends the listing as a failure.
        if (table == nullptr) {
            return fail("reading a table of folder " + folder._name, r);
        }
        Owned<M_NormalColumnDAO> columns;
        // Looked up by the table's key alone, with no model or version given.
        r = M_NormalColumnDAO::FindByT_M_EntityTableID(table->_ID, columns.items);
        if (r.rCode != RUN_SUCCESS) {
            return fail("listing the columns of table " + table->_name, r);
        }
        std::string names;
        for (const M_NormalColumnDAO* column : columns.items) {
            names += (names.empty() ? "" : ", ") + forTerminal(column->_name);
        }
        std::cout << indent << "  table " << forTerminal(table->_name) << " (physical "
                  << forTerminal(table->_innerName) << "): " << names;
        // exportData fills a column list as well as the rows; only the rows are printed, as the
        // column names are already in the line.
        if (dictionary) {
            Owned<M_NormalColumnDAO> dataColumns;
            std::list<std::string> rows;
            r = table->exportData(dataColumns.items, rows);
            if (r.rCode != RUN_SUCCESS) {
                return fail("reading the base data of table " + table->_name, r);
            }
            std::cout << "; base data";
            for (const std::string& row : rows) {
                std::cout << " \"" << forTerminal(row) << "\"";
            }
        }
        std::cout << "\n";
    }
    Owned<M_FolderDAO> subs;
    // The cast lets the method be called through the const reference that the recursion passes on.
    r = const_cast<M_FolderDAO&>(folder).getSubFolderDAOList(subs.items);
    if (r.rCode != RUN_SUCCESS) {
        return fail("listing the sub-folders of folder " + folder._name, r);
    }
    for (const M_FolderDAO* sub : subs.items) {
        // Depth first: a sub-folder is printed with everything below it before its next sibling.
        // The dictionary flag stays the same, as the whole tree belongs to one model, and a
        // failure at any depth ends the whole listing.
        if (printFolder(*sub, dictionary, depth + 1) != 0) {
            return 1;
        }
    }
    return 0;
}

/// Prints project `projectID` of the current configuration database with
/// its models and their folder trees.
int printTree(int projectID)
{
    M_ProjectDAO* found = nullptr;
    ResultMsg r = M_ProjectDAO::FindByID(projectID, found);
    const std::unique_ptr<M_ProjectDAO> project(found);
    // An unknown key and a failed read are both recognised by the pointer being null.
    if (project == nullptr) {
        return fail("reading project #" + std::to_string(projectID), r);
    }
    std::cout << "   project " << named(*project) << ", uid " << project->_uID << "\n";
    Owned<M_EntityModelDAO> models;
    r = project->getEntityModelList(models.items);
    if (r.rCode != RUN_SUCCESS) {
        return fail("listing the models of project " + project->_name, r);
    }
    for (M_EntityModelDAO* model : models.items) {
        std::cout << "    model " << forTerminal(model->_name) << " version " << model->_version
                  << ", type " << model->_type << "\n";
        Owned<M_FolderDAO> roots;
        r = model->getRootM_FolderDAOList(roots.items);
        if (r.rCode != RUN_SUCCESS) {
            return fail("listing the folders of model " + model->_name, r);
        }
        for (const M_FolderDAO* root : roots.items) {
            // The model's type decides for its whole tree whether base data is printed; depth 1
            // sets root folders two spaces in from the model line.
            if (printFolder(*root, model->_type == ENTITY_MODEL_TYPE_DICTIONARY, 1) != 0) {
                return 1;
            }
        }
    }
    return 0;
}

/// Imports the file's project `fileProjectID` into the current
/// configuration database and prints the new project's tree.
int importAndPrint(const std::string& file, int fileProjectID, const std::string& into)
{
    // importProject returns only a result, not the key of the new project, so the keys present
    // beforehand are kept for comparison. The inner block lets go of the project objects before
    // the import; only the numbers are needed later.
    std::list<int> before;
    {
        Owned<M_ProjectDAO> all;
        M_ProjectDAO::FindAll(all.items);
        for (const M_ProjectDAO* p : all.items) {
            before.push_back(p->_ID);
        }
    }
    // The key is the one the project has in the file, which need not be its key in either
    // configuration database.
    const ResultMsg r = M_ProjectDAO::importProject(file, {fileProjectID});
    if (r.rCode != RUN_SUCCESS) {
        return fail("importing the project into " + into, r);
    }
    Owned<M_ProjectDAO> all;
    M_ProjectDAO::FindAll(all.items);
    // 0 means that no new project was found. With keys 1 and 2 before and 1, 2 and 5 after, 1 and
    // 2 are known and leave the value alone, and 5 replaces the 0. If several were new, the last
    // in the list would be taken.
    int imported = 0;
    for (const M_ProjectDAO* p : all.items) {
        bool known = false;
        for (int id : before) {
            known = known || id == p->_ID;
        }
        imported = known ? imported : p->_ID;
    }
    if (imported == 0) {
        return fail("finding the imported project in " + into);
    }
    std::cout << "   imported into " << into << ":\n";
    return printTree(imported);
}

}  // namespace

int runProjectExchange(const std::string& workFolder, const std::string& projectName)
{
    std::cout << "project exchange:\n";
    // Both values are read before the first step, as the steps change the current project and the
    // current database.
    const int previousProject = M_ProjectDAO::getCurrProjectID();
    const std::string firstDB = VantorNew::getCurrentVtrConfigDB();
    // The steps run inside a lambda so that each early return leaves only the lambda and still
    // reaches the two restoring calls after it.
    const int result = [&]() -> int {
        if (storePlatformModels() != 0) {
            return 1;
        }
        // Has to be looked up while the first database is current, as the key belongs to that
        // database.
        const int projectID = projectNamed(projectName);
        if (projectID == 0) {
            return fail("finding project " + projectName);
        }
        // With work folder "work" and project "Registry" the file is Registry.vpf in
        // work/exchange, written with the platform's separator.
        const std::filesystem::path folder = std::filesystem::path(workFolder) / "exchange";
        const std::string file = (folder / (projectName + ".vpf")).string();
        ResultMsg r = M_ProjectDAO::exportProject({projectID}, file);
        if (r.rCode != RUN_SUCCESS) {
            return fail("exporting project " + projectName + " into " + file, r);
        }
        std::cout << "2. project " << projectName << " (#" << projectID << ") exported into "
                  << file << "\n"
                  << "   the file holds its models, folders, tables, columns, interfaces, scene "
                     "information and base data, with M_TLX, M_ProjectManage and every dictionary\n";
        Owned<M_ProjectDAO> listed;
        r = M_ProjectDAO::getImportProjectList(listed.items, file);
        if (r.rCode != RUN_SUCCESS || listed.items.empty()) {
            return fail("listing the projects of " + file, r);
        }
        std::cout << "3. projects in the file:";
        // The import needs the project's key within the file, so it is found by name in the file's
        // own list; 0 remains when no name matches.
        int fileProjectID = 0;
        for (const M_ProjectDAO* p : listed.items) {
            std::cout << " " << named(*p);
            fileProjectID = p->_name == projectName ? p->_ID : fileProjectID;
        }
        std::cout << "\n";
        if (fileProjectID == 0) {
            return fail("finding project " + projectName + " in " + file);
        }

        const std::string secondDB = (std::filesystem::path(workFolder) / "second.db").string();
        r = VantorNew::createVtrConfigDB(secondDB);
        // The switch is tried only after the creation succeeded; r then holds the result of
        // whichever call came last, and one check covers both.
        if (r.rCode == RUN_SUCCESS) {
            r = VantorNew::setCurrVtrConfigDB(secondDB);
        }
        if (r.rCode != RUN_SUCCESS) {
            return fail("making the second configuration database " + secondDB, r);
        }
        std::cout << "4. a fresh configuration database " << secondDB << " is current\n";
        if (importAndPrint(file, fileProjectID, "second.db") != 0) {
            return 1;
        }

        // importProject and the listings work on the current database, so the switch back must
        // come before the second import.
        r = VantorNew::setCurrVtrConfigDB(firstDB);
        if (r.rCode != RUN_SUCCESS) {
            return fail("opening the first configuration database again", r);
        }
        std::cout << "5. back in " << firstDB << ", where the name " << projectName
                  << " is taken: the copy gets \"_imp\" and a time stamp, its dictionary table "
                     "a physical table of its own\n";
        // The same file key serves again, since it refers to the file and not to the database
        // imported into.
        return importAndPrint(file, fileProjectID, "config.db");
    }();
    // Repeats the switch for the paths that returned while the second database was current. It
    // comes before the project is set, because the saved project key was read under the first
    // database.
    VantorNew::setCurrVtrConfigDB(firstDB);
    M_ProjectDAO::setCurrProjectID(previousProject);
    return result;
}

}  // namespace host
