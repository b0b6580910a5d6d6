// The model-tree section of the example host: a project, one entity model in
// two versions, folders, tables with columns, a find-by interface, a relation
// and scene information; then the removal of a table from a model version
// and the deletion of the whole project.
//
// Every name the host gives is ASCII; the display names are Chinese, stored
// as GBK like every text of the system, and read back from their rows to
// show that they print readably in the terminal.
#include "model_tree.h"

#include <functional>
#include <iomanip>
#include <iostream>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DAO.h"
#include "M_DelByInterfaceDAO.h"
#include "M_EntityModelDAO.h"
#include "M_EntityTableDAO.h"
#include "M_FindByInterfaceDAO.h"
#include "M_FolderDAO.h"
#include "M_NormalColumnDAO.h"
#include "M_ProjectDAO.h"
#include "M_R_FolderTableDAO.h"
#include "M_R_ModelTableDAO.h"
#include "M_SceneInfoDAO.h"
#include "StringHelper.h"
#include "VantorNew.h"
#include "host_support.h"

using namespace VantorSpace;

namespace host {

namespace {

/// The names of `objects`, separated by ", "; "none" for an empty list.
template <class T>
std::string nameList(const std::list<T*>& objects)
{
    std::string text;
    for (const T* object : objects) {
        if (object != nullptr) {
            text += (text.empty() ? "" : ", ") + forTerminal(object->_name);
        }
    }
    return text.empty() ? "none" : text;
}

/// Whether `objects` holds one named `name`.
template <class T>
bool holdsName(const std::list<T*>& objects, const std::string& name)
{
    for (const T* object : objects) {
        if (object != nullptr && object->_name == name) {
            return true;
        }
    }
    return false;
}

/// A successful result may still carry a warning of the system; show it.
void noteWarning(const ResultMsg& r)
{
    if (r.rCode == RUN_SUCCESS && !r.rMsg.empty()) {
        std::cout << "     (note from the system: " << forTerminal(r.rMsg) << ")\n";
    }
}

// ------------------------------------------------------------ row counts --

/// One kind of metadata row and how to count its rows.
struct RowKind {
    const char* label;
    std::function<ResultMsg(size_t&)> count;
};

template <class T>
std::function<ResultMsg(size_t&)> countedBy(ResultMsg (*findAll)(std::list<T*>&))
{
    return [findAll](size_t& count) {
        Owned<T> rows;
        const ResultMsg r = findAll(rows.items);
        count = rows.items.size();
        return r;
    };
}

/// The kinds a project's tree is made of, counted through their FindAll.
const std::vector<RowKind>& rowKinds()
{
    static const std::vector<RowKind> kinds = {
        {"projects", countedBy(&M_ProjectDAO::FindAll)},
        {"entity models", countedBy(&M_EntityModelDAO::FindAll)},
        {"folders", countedBy(&M_FolderDAO::FindAll)},
        {"entity tables", countedBy(&M_EntityTableDAO::FindAll)},
        {"normal columns", countedBy(&M_NormalColumnDAO::FindAll)},
        {"find-by interfaces", countedBy(&M_FindByInterfaceDAO::FindAll)},
        {"delete-by interfaces", countedBy(&M_DelByInterfaceDAO::FindAll)},
        {"scene information", countedBy(&M_SceneInfoDAO::FindAll)},
        {"model-table relations", countedBy(&M_R_ModelTableDAO::FindAll)},
        {"folder-table relations", countedBy(&M_R_FolderTableDAO::FindAll)},
    };
    return kinds;
}

/// The row count of every kind, in rowKinds() order.
using Census = std::vector<size_t>;

/// Counts the rows of every kind; a failed count exits through fail().
int takeCensus(const std::string& when, Census& census)
{
    census.clear();
    for (const RowKind& kind : rowKinds()) {
        size_t n = 0;
        const ResultMsg r = kind.count(n);
        if (r.rCode != RUN_SUCCESS) {
            return fail(std::string("counting ") + kind.label + " " + when, r);
        }
        census.push_back(n);
    }
    return 0;
}

// ------------------------------------------------------------- the tree --

/// Everything the section builds. Members are filled step by step.
struct Tree {
    M_ProjectDAO project;
    M_EntityModelDAO model;     // version 1
    M_EntityModelDAO version2;  // the same model, version 2
    M_FolderDAO root;
    M_FolderDAO sub;
    M_EntityTableDAO person;
    M_EntityTableDAO order;
    M_NormalColumnDAO code;
    M_NormalColumnDAO fullName;
    M_NormalColumnDAO orderNo;
    M_NormalColumnDAO crPersonID;
    M_FindByInterfaceDAO findByCode;
    M_SceneInfoDAO scene;
};

/// 1. The project, current, and version 1 of its entity model.
int stepProjectAndModel(Tree& t)
{
    if (storeCurrentProject(t.project, "Catalogue") != 0) {
        return 1;
    }
    ResultMsg r;
    std::cout << "1. project " << named(t.project) << " stored and made the current project\n";

    t.model._name = "Trade";
    t.model._displayName = "贸易";
    t.model._type = 1;
    t.model._createTime = StringHelper::currTimeStr(0);
    t.model._updateTime = t.model._createTime;
    r = t.project.addEntityModel(&t.model, 0);
    if (r.rCode != RUN_SUCCESS) {
        return fail("adding entity model Trade to project Catalogue", r);
    }
    if (t.model._version != 1) {
        return fail("numbering the first version of model Trade 1 (it got " +
                    std::to_string(t.model._version) + ")");
    }
    std::cout << "   entity model " << named(t.model) << " (" << forTerminal(t.model._displayName)
              << ") added to it as version " << t.model._version << "\n";
    noteWarning(r);

    M_FolderDAO* found = nullptr;
    r = t.model.getTempFolder(found);
    const std::unique_ptr<M_FolderDAO> temp(found);
    if (r.rCode != RUN_SUCCESS) {
        return fail("finding the temporary folder of model Trade", r);
    }
    if (temp == nullptr) {
        return fail("finding the temporary folder of model Trade (there is none)");
    }
    std::cout << "   its save also made the temporary folder " << named(*temp) << " (folder type "
              << temp->_folderType << "), where tables without a folder go\n";
    return 0;
}

/// 2. A root folder of the model and a sub-folder inside it.
int stepFolders(Tree& t)
{
    t.root._name = "Business";
    t.root._displayName = "业务";
    ResultMsg r = t.model.addM_FolderDAO(&t.root, 0);
    if (r.rCode != RUN_SUCCESS) {
        return fail("adding root folder Business to model Trade", r);
    }
    t.sub._name = "Sales";
    t.sub._displayName = "销售";
    r = t.root.addM_SubFolderDAO(&t.sub, 0);
    if (r.rCode != RUN_SUCCESS) {
        return fail("adding sub-folder Sales to folder Business", r);
    }
    if (t.sub._t_M_FolderID != t.root._ID || t.sub._t_M_EntityModelID != t.model._ID) {
        return fail("placing folder Sales under folder Business in model Trade");
    }
    std::cout << "2. root folder " << named(t.root) << " (" << forTerminal(t.root._displayName)
              << ") filed in model row #" << t.model._ID << ", made for version "
              << t.root._addVersion << "\n"
              << "   sub-folder " << named(t.sub) << " (" << forTerminal(t.sub._displayName)
              << ") under folder #" << t.sub._t_M_FolderID << "\n";

    Owned<M_FolderDAO> roots;
    r = t.model.getRootM_FolderDAOList(roots.items);
    if (r.rCode != RUN_SUCCESS) {
        return fail("listing the root folders of model Trade", r);
    }
    Owned<M_FolderDAO> subs;
    r = t.root.getSubFolderDAOList(subs.items);
    if (r.rCode != RUN_SUCCESS) {
        return fail("listing the sub-folders of folder Business", r);
    }
    std::cout << "   root folders of the model: " << nameList(roots.items)
              << "; sub-folders of Business: " << nameList(subs.items) << "\n";
    return 0;
}

/// Adds a column to `table` for model version 1 and prints it.
int addColumn(Tree& t, M_EntityTableDAO& table, M_NormalColumnDAO& column, const char* name,
              const char* display, int dataType)
{
    column._name = name;
    column._displayName = display;
    column._dataType = dataType;
    const ResultMsg r = table.addNormalColumnDAO(&t.model, &column, 0);
    if (r.rCode != RUN_SUCCESS) {
        return fail(std::string("adding column ") + name + " to table " + table._name, r);
    }
    std::cout << "   column " << named(column) << " (" << forTerminal(column._displayName)
              << ") of " << forTerminal(table._name) << ": physical name "
              << forTerminal(column._innerName) << ", versions " << column._addVersion
              << " to " << column._delVersion << "\n";
    return 0;
}

/// Files a new table in `folder` and prints it.
int fileTable(M_FolderDAO& folder, M_EntityTableDAO& table, const char* name, const char* display)
{
    table._name = name;
    table._displayName = display;
    const ResultMsg r = folder.addM_EntityTableDAO(&table);
    if (r.rCode != RUN_SUCCESS) {
        return fail(std::string("filing table ") + name + " in folder " + folder._name, r);
    }
    std::cout << "   table " << named(table) << " (" << forTerminal(table._displayName)
              << ") filed in folder " << forTerminal(folder._name) << ": physical name "
              << forTerminal(table._innerName) << " (name and model version)\n";
    return 0;
}

/// 3. Two tables with columns, a find-by interface, a relation and scene
/// information.
int stepTables(Tree& t)
{
    std::cout << "3. tables of model Trade version 1\n";
    if (fileTable(t.root, t.person, "Person", "人员") != 0 ||
        fileTable(t.sub, t.order, "Order", "订单") != 0) {
        return 1;
    }
    t.code._isFindKey = 1;
    if (addColumn(t, t.person, t.code, "Code", "编号", COLUMN_DATA_STRING) != 0 ||
        addColumn(t, t.person, t.fullName, "Name", "姓名", COLUMN_DATA_STRING) != 0 ||
        addColumn(t, t.order, t.orderNo, "OrderNo", "订单号", COLUMN_DATA_STRING) != 0) {
        return 1;
    }
    // "CR" + table name + "ID" in another table of the model makes a
    // relation column: Order refers to Person through it.
    t.crPersonID._fkTableID = t.person._ID;
    if (addColumn(t, t.order, t.crPersonID, "CRPersonID", "下单人", COLUMN_DATA_INT) != 0) {
        return 1;
    }

    // One condition: column Code, compared with "=".
    t.findByCode._name = "FindByCode";
    t.findByCode._description = "按编号查找人员";
    t.findByCode._paraList = std::to_string(t.code._ID) + ",=";
    ResultMsg r = t.person.addFindByInterfaceDAO(&t.findByCode, 0);
    if (r.rCode != RUN_SUCCESS) {
        return fail("adding find-by interface FindByCode to table Person", r);
    }
    std::cout << "   find-by interface " << named(t.findByCode) << " on Person, parameters \""
              << forTerminal(t.findByCode._paraList) << "\": column #" << t.code._ID
              << " (Code) compared with =\n";

    t.scene._dataObjectId = t.person._ID;
    t.scene._sceneType = SCENE_KIND_TABLE;
    t.scene._x = 40;
    t.scene._y = 60;
    t.scene._width = 160;
    t.scene._height = 90;
    r = t.person.addSceneInfo(&t.model, &t.scene, 0);
    if (r.rCode != RUN_SUCCESS) {
        return fail("placing scene information on table Person", r);
    }
    std::cout << "   scene information #" << t.scene._ID << " on Person (parent kind "
              << t.scene._parentType << ", #" << t.scene._parentID << ") at (" << t.scene._x
              << ", " << t.scene._y << "), " << t.scene._width << " x " << t.scene._height
              << ", in the scene of model row #" << t.scene._entityModelID << "\n";

    // Read back what the model version now holds.
    Owned<M_EntityTableDAO> tables;
    r = t.model.getEntityTableList(tables.items);
    if (r.rCode != RUN_SUCCESS) {
        return fail("listing the tables of model Trade version 1", r);
    }
    Owned<M_NormalColumnDAO> relationColumns;
    Owned<M_EntityTableDAO> relationTables;
    r = t.person.getRelationInfo(&t.model, relationColumns.items, relationTables.items);
    if (r.rCode != RUN_SUCCESS) {
        return fail("listing the relations of table Person", r);
    }
    M_EntityTableDAO* found = nullptr;
    r = M_EntityTableDAO::FindByID(t.person._ID, found);
    const std::unique_ptr<M_EntityTableDAO> stored(found);
    if (r.rCode != RUN_SUCCESS || stored == nullptr) {
        return fail("reading table Person back", r);
    }
    std::cout << "   tables of version 1: " << nameList(tables.items) << "\n"
              << "   relations of Person: columns " << nameList(relationColumns.items)
              << "; relation tables " << nameList(relationTables.items) << "\n"
              << "   row of Person read back: name " << forTerminal(stored->_name)
              << ", display name " << forTerminal(stored->_displayName) << ", physical name "
              << forTerminal(stored->_innerName) << "\n";
    return 0;
}

/// The versions of model Trade in the project, e.g. "1 (locked), 2 (open)".
int describeVersions(Tree& t, std::string& text, size_t& count)
{
    Owned<M_EntityModelDAO> versions;
    const ResultMsg r =
        M_EntityModelDAO::FindByRProjectIDAndName(t.project._ID, t.model._name, versions.items);
    if (r.rCode != RUN_SUCCESS) {
        return fail("listing the versions of model Trade", r);
    }
    text.clear();
    for (const M_EntityModelDAO* v : versions.items) {
        text += (text.empty() ? "" : ", ") + std::to_string(v->_version) +
                (v->_isVersionLocked == 1 ? " (locked)" : " (open)");
    }
    count = versions.items.size();
    return 0;
}

/// 4. A second version of the model waits until version 1 is locked.
int stepSecondVersion(Tree& t)
{
    t.version2._name = t.model._name;
    t.version2._rProjectID = t.project._ID;
    t.version2._displayName = t.model._displayName;
    t.version2._type = t.model._type;
    ResultMsg r = t.version2.save(0);
    if (r.rCode == RUN_SUCCESS) {
        return fail("refusing version 2 of model Trade while version 1 is open (it was stored "
                    "as version " + std::to_string(t.version2._version) + ")");
    }
    std::cout << "4. a new version of model Trade while version 1 is open: refused (rCode "
              << r.rCode << ")\n"
              << "   the system says: " << forTerminal(r.rMsg) << "\n";
    std::string versions;
    size_t count = 0;
    if (describeVersions(t, versions, count) != 0) {
        return 1;
    }
    if (count != 1) {
        return fail("refusing version 2 of model Trade without storing it (" +
                    std::to_string(count) + " versions found)");
    }
    if (t.version2._ID > 0 || t.version2._version != 0) {
        std::cout << "     (the refused object now carries key " << t.version2._ID
                  << " and version " << t.version2._version << ")\n";
    }

    r = VantorNew::getCurrVtrConfigMDM()->lockEntityModelVersion(t.model._ID);
    if (r.rCode != RUN_SUCCESS) {
        return fail("locking version 1 of model Trade", r);
    }
    // The lock is written to the row; the object in hand learns it from there,
    // so that a later save of it keeps the lock.
    M_EntityModelDAO* found = nullptr;
    r = M_EntityModelDAO::FindByID(t.model._ID, found);
    const std::unique_ptr<M_EntityModelDAO> locked(found);
    if (r.rCode != RUN_SUCCESS || locked == nullptr) {
        return fail("reading version 1 of model Trade back", r);
    }
    if (locked->_isVersionLocked != 1) {
        return fail("locking version 1 of model Trade (IsVersionLocked is " +
                    std::to_string(locked->_isVersionLocked) + ")");
    }
    t.model._isVersionLocked = locked->_isVersionLocked;
    std::cout << "   version 1 locked (IsVersionLocked = " << locked->_isVersionLocked
              << " in row #" << locked->_ID << ")\n";

    r = t.version2.save(0);
    if (r.rCode != RUN_SUCCESS) {
        return fail("storing version 2 of model Trade after locking version 1", r);
    }
    if (t.version2._version != 2) {
        return fail("numbering the second version of model Trade 2 (it got " +
                    std::to_string(t.version2._version) + ")");
    }
    M_FolderDAO* temp = nullptr;
    r = t.version2.getTempFolder(temp);
    const std::unique_ptr<M_FolderDAO> ownedTemp(temp);
    if (r.rCode != RUN_SUCCESS || ownedTemp == nullptr) {
        return fail("finding the temporary folder of version 2 of model Trade", r);
    }
    if (describeVersions(t, versions, count) != 0) {
        return 1;
    }
    std::cout << "   saved again: accepted as version " << t.version2._version << ", model row "
              << named(t.version2) << ", with its own temporary folder " << named(*ownedTemp)
              << "\n"
              << "   versions of Trade in project Catalogue: " << versions << "\n";
    return 0;
}

/// One deletion record "type,ID" in words.
std::string explainRecord(const Tree& t, int type, int id)
{
    const std::string key = "#" + std::to_string(id);
    switch (type) {
    case 3:
        return "type 3, a relation column: column " + key +
               (id == t.crPersonID._ID ? " CRPersonID of table Order, which referred to Person,"
                                       : "") +
               " is gone from the model version";
    case 2:
        return "type 2, a relation table: table " + key +
               ", which linked Person with another table, was removed with it";
    case 6:
        return "type 6, scene information: record " + key +
               (id == t.scene._ID ? ", the placement of Person in the model's scene" : "") +
               " was deleted";
    default:
        return "type " + std::to_string(type) + ": object " + key;
    }
}

/// 5. Table Person leaves model version 1, with what hangs on it.
int stepRemoveTable(Tree& t)
{
    std::string records;
    ResultMsg r = t.person.delFromEntityModel(&t.model, records);
    if (r.rCode != RUN_SUCCESS) {
        return fail("removing table Person from model Trade version 1", r);
    }
    std::cout << "5. table Person removed from model Trade version 1; deletion records: \""
              << forTerminal(records) << "\"\n";
    noteWarning(r);

    // Records are "type,ID" pieces, each closed by "#".
    bool relationColumnRecorded = false;
    bool sceneRecorded = false;
    std::istringstream pieces(records);
    std::string piece;
    while (std::getline(pieces, piece, '#')) {
        if (piece.empty()) {
            continue;
        }
        const size_t comma = piece.find(',');
        const int type = StringHelper::string2int(piece.substr(0, comma));
        const int id =
            comma == std::string::npos ? 0 : StringHelper::string2int(piece.substr(comma + 1));
        relationColumnRecorded = relationColumnRecorded || (type == 3 && id == t.crPersonID._ID);
        sceneRecorded = sceneRecorded || (type == 6 && id == t.scene._ID);
        std::cout << "   \"" << forTerminal(piece) << "\": " << explainRecord(t, type, id) << "\n";
    }
    if (!relationColumnRecorded) {
        return fail("recording the deletion of relation column CRPersonID (#" +
                    std::to_string(t.crPersonID._ID) + ")");
    }
    if (!sceneRecorded) {
        return fail("recording the deletion of the scene information of Person (#" +
                    std::to_string(t.scene._ID) + ")");
    }

    Owned<M_EntityTableDAO> tables;
    r = t.model.getEntityTableList(tables.items);
    if (r.rCode != RUN_SUCCESS) {
        return fail("listing the tables of model Trade version 1", r);
    }
    Owned<M_NormalColumnDAO> orderColumns;
    r = t.order.getNormalColumnDAOList(&t.model, orderColumns.items);
    if (r.rCode != RUN_SUCCESS) {
        return fail("listing the columns of table Order", r);
    }
    if (holdsName(tables.items, std::string("Person"))) {
        return fail("removing table Person from model Trade version 1 (it is still listed)");
    }
    if (holdsName(orderColumns.items, std::string("CRPersonID"))) {
        return fail("removing relation column CRPersonID from version 1 (it is still listed)");
    }
    M_EntityTableDAO* found = nullptr;
    r = M_EntityTableDAO::FindByID(t.person._ID, found);
    const std::unique_ptr<M_EntityTableDAO> personRow(found);
    if (r.rCode != RUN_SUCCESS) {
        return fail("looking for the row of table Person", r);
    }
    Owned<M_FindByInterfaceDAO> faces;
    r = M_FindByInterfaceDAO::FindByT_M_EntityTableID(t.person._ID, faces.items);
    if (r.rCode != RUN_SUCCESS) {
        return fail("looking for the find-by interfaces of table Person", r);
    }
    std::cout << "   tables of version 1 now: " << nameList(tables.items)
              << "; columns of Order there: " << nameList(orderColumns.items) << "\n";
    if (personRow == nullptr) {
        std::cout << "   no other model version held Person, so its row went too ("
                  << faces.items.size() << " find-by interfaces of it left)\n";
    } else {
        std::cout << "   the row of Person stays, held by another model version ("
                  << faces.items.size() << " find-by interfaces of it left)\n";
    }
    return 0;
}

/// 6. The project goes with its whole tree.
int stepDeleteProject(Tree& t, const Census& before, const Census& built, int previousProject)
{
    Census removed;
    if (takeCensus("before deleting project Catalogue", removed) != 0) {
        return 1;
    }
    ResultMsg r = t.project.delself(0);
    if (r.rCode != RUN_SUCCESS) {
        return fail("deleting project Catalogue with its tree", r);
    }
    M_ProjectDAO::setCurrProjectID(previousProject);
    std::cout << "6. project Catalogue deleted with its tree\n";
    noteWarning(r);

    Census after;
    if (takeCensus("after deleting project Catalogue", after) != 0) {
        return 1;
    }
    Owned<M_EntityModelDAO> models;
    r = M_EntityModelDAO::FindByRProjectID(t.project._ID, models.items);
    if (r.rCode != RUN_SUCCESS) {
        return fail("listing the models of the deleted project", r);
    }
    M_ProjectDAO* found = nullptr;
    r = M_ProjectDAO::FindByID(t.project._ID, found);
    const std::unique_ptr<M_ProjectDAO> projectRow(found);
    if (r.rCode != RUN_SUCCESS) {
        return fail("looking for the row of the deleted project", r);
    }

    // Rows of the other projects are counted too: the counts before the
    // section are what must come back.
    std::cout << "   rows in the configuration database: before this section, with the tree\n"
                 "   built (after step 4), after step 5, and after the deletion:\n"
              << "     " << std::left << std::setw(24) << "kind" << std::right << std::setw(8)
              << "before" << std::setw(8) << "built" << std::setw(8) << "step 5" << std::setw(8)
              << "after" << "\n";
    std::string leftOver;
    for (size_t i = 0; i < rowKinds().size(); ++i) {
        std::cout << "     " << std::left << std::setw(24) << rowKinds()[i].label << std::right
                  << std::setw(8) << before[i] << std::setw(8) << built[i] << std::setw(8)
                  << removed[i] << std::setw(8) << after[i] << "\n";
        if (after[i] != before[i]) {
            leftOver += (leftOver.empty() ? "" : ", ") + std::string(rowKinds()[i].label) + " " +
                        std::to_string(before[i]) + " before, " + std::to_string(after[i]) +
                        " after";
        }
    }
    std::cout << "   models of project #" << t.project._ID << " left: " << models.items.size()
              << "; its row: " << (projectRow == nullptr ? "gone" : "still there") << "\n";
    if (!leftOver.empty()) {
        return fail("deleting project Catalogue without leftovers (" + leftOver + ")");
    }
    if (!models.items.empty() || projectRow != nullptr) {
        return fail("deleting project Catalogue and its models");
    }
    std::cout << "   every count is back where it was: nothing of the project is left\n";
    return 0;
}

}  // namespace

int runModelTree()
{
    std::cout << "model tree:\n";
    const int previousProject = M_ProjectDAO::getCurrProjectID();
    Census before;
    if (takeCensus("before the model tree", before) != 0) {
        return 1;
    }
    Tree t;
    if (stepProjectAndModel(t) != 0 || stepFolders(t) != 0 || stepTables(t) != 0 ||
        stepSecondVersion(t) != 0) {
        return 1;
    }
    Census built;
    if (takeCensus("with the tree built", built) != 0) {
        return 1;
    }
    if (stepRemoveTable(t) != 0 || stepDeleteProject(t, before, built, previousProject) != 0) {
        return 1;
    }
    return 0;
}

}  // namespace host
