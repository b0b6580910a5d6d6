// Project export and import against real databases: a rich source written
// into a project file and read back into a fresh configuration database and
// into the source itself, compared by structure and names; what neither
// operation may change; failures injected at each stage through the files;
// the error answers; the merge of data dictionaries; the rewriting of column
// IDs in interface lists; and an "M_TLX" version that the target already has.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <list>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "DAO.h"
#include "M_DelByInterfaceDAO.h"
#include "M_DictDataDAO.h"
#include "M_DictItemDAO.h"
#include "M_EntityModelDAO.h"
#include "M_EntityTableDAO.h"
#include "M_FindByInterfaceDAO.h"
#include "M_FolderDAO.h"
#include "M_NormalColumnDAO.h"
#include "M_ProjectDAO.h"
#include "M_SceneInfoDAO.h"
#include "TestSupport.h"
#include "VantorNew.h"

using namespace VantorSpace;
namespace fs = std::filesystem;

namespace {

using vtrtest::str;
using vtrtest::startsWith;
using vtrtest::contains;

using Row = std::vector<std::string>;

std::string ident(const std::string& name)
{
    return "\"" + name + "\"";
}

// ------------------------------------------------------- reading the files --

/// Every row of a query on a database file, each value as text.
std::vector<Row> query(const std::string& dbPath, const std::string& sql)
{
    std::vector<Row> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                Row row;
                for (int i = 0; i < sqlite3_column_count(st); ++i) {
                    const unsigned char* t = sqlite3_column_text(st, i);
                    row.push_back(t ? reinterpret_cast<const char*>(t) : "");
                }
                rows.push_back(row);
            }
        } else {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
        }
        sqlite3_finalize(st);
    } else {
        ADD_FAILURE() << "cannot open " << dbPath;
    }
    sqlite3_close(db);
    return rows;
}

/// The first value of a query as a number, 0 when there is none.
int number(const std::string& dbPath, const std::string& sql)
{
    return std::atoi(vtrtest::querySql(dbPath, sql).c_str());
}

/// The first value of every row of a query.
std::vector<std::string> column(const std::string& dbPath, const std::string& sql)
{
    std::vector<std::string> out;
    for (const Row& row : query(dbPath, sql)) {
        out.push_back(row.front());
    }
    return out;
}

/// Everything a database file holds: each schema entry, each table's rows.
std::string dump(const std::string& dbPath)
{
    std::string out;
    for (const Row& entry :
         query(dbPath, "SELECT type, name, sql FROM sqlite_master ORDER BY type, name")) {
        out += entry[0] + " " + entry[1] + ": " + entry[2] + "\n";
        if (entry[0] != "table") {
            continue;
        }
        for (const Row& row :
             query(dbPath, "SELECT * FROM " + ident(entry[1]) + " ORDER BY rowid")) {
            out += " ";
            for (const std::string& value : row) {
                out += " " + value;
            }
            out += "\n";
        }
    }
    return out;
}

int projectID(const std::string& dbPath, const std::string& name)
{
    return number(dbPath, "SELECT id FROM T_M_Project WHERE Name = '" + name + "'");
}

/// The key of column `name` of table `table` in a database file.
int columnID(const std::string& dbPath, const std::string& table, const std::string& name)
{
    return number(dbPath,
                  "SELECT c.id FROM T_M_NormalColumn c JOIN T_M_EntityTable t ON t.id = "
                  "c.T_M_EntityTableID WHERE t.Name = '" +
                      table + "' AND c.Name = '" + name + "'");
}

bool isNumber(const std::string& text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

/// "Table.Column" of the column with key `id`, "?" + id when there is none.
std::string columnName(const std::string& dbPath, const std::string& id)
{
    if (!isNumber(id)) {
        return "?" + id;
    }
    const std::vector<Row> found =
        query(dbPath,
              "SELECT t.Name || '.' || c.Name FROM T_M_NormalColumn c JOIN "
              "T_M_EntityTable t ON t.id = c.T_M_EntityTableID WHERE c.id = " +
                  id);
    return found.empty() ? "?" + id : found.front()[0];
}

/// A parameter list with the column key of each condition shown as its name.
std::string namedParaList(const std::string& dbPath, const std::string& paraList)
{
    std::string out;
    size_t begin = 0;
    while (true) {
        const size_t end = paraList.find('#', begin);
        const std::string condition = paraList.substr(begin, end - begin);
        const size_t comma = condition.find(',');
        out += columnName(dbPath, condition.substr(0, comma));
        if (comma != std::string::npos) {
            out += condition.substr(comma);
        }
        if (end == std::string::npos) {
            return out;
        }
        out += "#";
        begin = end + 1;
    }
}

/// A sort list with each column key shown as its name.
std::string namedSortList(const std::string& dbPath, const std::string& sortList)
{
    if (sortList.empty()) {
        return "";
    }
    std::string out;
    size_t begin = 0;
    while (true) {
        const size_t end = sortList.find(',', begin);
        out += columnName(dbPath, sortList.substr(begin, end - begin));
        if (end == std::string::npos) {
            return out;
        }
        out += ",";
        begin = end + 1;
    }
}

/// A project as text, from the meta tables of a database file, with names
/// in place of keys: its models (by name and version), each model's folder
/// tree (folders, then the tables filed in each with their columns, relation
/// targets, interfaces and, in a data-dictionary model, base-data rows), the
/// tables the model holds, and its scene information. Models named in
/// `leaveOut` are passed over.
class TreeText {
public:
    TreeText(std::string dbPath, std::set<std::string> leaveOut)
        : _db(std::move(dbPath)), _leaveOut(std::move(leaveOut))
    {
    }

    std::string project(int id)
    {
        line(0, "project type " +
                    vtrtest::querySql(_db, "SELECT Type FROM T_M_Project WHERE id = " + str(id)));
        for (const Row& m :
             query(_db,
                   "SELECT id, Name, Version, Type, IsVersionLocked FROM T_M_EntityModel WHERE "
                   "RProjectID = " +
                       str(id) + " ORDER BY Name, Version")) {
            if (_leaveOut.count(m[1]) == 0) {
                model(m);
            }
        }
        return _out;
    }

private:
    void line(int depth, const std::string& text)
    {
        _out += std::string(2 * depth, ' ') + text + "\n";
    }

    void model(const Row& m)
    {
        line(0, "model " + m[1] + " version " + m[2] + " type " + m[3] +
                    (m[4] == "1" ? " locked" : ""));
        const bool dictionary = m[3] == str(ENTITY_MODEL_TYPE_DICTIONARY);
        for (const Row& f : query(_db,
                                  "SELECT id, Name, FolderType FROM T_M_Folder WHERE "
                                  "T_M_EntityModelID = " +
                                      m[0] + " AND T_M_FolderID <= 0 ORDER BY Name")) {
            folder(f, 1, dictionary);
        }
        std::string held;
        for (const std::string& t :
             column(_db,
                    "SELECT t.Name FROM T_M_R_ModelTable r JOIN T_M_EntityTable t ON t.id = "
                    "r.T_M_EntityTableID WHERE r.T_M_EntityModelID = " +
                        m[0] + " ORDER BY t.Name")) {
            held += (held.empty() ? "" : ", ") + t;
        }
        line(1, "holds " + held);
        std::vector<std::string> scenes;
        for (const Row& s :
             query(_db,
                   "SELECT MSceneType_2, MDataObjectId_2, MParentType_2, MParentID_2, "
                   "MX_2, MY_2 FROM T_M_SceneInfo_2 WHERE MEntityModelID_2 = " +
                       m[0])) {
            scenes.push_back("scene " + placed(s[0], s[1]) + " in " + placed(s[2], s[3]) + " at " +
                             s[4] + "," + s[5]);
        }
        std::sort(scenes.begin(), scenes.end());
        for (const std::string& s : scenes) {
            line(1, s);
        }
    }

    /// An object of scene kind `kind`: a folder or a table by name, any
    /// other kind as "kind:ID".
    std::string placed(const std::string& kind, const std::string& id)
    {
        const char* table = kind == str(SCENE_KIND_FOLDER)  ? "T_M_Folder"
                            : kind == str(SCENE_KIND_TABLE) ? "T_M_EntityTable"
                                                            : nullptr;
        if (table == nullptr) {
            return kind + ":" + id;
        }
        const std::vector<std::string> name =
            column(_db, std::string("SELECT Name FROM ") + table + " WHERE id = " + id);
        return std::string(kind == str(SCENE_KIND_FOLDER) ? "folder " : "table ") +
               (name.empty() ? "?" + id : name.front());
    }

    void folder(const Row& f, int depth, bool dictionary)
    {
        line(depth, "folder " + f[1] + (f[2] == str(FOLDER_TYPE_TEMP) ? " temporary" : ""));
        for (const Row& t : query(_db,
                                  "SELECT t.id, t.Name, t.InnerName FROM T_M_R_FolderTable r JOIN "
                                  "T_M_EntityTable t ON t.id = r.T_M_EntityTableID WHERE "
                                  "r.T_M_FolderID = " +
                                      f[0] + " ORDER BY t.Name")) {
            table(t, depth + 1, dictionary);
        }
        for (const Row& sub : query(_db,
                                    "SELECT id, Name, FolderType FROM T_M_Folder WHERE "
                                    "T_M_FolderID = " +
                                        f[0] + " ORDER BY Name")) {
            folder(sub, depth + 1, dictionary);
        }
    }

    void table(const Row& t, int depth, bool dictionary)
    {
        line(depth, "table " + t[1]);
        for (const Row& c : query(_db,
                                  "SELECT c.Name, c.DataType, c.FkTableID, f.Name FROM "
                                  "T_M_NormalColumn c LEFT JOIN T_M_EntityTable f ON f.id = "
                                  "c.FkTableID WHERE c.T_M_EntityTableID = " +
                                      t[0] + " ORDER BY c.Name")) {
            const bool relation = std::atoi(c[2].c_str()) > 0;
            line(depth + 1, "column " + c[0] + " type " + c[1] +
                                (relation ? " -> " + (c[3].empty() ? "?" + c[2] : c[3]) : ""));
        }
        for (const Row& i : query(_db,
                                  "SELECT MName_2, MParaList_2, MSortAttributeList_2 FROM "
                                  "T_M_FindByInterface_2 WHERE Mt_M_EntityTableID_2 = " +
                                      t[0] + " ORDER BY MName_2")) {
            line(depth + 1, "findby " + i[0] + " (" + namedParaList(_db, i[1]) + ") sort (" +
                                namedSortList(_db, i[2]) + ")");
        }
        for (const Row& i : query(_db,
                                  "SELECT MName_2, MParaList_2 FROM T_M_DelByInterface_2 WHERE "
                                  "Mt_M_EntityTableID_2 = " +
                                      t[0] + " ORDER BY MName_2")) {
            line(depth + 1, "delby " + i[0] + " (" + namedParaList(_db, i[1]) + ")");
        }
        if (!dictionary) {
            return;
        }
        if (number(_db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = '" +
                            t[2] + "'") == 0) {
            line(depth + 1, "no physical table");
            return;
        }
        for (const Row& r : query(_db, "SELECT * FROM " + ident(t[2]) + " ORDER BY id")) {
            std::string values;
            for (size_t i = 1; i < r.size(); ++i) {
                values += (i > 1 ? "|" : "") + r[i];
            }
            line(depth + 1, "row " + values);
        }
    }

    std::string _db;
    std::set<std::string> _leaveOut;
    std::string _out;
};

std::string tree(const std::string& dbPath, int project, std::set<std::string> leaveOut = {})
{
    return TreeText(dbPath, std::move(leaveOut)).project(project);
}

/// Every dictionary entry of a database file, "<dictionary> <code>
/// <internal name> <display name>", " default" behind a default entry.
std::vector<std::string> dictionaryText(const std::string& dbPath)
{
    std::vector<std::string> out;
    for (const Row& r :
         query(dbPath,
               "SELECT i.MInnerName_2, d.MCode_2, d.MInternalName_2, d.MShowName_2, "
               "d.MDefault_2 FROM T_M_DictData_2 d JOIN T_M_DictItem_2 i ON i.id = "
               "d.MRDictItemID_2 ORDER BY i.MInnerName_2, d.MCode_2, d.MInternalName_2")) {
        out.push_back(r[0] + " " + r[1] + " " + r[2] + " " + r[3] +
                      (r[4] == "TRUE" ? " default" : ""));
    }
    return out;
}

/// Each model of a database file as "<name>:<name of its project>", "-"
/// for a model of no stored project.
std::vector<std::string> modelOwners(const std::string& dbPath)
{
    std::vector<std::string> out;
    for (const Row& r : query(dbPath,
                              "SELECT m.Name, IFNULL(p.Name, '-') FROM T_M_EntityModel m LEFT JOIN "
                              "T_M_Project p ON p.id = m.RProjectID ORDER BY m.Name, m.id")) {
        out.push_back(r[0] + ":" + r[1]);
    }
    return out;
}

/// Makes the next keys of the meta tables of a database file (dictionaries
/// aside) start above `last`, so that the keys of copies differ from those
/// of the originals and a map that is not applied shows.
std::string seedKeys(const std::string& dbPath, int last)
{
    std::string sql;
    for (const char* table :
         {"T_M_Project", "T_M_EntityModel", "T_M_Folder", "T_M_EntityTable", "T_M_NormalColumn",
          "T_M_R_FolderTable", "T_M_R_ModelTable", "T_M_SceneInfo_2", "T_M_FindByInterface_2",
          "T_M_DelByInterface_2", "T_M_DictData_2"}) {
        const std::string t = std::string("'") + table + "'";
        sql += "UPDATE sqlite_sequence SET seq = max(seq, " + str(last) + ") WHERE name = " + t +
               "; INSERT INTO sqlite_sequence (name, seq) SELECT " + t + ", " + str(last) +
               " WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = " + t + ");";
    }
    return vtrtest::execSql(dbPath, sql);
}

// ---------------------------------------------------------- the rich tree --

const std::string kTlxModel =
    "model M_TLX version 1 type 1\n"
    "  folder Settings\n"
    "    table T_Setting\n"
    "      column Key type 2\n"
    "  folder TempFolder temporary\n"
    "  holds T_Setting\n";

const std::string kSalesModel =
    "model Sales version 1 type 1\n"
    "  folder Orders\n"
    "    table T_Order\n"
    "      column Amount type 3\n"
    "      column CRT_CustomerID type 1 -> T_Customer\n"
    "      column Number type 1\n"
    "      findby FindByNumberAndAmount (T_Order.Number,=,and#T_Order.Amount,>) sort "
    "(T_Order.Amount,T_Order.Number)\n"
    "      delby DelByNumber (T_Order.Number,=)\n"
    "    folder Archive\n"
    "      table T_Customer\n"
    "        column Code type 1\n"
    "        column Name type 2\n"
    "  folder TempFolder temporary\n"
    "  holds T_Customer, T_Order\n"
    "  scene 3:7 in table T_Order at 90,100\n"
    "  scene folder Archive in folder Orders at 30,40\n"
    "  scene folder Orders in 0:0 at 10,20\n"
    "  scene table T_Customer in folder Archive at 70,80\n"
    "  scene table T_Order in folder Orders at 50,60\n";

const std::string kAlphaTree = "project type 5\n" + kTlxModel + kSalesModel;

const std::string kBetaTree =
    "project type 6\n"
    "model Codes version 1 type 2\n"
    "  folder Main\n"
    "    table Area_Code\n"
    "      column Code type 1\n"
    "      column Text type 2\n"
    "      row 10|North\n"
    "      row 20|South\n"
    "  folder TempFolder temporary\n"
    "  holds Area_Code\n"
    "model Stock version 1 type 1\n"
    "  folder Goods\n"
    "    table T_Item\n"
    "      column Sku type 2\n"
    "  folder TempFolder temporary\n"
    "  holds T_Item\n";

/// The dictionaries of the rich source, as dictionaryText shows them.
const std::vector<std::string> kRichDictionaries = {
    "ModelType 1 Business 业务",          "ModelType 2 Dictionary 数据字典",
    "ProjectType 1 Default 默认 default", "ProjectType 5 Research 研究",
    "ProjectType 6 Trade 贸易",
};

// --------------------------------------------------------- injected faults --

/// While it lives, every connection that the process opens to the database
/// file `nativePath` refuses to insert rows into `table` (a name ending in
/// "*" stands for every table whose name begins with what comes before it).
/// SQLite's authorizer, set on each new connection through an automatic
/// extension, so that a write fails at the stage that writes that table,
/// also in a project file that the export has only just made.
class RefusedInserts {
public:
    RefusedInserts(const std::string& nativePath, const std::string& table)
    {
        file() = nativePath;
        refused() = table;
        sqlite3_auto_extension(reinterpret_cast<void (*)(void)>(&onOpen));
    }
    ~RefusedInserts()
    {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)(void)>(&onOpen));
        file().clear();
        refused().clear();
    }
    RefusedInserts(const RefusedInserts&) = delete;
    RefusedInserts& operator=(const RefusedInserts&) = delete;

private:
    static std::string& file()
    {
        static std::string path;
        return path;
    }
    static std::string& refused()
    {
        static std::string table;
        return table;
    }

    static int onOpen(sqlite3* db, const char**, const sqlite3_api_routines*)
    {
        const char* name = sqlite3_db_filename(db, "main");
        std::error_code ec;
        if (name != nullptr && *name != '\0' && !file().empty() &&
            fs::equivalent(name, file(), ec)) {
            sqlite3_set_authorizer(db, &authorize, nullptr);
        }
        return SQLITE_OK;
    }

    static int authorize(void*, int action, const char* table, const char*, const char*,
                         const char*)
    {
        const std::string& wanted = refused();
        if (action != SQLITE_INSERT || table == nullptr || wanted.empty()) {
            return SQLITE_OK;
        }
        const bool prefix = wanted.back() == '*';
        const bool hit =
            prefix ? startsWith(table, wanted.substr(0, wanted.size() - 1)) : wanted == table;
        return hit ? SQLITE_DENY : SQLITE_OK;
    }
};

/// The caller's state that export and import must hand back.
struct Current {
    std::string config;
    std::string work;
    int project;
};

Current current()
{
    return {VantorNew::getCurrentVtrConfigDB(), VantorNew::getCurrentWorkDB(),
            M_ProjectDAO::getCurrProjectID()};
}

void expectRestored(const Current& before)
{
    const Current now = current();
    EXPECT_EQ(now.config, before.config) << "current configuration database";
    EXPECT_EQ(now.work, before.work) << "current work database";
    EXPECT_EQ(now.project, before.project) << "current project";
    EXPECT_EQ(VantorNew::getCurrPlatformStatus(), "OK");
}

/// A project list for a member to fill, holding one project named `kept`
/// before; frees what it holds.
struct ProjectList {
    explicit ProjectList(const std::string& kept)
    {
        items.push_back(new M_ProjectDAO());
        items.back()->_name = kept;
    }
    ~ProjectList() { T_deletePtrList(items); }
    ProjectList(const ProjectList&) = delete;
    ProjectList& operator=(const ProjectList&) = delete;

    std::list<M_ProjectDAO*> items;

    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const M_ProjectDAO* p : items) {
            out.push_back(p->_name);
        }
        return out;
    }
};

/// How often the run log holds `entry`.
int loggedTimes(const std::string& entry)
{
    const std::vector<std::string> entries = vtrtest::runLogEntries();
    return static_cast<int>(std::count(entries.begin(), entries.end(), entry));
}

bool logged(const std::string& entry)
{
    return loggedTimes(entry) > 0;
}

const char* const kExportFailed = "ERROR:M_ProjectDAO::exportProject():";
const char* const kImportFailed = "ERROR:M_ProjectDAO::importProject():";

}  // namespace

// ----------------------------------------------------------------- fixture --

/// A source configuration database (the fixture's, current, with the host's
/// project "P" current and a work database set) and the helpers that fill it
/// through the library's own operations.
class ProjectExchangeTest : public vtrtest::ModelTreeTest {
protected:
    struct Entry {
        int code;
        std::string internalName;
        std::string showName;
        std::string isDefault = "";
    };

    void SetUp() override
    {
        ModelTreeTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        work = dir.file("work.db");
        ASSERT_EQ(VantorNew::createVtrConfigDB(work).rCode, RUN_SUCCESS);
        ASSERT_EQ(VantorNew::setCurrentWorkDB(work, 1).rCode, RUN_SUCCESS);
    }

    std::unique_ptr<M_ProjectDAO> storedProject(const std::string& name, int type)
    {
        auto p = std::make_unique<M_ProjectDAO>();
        p->_name = name;
        p->_type = type;
        const ResultMsg rm = p->save(0);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        return p;
    }

    std::unique_ptr<M_EntityModelDAO> modelIn(M_ProjectDAO& owner, const std::string& name,
                                              int type = 1)
    {
        auto m = std::make_unique<M_EntityModelDAO>();
        m->_name = name;
        m->_type = type;
        const ResultMsg rm = owner.addEntityModel(m.get(), 0);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        return m;
    }

    /// A column naming `target` as the table it relates to.
    std::unique_ptr<M_NormalColumnDAO> relationColumn(M_EntityTableDAO& table,
                                                      M_EntityModelDAO& model,
                                                      const std::string& name,
                                                      const M_EntityTableDAO& target)
    {
        auto c = std::make_unique<M_NormalColumnDAO>();
        c->_name = name;
        c->_dataType = COLUMN_DATA_INT;
        c->_fkTableID = target._ID;
        const ResultMsg rm = table.addNormalColumnDAO(&model, c.get(), 0);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        return c;
    }

    void findBy(M_EntityTableDAO& table, const std::string& name, const std::string& paraList,
                const std::string& sortList)
    {
        M_FindByInterfaceDAO face;
        face._name = name;
        face._paraList = paraList;
        face._sortAttributeList = sortList;
        const ResultMsg rm = table.addFindByInterfaceDAO(&face, 0);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    }

    void delBy(M_EntityTableDAO& table, const std::string& name, const std::string& paraList)
    {
        M_DelByInterfaceDAO face;
        face._name = name;
        face._paraList = paraList;
        const ResultMsg rm = table.addDelByInterfaceDAO(&face, 0);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    }

    void scene(const M_EntityModelDAO& model, int kind, int object, int parentKind, int parent,
               int x, int y)
    {
        M_SceneInfoDAO s;
        s._sceneType = kind;
        s._dataObjectId = object;
        s._parentType = parentKind;
        s._parentID = parent;
        s._x = x;
        s._y = y;
        s._entityModelID = model._ID;
        const ResultMsg rm = s.save(0);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    }

    /// A dictionary with its entries in the current configuration database.
    int dictionary(const std::string& innerName, const std::vector<Entry>& entries)
    {
        M_DictItemDAO d;
        d._innerName = innerName;
        d._dictName = innerName;
        ResultMsg rm = d.save(0);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        for (const Entry& e : entries) {
            M_DictDataDAO data;
            data._code = e.code;
            data._internalName = e.internalName;
            data._showName = e.showName;
            data._default = e.isDefault;
            rm = d.addDictData(&data, 0);
            EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        }
        return d._ID;
    }

    /// A new configuration database (native path), not made current, whose
    /// keys start above `lastKey` (dictionaries from 1).
    std::string freshConfig(const std::string& name, int lastKey = 500)
    {
        const std::string path = dir.file(name);
        const ResultMsg rm = VantorNew::createVtrConfigDB(path);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        if (lastKey > 0) {
            EXPECT_EQ(seedKeys(path, lastKey), "");
        }
        return path;
    }

    void useConfig(const std::string& path)
    {
        const ResultMsg rm = VantorNew::setCurrVtrConfigDB(vtrtest::winPath(path));
        ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    }

    static ResultMsg exportTo(const std::string& nativeFile, std::list<int> projects)
    {
        return M_ProjectDAO::exportProject(projects, vtrtest::winPath(nativeFile));
    }

    static ResultMsg importFrom(const std::string& nativeFile, std::list<int> projects)
    {
        return M_ProjectDAO::importProject(vtrtest::winPath(nativeFile), projects);
    }

    /// The source of most tests, in the fixture's configuration database:
    ///  - project Alpha (type 5): "M_TLX" (folder Settings, table T_Setting)
    ///    and Sales (folder Orders with sub-folder Archive, T_Order in
    ///    Orders with a relation column to T_Customer in Archive, a find-by
    ///    and a delete-by interface on T_Order, scene information of every
    ///    kind of placement);
    ///  - project Beta (type 6): the data-dictionary model Codes (table
    ///    Area_Code with two base-data rows) and Stock (table T_Item);
    ///  - the host's project P: "M_ProjectManage";
    ///  - dictionaries 1 (project types) and 2 (model types).
    void buildRichSource()
    {
        ASSERT_EQ(seedKeys(db, 50), "");
        ASSERT_EQ(dictionary("ProjectType", {{5, "Research", "研究"},
                                             {6, "Trade", "贸易"},
                                             {1, "Default", "默认", "TRUE"}}),
                  DICT_PROJECT_TYPES);
        ASSERT_EQ(dictionary("ModelType", {{1, "Business", "业务"}, {2, "Dictionary", "数据字典"}}),
                  DICT_MODEL_TYPES);

        auto alphaProject = storedProject("Alpha", 5);
        auto betaProject = storedProject("Beta", 6);
        alpha = alphaProject->_ID;
        beta = betaProject->_ID;

        auto tlx = modelIn(*alphaProject, "M_TLX");
        auto settings = newFolder(*tlx, "Settings");
        auto setting = newTable(*settings, "T_Setting");
        newColumn(*setting, *tlx, "Key", COLUMN_DATA_STRING);

        auto salesModel = modelIn(*alphaProject, "Sales");
        sales = salesModel->_ID;
        auto orders = newFolder(*salesModel, "Orders");
        auto archive = subFolder(*orders, "Archive");
        auto order = newTable(*orders, "T_Order");
        auto customer = newTable(*archive, "T_Customer");
        newColumn(*customer, *salesModel, "Name", COLUMN_DATA_STRING);
        newColumn(*customer, *salesModel, "Code", COLUMN_DATA_INT);
        auto numberColumn = newColumn(*order, *salesModel, "Number", COLUMN_DATA_INT);
        auto amount = newColumn(*order, *salesModel, "Amount", COLUMN_DATA_DOUBLE);
        relationColumn(*order, *salesModel, "CRT_CustomerID", *customer);
        findBy(*order, "FindByNumberAndAmount",
               str(numberColumn->_ID) + ",=,and#" + str(amount->_ID) + ",>",
               str(amount->_ID) + "," + str(numberColumn->_ID));
        delBy(*order, "DelByNumber", str(numberColumn->_ID) + ",=");
        scene(*salesModel, SCENE_KIND_FOLDER, orders->_ID, 0, 0, 10, 20);
        scene(*salesModel, SCENE_KIND_FOLDER, archive->_ID, SCENE_KIND_FOLDER, orders->_ID, 30, 40);
        scene(*salesModel, SCENE_KIND_TABLE, order->_ID, SCENE_KIND_FOLDER, orders->_ID, 50, 60);
        scene(*salesModel, SCENE_KIND_TABLE, customer->_ID, SCENE_KIND_FOLDER, archive->_ID, 70,
              80);
        scene(*salesModel, 3, 7, SCENE_KIND_TABLE, order->_ID, 90, 100);

        codes = modelIn(*betaProject, "Codes", ENTITY_MODEL_TYPE_DICTIONARY);
        auto main = newFolder(*codes, "Main");
        area = newTable(*main, "Area_Code");
        areaCode = newColumn(*area, *codes, "Code", COLUMN_DATA_INT);
        areaText = newColumn(*area, *codes, "Text", COLUMN_DATA_STRING);
        const ResultMsg rm =
            area->importData({areaCode.get(), areaText.get()}, {"10@#@North", "20@#@South"});
        ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        auto stock = modelIn(*betaProject, "Stock");
        auto goods = newFolder(*stock, "Goods");
        auto item = newTable(*goods, "T_Item");
        newColumn(*item, *stock, "Sku", COLUMN_DATA_STRING);

        modelIn(project, "M_ProjectManage");

        sql("UPDATE T_M_Project SET UpdateTime = '2021-03-01 08:00:00' WHERE Name = 'Alpha'");
        sql("UPDATE T_M_Project SET UpdateTime = '2022-03-01 08:00:00' WHERE Name = 'Beta'");
        ASSERT_EQ(tree(db, alpha), kAlphaTree);
        ASSERT_EQ(tree(db, beta), kBetaTree);
    }

    /// The rich source exported into `name` in the working folder.
    std::string exportRich(const std::string& name = "projects.vtr")
    {
        const std::string file = dir.file(name);
        const Current before = current();
        const ResultMsg rm = exportTo(file, {alpha, beta});
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        expectRestored(before);
        return file;
    }

    std::string work;  ///< the host's work database
    int alpha = 0;     ///< project keys of the rich source
    int beta = 0;
    int sales = 0;  ///< key of the model Sales
    std::unique_ptr<M_EntityModelDAO> codes;
    std::unique_ptr<M_EntityTableDAO> area;
    std::unique_ptr<M_NormalColumnDAO> areaCode, areaText;
};

// -------------------------------------------------------------- round trip --

TEST_F(ProjectExchangeTest, ExportedProjectsArriveWholeInAFreshConfigurationDatabase)
{
    buildRichSource();
    ASSERT_FALSE(HasFatalFailure());
    const std::string file = exportRich();
    ASSERT_TRUE(fs::is_regular_file(file));

    // The file: both trees, each model once, its own temporary folder only.
    const int fileAlpha = projectID(file, "Alpha");
    const int fileBeta = projectID(file, "Beta");
    EXPECT_EQ(tree(file, fileAlpha), kAlphaTree);
    EXPECT_EQ(tree(file, fileBeta), kBetaTree);
    EXPECT_EQ(modelOwners(file),
              (std::vector<std::string>{"Codes:Beta", "M_ProjectManage:-", "M_TLX:Alpha",
                                        "Sales:Alpha", "Stock:Beta"}));
    EXPECT_EQ(column(file,
                     "SELECT m.Name || ' ' || (SELECT COUNT(*) FROM T_M_Folder f WHERE "
                     "f.T_M_EntityModelID = m.id AND f.FolderType = 2) FROM T_M_EntityModel m "
                     "ORDER BY m.Name"),
              (std::vector<std::string>{"Codes 1", "M_ProjectManage 1", "M_TLX 1", "Sales 1",
                                        "Stock 1"}));
    EXPECT_EQ(number(file,
                     "SELECT COUNT(*) FROM T_M_Folder f WHERE NOT EXISTS (SELECT 1 FROM "
                     "T_M_EntityModel m WHERE m.id = f.T_M_EntityModelID)"),
              0)
        << "no folder of a model that the file does not hold";
    EXPECT_EQ(
        column(file,
               "SELECT c.Name || ' ' || c.InnerName FROM T_M_NormalColumn c JOIN T_M_EntityTable t "
               "ON t.id = c.T_M_EntityTableID WHERE t.Name = 'Area_Code' ORDER BY c.Name"),
        (std::vector<std::string>{"Code " + areaCode->_innerName, "Text " + areaText->_innerName}))
        << "the columns of a dictionary table are written once, with their physical names";
    EXPECT_EQ(column(file, "SELECT InnerName FROM T_M_EntityTable WHERE Name = 'Area_Code'"),
              std::vector<std::string>{area->_innerName});
    EXPECT_EQ(dictionaryText(file), kRichDictionaries);
    const std::vector<std::string> updateTimes = {"Alpha 2021-03-01 08:00:00",
                                                  "Beta 2022-03-01 08:00:00"};
    EXPECT_EQ(column(file, "SELECT Name || ' ' || UpdateTime FROM T_M_Project ORDER BY Name"),
              updateTimes)
        << "what is written into the file stamps no project there";
    EXPECT_NE(vtrtest::querySql(file, "SELECT UID FROM T_M_Project WHERE Name = 'Alpha'"),
              vtrtest::querySql(db, "SELECT UID FROM T_M_Project WHERE Name = 'Alpha'"));

    // Imported into a fresh configuration database.
    const std::string target = freshConfig("target.db");
    useConfig(target);
    M_ProjectDAO::setCurrProjectID(project._ID);
    const Current before = current();
    const ResultMsg rm = importFrom(file, {fileAlpha, 424242, fileBeta});
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    expectRestored(before);
    EXPECT_EQ(number(target, "SELECT COUNT(*) FROM T_M_Project"), 2)
        << "a key of no project is passed over";

    const int newAlpha = projectID(target, "Alpha");
    const int newBeta = projectID(target, "Beta");
    ASSERT_GT(newAlpha, 0);
    ASSERT_GT(newBeta, 0);
    EXPECT_EQ(tree(target, newAlpha), kAlphaTree);
    EXPECT_EQ(tree(target, newBeta), kBetaTree);
    EXPECT_EQ(modelOwners(target),
              (std::vector<std::string>{"Codes:Beta", "M_TLX:Alpha", "Sales:Alpha", "Stock:Beta"}))
        << "\"M_ProjectManage\" belongs to no exported project and comes with none";
    EXPECT_EQ(column(target, "SELECT InnerName FROM T_M_EntityTable WHERE Name = 'Area_Code'"),
              std::vector<std::string>{area->_innerName});
    EXPECT_EQ(number(target,
                     "SELECT COUNT(*) FROM T_M_NormalColumn c JOIN T_M_EntityTable t ON t.id = "
                     "c.T_M_EntityTableID WHERE t.Name = 'Area_Code'"),
              2);
    EXPECT_EQ(
        dictionaryText(target),
        (std::vector<std::string>{"ModelType 1 Business 业务", "ModelType 2 Dictionary 数据字典",
                                  "ProjectType 5 Research 研究", "ProjectType 6 Trade 贸易"}))
        << "every dictionary arrives, its default entry does not";
    EXPECT_EQ(column(target, "SELECT Name || ' ' || UpdateTime FROM T_M_Project ORDER BY Name"),
              updateTimes);
    const std::string uid =
        vtrtest::querySql(target, "SELECT UID FROM T_M_Project WHERE Name = 'Alpha'");
    EXPECT_GE(uid.size(), 32u);
    EXPECT_NE(uid, vtrtest::querySql(file, "SELECT UID FROM T_M_Project WHERE Name = 'Alpha'"));
}

TEST_F(ProjectExchangeTest, TheTwoNamedModelsBelongToTheirOwnProjectsCopies)
{
    buildRichSource();
    ASSERT_FALSE(HasFatalFailure());
    struct Case {
        const char* what;
        std::list<int> projects;
        std::vector<std::string> owners;
    };
    const Case cases[] = {
        {"the host's project not exported",
         {alpha, beta},
         {"Codes:Beta", "M_ProjectManage:-", "M_TLX:Alpha", "Sales:Alpha", "Stock:Beta"}},
        {"the host's project exported too",
         {alpha, beta, project._ID},
         {"Codes:Beta", "M_ProjectManage:P", "M_TLX:Alpha", "Sales:Alpha", "Stock:Beta"}},
        {"only the host's project", {project._ID}, {"M_ProjectManage:P", "M_TLX:-"}},
        {"no project at all", {}, {"M_ProjectManage:-", "M_TLX:-"}},
        {"only a key of no project", {424242}, {"M_ProjectManage:-", "M_TLX:-"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = dir.file("named" + str(++n) + ".vtr");
        const ResultMsg rm = exportTo(file, c.projects);
        ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        EXPECT_EQ(modelOwners(file), c.owners);
        EXPECT_EQ(number(file,
                         "SELECT COUNT(*) FROM T_M_Folder f JOIN T_M_EntityModel m ON m.id = "
                         "f.T_M_EntityModelID WHERE m.Name = 'M_TLX'"),
                  2)
            << "Settings and its own temporary folder";
        EXPECT_EQ(dictionaryText(file), kRichDictionaries);
    }
}

TEST_F(ProjectExchangeTest, ImportIntoTheSourceMakesRenamedCopiesWithTablesOfTheirOwn)
{
    buildRichSource();
    ASSERT_FALSE(HasFatalFailure());
    const std::string file = exportRich();
    // The original's base data change after the export; the copy must not
    // touch them.
    ASSERT_EQ(area->importData({areaCode.get(), areaText.get()}, {"30@#@East"}).rCode, RUN_SUCCESS);
    const std::vector<std::string> dictionariesBefore = dictionaryText(db);
    const std::string alphaUID =
        vtrtest::querySql(db, "SELECT UID FROM T_M_Project WHERE id = " + str(alpha));
    sql("UPDATE T_M_Project SET UpdateTime = '2020-01-01 00:00:00' WHERE id = " + str(project._ID));

    const Current before = current();
    const ResultMsg rm = importFrom(file, {projectID(file, "Alpha"), projectID(file, "Beta")});
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    expectRestored(before);

    const std::vector<Row> copies =
        query(db, "SELECT id, Name, UID FROM T_M_Project WHERE id NOT IN (" + str(project._ID) +
                      "," + str(alpha) + "," + str(beta) + ") ORDER BY id");
    ASSERT_EQ(copies.size(), 2u);
    const std::regex alphaName("Alpha_imp[0-9]{12}");
    const std::regex betaName("Beta_imp[0-9]{12}");
    EXPECT_TRUE(std::regex_match(copies[0][1], alphaName)) << copies[0][1];
    EXPECT_TRUE(std::regex_match(copies[1][1], betaName)) << copies[1][1];
    EXPECT_GE(copies[0][2].size(), 32u);
    EXPECT_NE(copies[0][2], alphaUID);
    EXPECT_NE(copies[0][2],
              vtrtest::querySql(file, "SELECT UID FROM T_M_Project WHERE Name = 'Alpha'"));

    // The copies are the originals' trees, except that Alpha's copy has no
    // "M_TLX": the target holds that version already.
    EXPECT_EQ(tree(db, std::atoi(copies[0][0].c_str())), "project type 5\n" + kSalesModel);
    EXPECT_EQ(tree(db, std::atoi(copies[1][0].c_str())), kBetaTree);
    EXPECT_EQ(tree(db, alpha), kAlphaTree);
    EXPECT_EQ(number(db, "SELECT COUNT(*) FROM T_M_EntityModel WHERE Name = 'M_TLX'"), 1);

    EXPECT_EQ(
        vtrtest::querySql(db, "SELECT UpdateTime FROM T_M_Project WHERE id = " + str(project._ID)),
        "2020-01-01 00:00:00")
        << "the host's current project is not stamped by the import's saves";

    // Equal dictionaries merge without a new entry or a new code.
    EXPECT_EQ(dictionaryText(db), dictionariesBefore);

    // The dictionary table's copy keeps its name and has a physical table of
    // its own; the original's rows stay as they are.
    const std::vector<Row> areas =
        query(db, "SELECT id, InnerName FROM T_M_EntityTable WHERE Name = 'Area_Code' ORDER BY id");
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(areas[0][1], area->_innerName);
    EXPECT_NE(areas[1][1], area->_innerName);
    EXPECT_EQ(number(db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = '" +
                             areas[1][1] + "'"),
              1);
    EXPECT_EQ(column(db, "SELECT " + ident(areaCode->_innerName) + " || '|' || " +
                             ident(areaText->_innerName) + " FROM " + ident(area->_innerName) +
                             " ORDER BY id"),
              std::vector<std::string>{"30|East"});
}

TEST_F(ProjectExchangeTest, DictionaryTablesArriveWithThePhysicalColumnsTheirColumnsName)
{
    // A column renamed after it was made keeps its physical name; its copy
    // must be found under that name, with base data and without.
    auto owner = storedProject("Atlas", 0);
    auto dictionaryModel = modelIn(*owner, "Codes", ENTITY_MODEL_TYPE_DICTIONARY);
    auto main = newFolder(*dictionaryModel, "Main");
    struct Case {
        const char* table;
        std::list<std::string> rows;
        std::vector<std::string> expectedRows;
    };
    const Case cases[] = {
        {"Area_Code", {"10@#@North", "20@#@"}, {"10|North", "20|"}},
        {"Zone_Code", {}, {}},
    };
    for (const Case& c : cases) {
        auto table = newTable(*main, c.table);
        auto code = newColumn(*table, *dictionaryModel, "Code", COLUMN_DATA_INT);
        auto text = newColumn(*table, *dictionaryModel, "Text", COLUMN_DATA_STRING);
        if (!c.rows.empty()) {
            ASSERT_EQ(table->importData({code.get(), text.get()}, c.rows).rCode, RUN_SUCCESS);
        }
        text->_name = "Label";
        ASSERT_EQ(text->save(0).rCode, RUN_SUCCESS);
        ASSERT_EQ(text->_innerName, "Text_1");
    }
    modelIn(*owner, "M_TLX");
    modelIn(project, "M_ProjectManage");
    const std::string file = dir.file("codes.vtr");
    ResultMsg rm = exportTo(file, {owner->_ID});
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    const std::string target = freshConfig("target.db");
    useConfig(target);
    rm = importFrom(file, {projectID(file, "Atlas")});
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;

    for (const std::string& path : {file, target}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(path + " " + c.table);
            const std::string inner = vtrtest::querySql(
                path, std::string("SELECT InnerName FROM T_M_EntityTable WHERE Name = '") +
                          c.table + "'");
            const std::string tableID = vtrtest::querySql(
                path, std::string("SELECT id FROM T_M_EntityTable WHERE Name = '") + c.table + "'");
            EXPECT_EQ(
                column(path, "SELECT name FROM pragma_table_info('" + inner +
                                 "') WHERE name <> 'id' ORDER BY cid"),
                column(path, "SELECT InnerName FROM T_M_NormalColumn WHERE T_M_EntityTableID = " +
                                 tableID + " ORDER BY id"));
            EXPECT_EQ(column(path, "SELECT \"Code_1\" || '|' || \"Text_1\" FROM " + ident(inner) +
                                       " ORDER BY id"),
                      c.expectedRows);
        }
    }
}

TEST_F(ProjectExchangeTest, EveryVersionTravelsAndVersionsShareTheirTableRows)
{
    ASSERT_EQ(seedKeys(db, 50), "");
    auto multi = storedProject("Multi", 0);
    modelIn(*multi, "M_TLX");
    modelIn(project, "M_ProjectManage");
    auto first = modelIn(*multi, "Stock");
    auto goods = newFolder(*first, "Goods");
    auto item = newTable(*goods, "T_Item");
    newColumn(*item, *first, "Sku", COLUMN_DATA_STRING);
    sql("UPDATE T_M_EntityModel SET IsVersionLocked = 1 WHERE id = " + str(first->_ID));
    auto second = modelIn(*multi, "Stock");
    ASSERT_EQ(second->_version, 2);
    auto goods2 = newFolder(*second, "Goods");
    ASSERT_EQ(goods2->addM_EntityTableDAO(item.get()).rCode, RUN_SUCCESS);
    newColumn(*item, *second, "Price", COLUMN_DATA_DOUBLE);
    auto added = newTable(*goods2, "T_New");
    newColumn(*added, *second, "Note", COLUMN_DATA_STRING);
    const std::string expected =
        "project type 0\n"
        "model M_TLX version 1 type 1\n"
        "  folder TempFolder temporary\n"
        "  holds \n"
        "model Stock version 1 type 1 locked\n"
        "  folder Goods\n"
        "    table T_Item\n"
        "      column Price type 3\n"
        "      column Sku type 2\n"
        "  folder TempFolder temporary\n"
        "  holds T_Item\n"
        "model Stock version 2 type 1\n"
        "  folder Goods\n"
        "    table T_Item\n"
        "      column Price type 3\n"
        "      column Sku type 2\n"
        "    table T_New\n"
        "      column Note type 2\n"
        "  folder TempFolder temporary\n"
        "  holds T_Item, T_New\n";
    ASSERT_EQ(tree(db, multi->_ID), expected);

    const std::string file = dir.file("versions.vtr");
    ResultMsg rm = exportTo(file, {multi->_ID});
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    const std::string target = freshConfig("target.db");
    useConfig(target);
    rm = importFrom(file, {projectID(file, "Multi")});
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    for (const std::string& path : {file, target}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(tree(path, projectID(path, "Multi")), expected);
        EXPECT_EQ(number(path, "SELECT COUNT(*) FROM T_M_EntityTable WHERE Name = 'T_Item'"), 1)
            << "a table that two versions hold is written once";
        EXPECT_EQ(
            column(
                path,
                "SELECT t.Name || ' ' || t.AddVersion || ' ' || c.Name || ' ' || c.AddVersion FROM "
                "T_M_NormalColumn c JOIN T_M_EntityTable t ON t.id = c.T_M_EntityTableID "
                "WHERE t.Name IN ('T_Item', 'T_New') ORDER BY t.Name, c.Name"),
            (std::vector<std::string>{"T_Item 1 Price 2", "T_Item 1 Sku 1", "T_New 2 Note 2"}));
    }
}

TEST_F(ProjectExchangeTest, WhatStaysBehindIsNamedByNoCopy)
{
    buildRichSource();
    ASSERT_FALSE(HasFatalFailure());
    // A project that is not exported, with a folder and a table that
    // Alpha's model Sales points at.
    auto hidden = storedProject("Hidden", 0);
    auto other = modelIn(*hidden, "Other");
    auto far = newFolder(*other, "Far");
    auto farTable = newTable(*far, "T_Far");
    const int order = number(db, "SELECT id FROM T_M_EntityTable WHERE Name = 'T_Order'");
    const int orders = number(db, "SELECT id FROM T_M_Folder WHERE Name = 'Orders'");
    {
        M_EntityTableDAO* table = nullptr;
        ASSERT_EQ(M_EntityTableDAO::FindByID(order, table).rCode, RUN_SUCCESS);
        ASSERT_NE(table, nullptr);
        std::unique_ptr<M_EntityTableDAO> owned(table);
        M_EntityModelDAO* model = nullptr;
        ASSERT_EQ(M_EntityModelDAO::FindByID(sales, model).rCode, RUN_SUCCESS);
        std::unique_ptr<M_EntityModelDAO> salesModel(model);
        relationColumn(*owned, *salesModel, "CRT_FarID", *farTable);
        M_FolderDAO stray;
        stray._name = "Stray";
        ASSERT_EQ(salesModel->addM_FolderDAO(&stray, 0).rCode, RUN_SUCCESS);
        sql("UPDATE T_M_Folder SET T_M_FolderID = " + str(far->_ID) +
            " WHERE id = " + str(stray._ID));
        sql("INSERT INTO T_M_R_FolderTable (T_M_FolderID, T_M_EntityTableID) VALUES (" +
            str(orders) + ", " + str(farTable->_ID) + ")");
        scene(*salesModel, SCENE_KIND_TABLE, farTable->_ID, SCENE_KIND_FOLDER, orders, 1, 2);
        const int numberColumn = columnID(db, "T_Order", "Number");
        findBy(*owned, "FindByNumberOrUnknown", str(numberColumn) + ",=,or#999999,=", "");
    }
    const std::string file = dir.file("behind.vtr");
    const ResultMsg rm = exportTo(file, {alpha});
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;

    EXPECT_EQ(number(file, "SELECT COUNT(*) FROM T_M_EntityTable WHERE Name = 'T_Far'"), 0);
    EXPECT_EQ(
        vtrtest::querySql(file, "SELECT FkTableID FROM T_M_NormalColumn WHERE Name = 'CRT_FarID'"),
        "-1")
        << "a relation to a table that is not copied names none";
    EXPECT_EQ(
        vtrtest::querySql(file,
                          "SELECT m.Name || ' ' || f.T_M_FolderID FROM T_M_Folder f JOIN "
                          "T_M_EntityModel m ON m.id = f.T_M_EntityModelID WHERE f.Name = 'Stray'"),
        "Sales 0")
        << "a folder whose parent is not copied is a root of its model";
    EXPECT_EQ(number(file,
                     "SELECT COUNT(*) FROM T_M_R_FolderTable r WHERE NOT EXISTS (SELECT 1 FROM "
                     "T_M_EntityTable t WHERE t.id = r.T_M_EntityTableID)"),
              0)
        << "a folder-table relation whose table is not copied is not written";
    EXPECT_TRUE(contains(tree(file, projectID(file, "Alpha")),
                         "  scene table ?-1 in folder Orders at 1,2\n"))
        << tree(file, projectID(file, "Alpha"));
    EXPECT_EQ(vtrtest::querySql(file,
                                "SELECT MParaList_2 || '|' || MSortAttributeList_2 FROM "
                                "T_M_FindByInterface_2 WHERE MName_2 = 'FindByNumberOrUnknown'"),
              str(columnID(file, "T_Order", "Number")) + ",=,or#999999,=|")
        << "a column key that names no copied column stays as read; an empty list stays empty";
}

TEST_F(ProjectExchangeTest, SceneInformationPlacedNowhereIsLeftOutOnlyByTheExport)
{
    buildRichSource();
    ASSERT_FALSE(HasFatalFailure());
    // A folder that is gone: the copy would be placed nowhere.
    scene(*codes, SCENE_KIND_FOLDER, 999999, 0, 0, 1, 1);
    const std::string file = exportRich();
    EXPECT_EQ(tree(file, projectID(file, "Beta")), kBetaTree);

    // In the file, one whose table and folder the file does not hold.
    ASSERT_EQ(vtrtest::execSql(
                  file,
                  "INSERT INTO T_M_SceneInfo_2 (MDataObjectId_2, MSceneType_2, MParentID_2, "
                  "MParentType_2, MX_2, MY_2, MEntityModelID_2) SELECT 888888, 2, 888888, 1, 5, "
                  "5, id FROM T_M_EntityModel WHERE Name = 'Sales'"),
              "");
    const std::string target = freshConfig("target.db");
    useConfig(target);
    const ResultMsg rm = importFrom(file, {projectID(file, "Alpha")});
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    std::string expected = kAlphaTree;
    const std::string before = "  scene table T_Customer";
    expected.insert(expected.find(before), "  scene table ?-1 in folder ?-1 at 5,5\n");
    EXPECT_EQ(tree(target, projectID(target, "Alpha")), expected);
}

// ------------------------------------------------------ nothing read moves --

TEST_F(ProjectExchangeTest, NeitherExportNorImportChangesWhatItReads)
{
    buildRichSource();
    ASSERT_FALSE(HasFatalFailure());
    // Relation rows that a cleaning read would delete: one to a table that
    // is gone, one to a table outside the model's version.
    sql("INSERT INTO T_M_R_ModelTable (T_M_EntityModelID, T_M_EntityTableID) VALUES (" +
        str(sales) + ", 999999)");
    {
        M_FolderDAO* goods = nullptr;
        std::list<M_FolderDAO*> found;
        ASSERT_EQ(M_FolderDAO::FindAll(found).rCode, RUN_SUCCESS);
        for (M_FolderDAO*& f : found) {
            if (f->_name == "Goods") {
                std::swap(goods, f);
            }
        }
        T_deletePtrList(found);
        ASSERT_NE(goods, nullptr);
        newTable(*goods, "T_Gone");
        delete goods;
        sql("UPDATE T_M_EntityTable SET DelVersion = 1 WHERE Name = 'T_Gone'");
    }
    const std::string sourceBefore = dump(db);
    const std::string file = exportRich();
    EXPECT_EQ(dump(db), sourceBefore) << "the export changed its source";
    EXPECT_EQ(number(file, "SELECT COUNT(*) FROM T_M_EntityTable WHERE Name = 'T_Gone'"), 0);
    EXPECT_EQ(number(file,
                     "SELECT COUNT(*) FROM T_M_R_ModelTable r WHERE NOT EXISTS (SELECT 1 FROM "
                     "T_M_EntityTable t WHERE t.id = r.T_M_EntityTableID)"),
              0);

    // The same kinds of rows in the file.
    ASSERT_EQ(
        vtrtest::execSql(file,
                         "INSERT INTO T_M_R_ModelTable (T_M_EntityModelID, T_M_EntityTableID) "
                         "SELECT id, 888888 FROM T_M_EntityModel WHERE Name = 'Stock'"),
        "");
    ASSERT_EQ(
        vtrtest::execSql(file, "UPDATE T_M_EntityTable SET DelVersion = 1 WHERE Name = 'T_Item'"),
        "");
    const std::string fileBefore = dump(file);
    const std::string target = freshConfig("target.db");
    useConfig(target);
    const ResultMsg rm = importFrom(file, {projectID(file, "Alpha"), projectID(file, "Beta")});
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(dump(file), fileBefore) << "the import changed the file";
    EXPECT_EQ(number(target, "SELECT COUNT(*) FROM T_M_EntityTable WHERE Name = 'T_Item'"), 0);
}

TEST_F(ProjectExchangeTest, AHostWithoutAWorkDatabaseHasNoneAfterwards)
{
    buildRichSource();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(VantorNew::setCurrentWorkDB("", 1).rCode, RUN_SUCCESS);
    ASSERT_EQ(VantorNew::getCurrentWorkDB(), "");
    const Current before = current();
    const std::string file = dir.file("no_work.vtr");
    ResultMsg rm = exportTo(file, {alpha, beta});
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    expectRestored(before);

    const std::string target = freshConfig("target.db");
    useConfig(target);
    const Current beforeImport = current();
    rm = importFrom(file, {projectID(file, "Alpha")});
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    expectRestored(beforeImport);
    EXPECT_EQ(tree(target, projectID(target, "Alpha")), kAlphaTree);
}

// ---------------------------------------------------------------- failures --

TEST_F(ProjectExchangeTest, AFailedExportStageLeavesTheCallersDatabasesAndProject)
{
    buildRichSource();
    ASSERT_FALSE(HasFatalFailure());
    const std::string sourceBefore = dump(db);
    const std::string failed = kExportFailed;
    struct Case {
        const char* stage;
        std::string refused;   ///< the table of the file that takes no row
        std::string msgStart;  ///< "" when only the fault's own text is checked
        std::string position;  ///< logged position, "" when none is checked
    };
    const Case cases[] = {
        {"projects", "T_M_Project", "ERROR:M_ObjectDAO::save()出错。",
         "M_ProjectDAO::exportProject()：currProject->save() "},
        {"named models", "T_M_EntityModel", "", "M_ProjectDAO::exportProject()：pMTLX->save1() "},
        {"folders", "T_M_Folder", failed, ""},
        {"tables", "T_M_EntityTable", failed, ""},
        {"model-table relations", "T_M_R_ModelTable", failed, ""},
        {"folder-table relations", "T_M_R_FolderTable", failed, ""},
        {"columns", "T_M_NormalColumn", failed, ""},
        {"find-by interfaces", "T_M_FindByInterface_2", "ERROR:M_ObjectDAO::save()出错。", ""},
        {"delete-by interfaces", "T_M_DelByInterface_2", "ERROR:M_ObjectDAO::save()出错。", ""},
        {"scene information", "T_M_SceneInfo_2", "ERROR：导出场景信息失败。 场景 ID = ", ""},
        {"base data", area->_innerName + "*", failed, ""},
        {"dictionaries", "T_M_DictItem_2", failed, ""},
        {"dictionary entries", "T_M_DictData_2", failed, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        const std::string file = dir.file("failed" + str(++n) + ".vtr");
        const Current before = current();
        ResultMsg rm;
        {
            RefusedInserts fault(file, c.refused);
            rm = exportTo(file, {alpha, beta});
        }
        EXPECT_NE(rm.rCode, RUN_SUCCESS);
        EXPECT_TRUE(startsWith(rm.rMsg, c.msgStart)) << rm.rMsg;
        EXPECT_TRUE(contains(rm.rMsg, "not authorized"))
            << "the fault's own text is passed on: " << rm.rMsg;
        if (c.msgStart == failed) {
            EXPECT_TRUE(logged("[ERROR Msg]:" + rm.rMsg)) << "a failed step is logged";
        }
        if (!c.position.empty()) {
            EXPECT_TRUE(logged("[ERROR Pos]: " + c.position)) << c.position;
        }
        expectRestored(before);
        EXPECT_TRUE(fs::is_regular_file(file)) << "the file stays as far as it was written";
    }
    EXPECT_EQ(dump(db), sourceBefore);
}

TEST_F(ProjectExchangeTest, AFailedImportStageLeavesTheCallersDatabasesAndProject)
{
    buildRichSource();
    ASSERT_FALSE(HasFatalFailure());
    const std::string file = exportRich();
    const std::list<int> both = {projectID(file, "Alpha"), projectID(file, "Beta")};
    const std::string failed = kImportFailed;
    const std::vector<std::string> merged = {
        "ModelType 1 Business 业务", "ModelType 2 Dictionary 数据字典",
        "ProjectType 5 Research 研究", "ProjectType 6 Trade 贸易"};
    auto raising = [](const std::string& table, const std::string& when) {
        return "CREATE TRIGGER injected BEFORE INSERT ON " + ident(table) +
               (when.empty() ? "" : " WHEN " + when) +
               " BEGIN SELECT RAISE(ABORT, 'injected'); END";
    };
    struct Case {
        const char* stage;
        std::string trigger;  ///< SQL on the target, "" for none
        std::string refused;  ///< table of the target that takes no row, "" for none
        std::string msgStart;
        int projectsLeft;
        std::vector<std::string> dictionariesLeft;
    };
    const Case cases[] = {
        {"a new dictionary",
         raising("T_M_DictItem_2", ""),
         "",
         failed + "数据字典M_DictItemDAO无法保存！",
         0,
         {}},
        // Dictionary 1 and its entries are in, dictionary 2 takes no entry:
        // both new dictionaries go again.
        {"an entry of the second dictionary",
         raising("T_M_DictData_2", "NEW.\"MRDictItemID_2\" = 2"),
         "",
         failed,
         0,
         {}},
        // Alpha is in when Beta fails: Alpha is taken out again, the merged
        // dictionaries stay.
        {"the second project", raising("T_M_Project", "NEW.\"Name\" = 'Beta'"), "",
         "M_ProjectDAO 导入保存失败!", 0, merged},
        {"a model", raising("T_M_EntityModel", "NEW.\"Name\" = 'Stock'"), "", failed, 2, merged},
        {"a sub-folder", raising("T_M_Folder", "NEW.\"Name\" = 'Archive'"), "", failed, 2, merged},
        {"a table", raising("T_M_EntityTable", "NEW.\"Name\" = 'T_Item'"), "", failed, 2, merged},
        {"a model-table relation", raising("T_M_R_ModelTable", ""), "", failed, 2, merged},
        {"a folder-table relation", raising("T_M_R_FolderTable", ""), "", failed, 2, merged},
        {"a column", raising("T_M_NormalColumn", "NEW.\"Name\" = 'Sku'"), "", failed, 2, merged},
        {"a find-by interface", raising("T_M_FindByInterface_2", ""), "",
         "ERROR:M_ObjectDAO::save()出错。", 2, merged},
        {"a delete-by interface", raising("T_M_DelByInterface_2", ""), "",
         "ERROR:M_ObjectDAO::save()出错。", 2, merged},
        {"scene information", raising("T_M_SceneInfo_2", ""), "",
         "ERROR：导出场景信息失败。 场景 ID = ", 2, merged},
        {"base data", "", area->_innerName + "*", failed, 2, merged},
    };
    const std::string fileBefore = dump(file);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        const std::string target = dir.file("target" + str(++n) + ".db");
        std::unique_ptr<RefusedInserts> fault;
        if (!c.refused.empty()) {
            fault.reset(
                new RefusedInserts(target, c.refused));  // before the first connection to it
        }
        ASSERT_EQ(VantorNew::createVtrConfigDB(target).rCode, RUN_SUCCESS);
        ASSERT_EQ(seedKeys(target, 500), "");
        if (!c.trigger.empty()) {
            ASSERT_EQ(vtrtest::execSql(target, c.trigger), "");
        }
        useConfig(target);
        M_ProjectDAO::setCurrProjectID(4242);
        const Current before = current();
        const ResultMsg rm = importFrom(file, both);
        fault.reset();
        EXPECT_NE(rm.rCode, RUN_SUCCESS);
        EXPECT_TRUE(startsWith(rm.rMsg, c.msgStart)) << rm.rMsg;
        EXPECT_TRUE(contains(rm.rMsg, c.trigger.empty() ? "not authorized" : "injected"))
            << "the fault's own text is passed on: " << rm.rMsg;
        if (c.msgStart == failed) {
            EXPECT_TRUE(logged("[ERROR Msg]:" + rm.rMsg)) << "a failed step is logged";
        }
        expectRestored(before);
        EXPECT_EQ(number(target, "SELECT COUNT(*) FROM T_M_Project"), c.projectsLeft);
        if (c.projectsLeft == 0) {
            EXPECT_EQ(number(target, "SELECT COUNT(*) FROM T_M_EntityModel"), 0);
        }
        EXPECT_EQ(dictionaryText(target), c.dictionariesLeft);
        if (c.dictionariesLeft.empty()) {
            EXPECT_EQ(number(target, "SELECT COUNT(*) FROM T_M_DictItem_2"), 0);
        }
    }
    EXPECT_TRUE(logged("[Msg]:<ROLLBACK>:M_ProjectDAO::importProject(): currP->save()"));
    EXPECT_TRUE(logged("[Msg]:<END_ROLLBACK>:M_ProjectDAO::importProject(): currP->save()"));
    EXPECT_EQ(dump(file), fileBefore);
}

// ------------------------------------------------------------------ errors --

TEST_F(ProjectExchangeTest, ExportRefusesAPathThatIsTaken)
{
    buildRichSource();
    ASSERT_FALSE(HasFatalFailure());
    const std::string file = dir.file("taken.vtr");
    const std::string folder = dir.file("taken_folder");
    vtrtest::writeText(file, "kept");
    fs::create_directory(folder);
    for (const std::string& path : {file, folder}) {
        SCOPED_TRACE(path);
        const Current before = current();
        const ResultMsg rm = exportTo(path, {alpha});
        EXPECT_EQ(rm.rCode, RUN_FAIL);
        EXPECT_EQ(rm.rMsg, "ERROR: 导出文件已存在，请更换路径!");
        expectRestored(before);
    }
    EXPECT_EQ(vtrtest::readText(file), "kept");
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(ProjectExchangeTest, ExportWithoutItsModelsOrItsFolderFails)
{
    buildRichSource();
    ASSERT_FALSE(HasFatalFailure());
    vtrtest::writeText(dir.file("blocker"), "a file where the folder should be");
    struct Case {
        const char* what;
        std::string rename;  ///< SQL that takes a model away, undone afterwards
        std::string undo;
        std::string file;
        std::string rMsg;
        std::string position;
        bool fileMade;
    };
    const Case cases[] = {
        {"no M_TLX", "UPDATE T_M_EntityModel SET Name = 'X_TLX' WHERE Name = 'M_TLX'",
         "UPDATE T_M_EntityModel SET Name = 'M_TLX' WHERE Name = 'X_TLX'", dir.file("no_tlx.vtr"),
         "ERROR: M_TLX模型没有查到!",
         "M_ProjectDAO::exportProject()：M_EntityModelDAO::FindByNameMaxVersion() ", false},
        {"no M_ProjectManage",
         "UPDATE T_M_EntityModel SET Name = 'X_PM' WHERE Name = 'M_ProjectManage'",
         "UPDATE T_M_EntityModel SET Name = 'M_ProjectManage' WHERE Name = 'X_PM'",
         dir.file("no_pm.vtr"), "ERROR: M_ProjectManage模型没有查到!",
         "M_ProjectDAO::exportProject()：M_EntityModelDAO::FindByNameMaxVersion() ", true},
        {"a folder that cannot be made", "", "", dir.file("blocker/p.vtr"),
         "ERROR: 建立实例文件保存目录失败.",
         "M_ProjectDAO::exportProject()：pMTLX->createInstance() ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.rename.empty()) {
            sql(c.rename);
        }
        const Current before = current();
        const std::string position = "[ERROR Pos]: " + c.position;
        const std::string end = "[Msg]:[RUN_END] :M_ProjectDAO::exportProject()!!!";
        const int positions = loggedTimes(position);
        const int ends = loggedTimes(end);
        const ResultMsg rm = exportTo(c.file, {alpha, beta});
        EXPECT_EQ(rm.rCode, RUN_FAIL);
        EXPECT_EQ(rm.rMsg, c.rMsg);
        EXPECT_EQ(loggedTimes(position), positions + 1) << position;
        EXPECT_EQ(loggedTimes(end), ends + 1);
        expectRestored(before);
        std::error_code ec;
        EXPECT_EQ(fs::exists(c.file, ec), c.fileMade);
        if (!c.undo.empty()) {
            sql(c.undo);
        }
    }
}

TEST_F(ProjectExchangeTest, AMissingFileIsNeitherListedNorImported)
{
    const std::string missing = vtrtest::winPath(dir.file("missing.vtr"));
    ProjectList list("kept");
    const Current before = current();
    ResultMsg rm = M_ProjectDAO::getImportProjectList(list.items, missing);
    EXPECT_EQ(rm.rCode, RUN_FAIL);
    EXPECT_EQ(rm.rMsg, "ERROR: 导入文件不存在!");
    EXPECT_EQ(list.names(), std::vector<std::string>{"kept"});
    rm = M_ProjectDAO::importProject(missing, {1});
    EXPECT_EQ(rm.rCode, RUN_FAIL);
    EXPECT_EQ(rm.rMsg, "ERROR: 导入文件不存在!");
    expectRestored(before);
}

TEST_F(ProjectExchangeTest, AFileThatIsNoProjectFileIsRefused)
{
    buildRichSource();
    ASSERT_FALSE(HasFatalFailure());
    const std::string plain = dir.file("plain.db");
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open_v2(plain.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                  nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, "CREATE TABLE T_Other (id INTEGER PRIMARY KEY, x TEXT)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
    }
    const std::string text = dir.file("text.vtr");
    vtrtest::writeText(text, "no database at all");

    const std::string sourceBefore = dump(db);
    for (const std::string& file : {plain, text}) {
        SCOPED_TRACE(file);
        ProjectList list("kept");
        const Current before = current();
        ResultMsg rm = M_ProjectDAO::getImportProjectList(list.items, vtrtest::winPath(file));
        EXPECT_EQ(rm.rCode, RUN_FAIL);
        EXPECT_EQ(rm.rMsg, "ERROR:M_ProjectDAO::getImportProjectList():导入文件连接失败1！");
        EXPECT_EQ(list.names(), std::vector<std::string>{"kept"});
        expectRestored(before);

        rm = importFrom(file, {1});
        EXPECT_NE(rm.rCode, RUN_SUCCESS);
        EXPECT_TRUE(startsWith(rm.rMsg, std::string(kImportFailed) + "导入文件连接失败1！"))
            << rm.rMsg;
        expectRestored(before);
    }
    EXPECT_EQ(dump(db), sourceBefore);

    // A project file whose projects cannot be read.
    const std::string file = exportRich();
    ASSERT_EQ(vtrtest::execSql(file, "ALTER TABLE T_M_Project RENAME COLUMN Name TO Name_gone"),
              "");
    ProjectList list("kept");
    const Current before = current();
    const ResultMsg rm = M_ProjectDAO::getImportProjectList(list.items, vtrtest::winPath(file));
    EXPECT_NE(rm.rCode, RUN_SUCCESS) << "a failed listing is no empty success";
    EXPECT_EQ(list.names(), std::vector<std::string>{"kept"});
    expectRestored(before);
}

TEST_F(ProjectExchangeTest, TheListNamesTheFilesProjectsNewestFirst)
{
    buildRichSource();
    ASSERT_FALSE(HasFatalFailure());
    const std::string file = exportRich();
    ProjectList list("kept");
    const Current before = current();
    const ResultMsg rm = M_ProjectDAO::getImportProjectList(list.items, vtrtest::winPath(file));
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    expectRestored(before);
    EXPECT_EQ(list.names(), (std::vector<std::string>{"kept", "Beta", "Alpha"}));
    ASSERT_EQ(list.items.size(), 3u);
    const M_ProjectDAO* listedAlpha = list.items.back();
    EXPECT_EQ(listedAlpha->_ID, projectID(file, "Alpha"))
        << "keys of the file, as importProject takes them";
    EXPECT_EQ(listedAlpha->_uID,
              vtrtest::querySql(file, "SELECT UID FROM T_M_Project WHERE Name = 'Alpha'"));
    EXPECT_EQ(listedAlpha->_type, 5);
}

// -------------------------------------------------------------- dictionaries --

TEST_F(ProjectExchangeTest, DictionariesMergeByInnerNameAndRenumberOnlyClashes)
{
    // The source: three dictionaries, and projects and models of the types
    // whose entries meet the target's.
    dictionary("ProjectType", {{5, "Research", "研究"},
                               {6, "Trade", "贸易"},
                               {7, "Mining", "采矿"},
                               {1, "Default", "默认", "TRUE"}});
    dictionary("ModelType", {{1, "Business", "业务"},
                             {2, "Dictionary", "数据字典"},
                             {3, "Report", "报表"},
                             {4, "Flow", "流程"}});
    dictionary("Unit", {{1, "Meter", "米"}});
    auto gamma = storedProject("Gamma", 5);
    std::list<int> exported = {gamma->_ID};
    modelIn(*gamma, "M_TLX");
    modelIn(*gamma, "Rep", 3);
    modelIn(*gamma, "Flw", 4);
    modelIn(*gamma, "Biz", 1);
    for (const auto& p :
         {std::make_pair("Delta", 6), std::make_pair("Omega", 1), std::make_pair("Mine", 7)}) {
        exported.push_back(storedProject(p.first, p.second)->_ID);
    }
    modelIn(project, "M_ProjectManage");
    const std::string file = dir.file("dictionaries.vtr");
    ResultMsg rm = exportTo(file, exported);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;

    // The target: the project types with a clashing code 5 and an internal
    // name "Mining" under another code, a dictionary "Extra" in the place
    // (key 2) that the file's model types have, holding the highest code 12
    // and a code 3 of its own; the model types under key 3.
    const std::string target = freshConfig("target.db");
    useConfig(target);
    ASSERT_EQ(
        dictionary(
            "ProjectType",
            {{5, "Farm", "农业"}, {6, "Trade", "贸易"}, {8, "Mining", "矿业"}, {1, "None", "无"}}),
        1);
    ASSERT_EQ(dictionary("Extra", {{3, "Other", "其他"}, {12, "Max", "最大"}}), 2);
    ASSERT_EQ(dictionary("ModelType", {{1, "Business", "业务"},
                                       {2, "Dictionary", "数据字典"},
                                       {3, "Report", "报表"},
                                       {4, "Chart", "图表"}}),
              3);
    std::list<int> fileProjects;
    for (const char* name : {"Gamma", "Delta", "Omega", "Mine"}) {
        fileProjects.push_back(projectID(file, name));
    }
    rm = importFrom(file, fileProjects);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;

    EXPECT_EQ(dictionaryText(target), (std::vector<std::string>{
                                          "Extra 3 Other 其他",
                                          "Extra 12 Max 最大",
                                          "ModelType 1 Business 业务",
                                          "ModelType 2 Dictionary 数据字典",
                                          "ModelType 3 Report 报表",
                                          "ModelType 4 Chart 图表",
                                          "ModelType 14 Flow 流程",
                                          "ProjectType 1 None 无",
                                          "ProjectType 5 Farm 农业",
                                          "ProjectType 6 Trade 贸易",
                                          "ProjectType 7 Mining_new 采矿",
                                          "ProjectType 8 Mining 矿业",
                                          "ProjectType 13 Research 研究",
                                          "Unit 1 Meter 米",
                                      }));

    struct Case {
        const char* what;
        const char* table;
        const char* name;
        int type;
    };
    const Case cases[] = {
        {"code clash: highest code of the target plus one", "T_M_Project", "Gamma", 13},
        {"entry equal to the target's: merged, code kept", "T_M_Project", "Delta", 6},
        {"default entry: never added, never mapped", "T_M_Project", "Omega", 1},
        {"internal name clash only: code kept", "T_M_Project", "Mine", 7},
        {"model type clash, numbered after the project types' new code", "T_M_EntityModel", "Flw",
         14},
        {"model type equal in the dictionary of the same inner name", "T_M_EntityModel", "Rep", 3},
        {"model type equal", "T_M_EntityModel", "Biz", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(number(target, std::string("SELECT Type FROM ") + c.table + " WHERE Name = '" +
                                     c.name + "'"),
                  c.type);
    }
}

// ---------------------------------------------------------- interface lists --

TEST_F(ProjectExchangeTest, ColumnIDsInInterfaceListsAreRewrittenOnce)
{
    // T_A's columns come first in the source, the column of "M_TLX" after
    // them, yet "M_TLX" is written first: the new key of a1 is the old key
    // of a2, so a second rewrite of what the first wrote would show.
    auto solo = storedProject("Solo", 0);
    auto core = modelIn(*solo, "Core");
    auto folder = newFolder(*core, "F");
    auto ta = newTable(*folder, "T_A");
    auto a1 = newColumn(*ta, *core, "a1");
    auto a2 = newColumn(*ta, *core, "a2");
    auto tlx = modelIn(*solo, "M_TLX");
    auto cfg = newFolder(*tlx, "Cfg");
    auto tcfg = newTable(*cfg, "T_Cfg");
    newColumn(*tcfg, *tlx, "k");
    modelIn(project, "M_ProjectManage");
    findBy(*ta, "FindByA", str(a1->_ID) + ",=,and#" + str(a2->_ID) + ",>",
           str(a1->_ID) + "," + str(a2->_ID));
    delBy(*ta, "DelByA", str(a2->_ID) + ",=#" + str(a1->_ID) + ",=");
    const std::string expected =
        "      findby FindByA (T_A.a1,=,and#T_A.a2,>) sort (T_A.a1,T_A.a2)\n"
        "      delby DelByA (T_A.a2,=#T_A.a1,=)\n";
    ASSERT_TRUE(contains(tree(db, solo->_ID), expected)) << tree(db, solo->_ID);

    const std::string file = dir.file("lists.vtr");
    ResultMsg rm = exportTo(file, {solo->_ID});
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    ASSERT_EQ(columnID(file, "T_A", "a1"), a2->_ID) << "the keys interleave";
    EXPECT_TRUE(contains(tree(file, projectID(file, "Solo")), expected))
        << tree(file, projectID(file, "Solo"));

    // The same in the import: the target's column keys start so that the
    // new key of a1 is a2's key in the file.
    const int fileA2 = columnID(file, "T_A", "a2");
    const std::string target = freshConfig("target.db", 0);
    ASSERT_GE(fileA2, 3);
    ASSERT_EQ(vtrtest::execSql(
                  target, "INSERT INTO sqlite_sequence (name, seq) VALUES ('T_M_NormalColumn', " +
                              str(fileA2 - 2) + ")"),
              "");
    useConfig(target);
    rm = importFrom(file, {projectID(file, "Solo")});
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    ASSERT_EQ(columnID(target, "T_A", "a1"), fileA2) << "the keys interleave";
    EXPECT_TRUE(contains(tree(target, projectID(target, "Solo")), expected))
        << tree(target, projectID(target, "Solo"));
}

// -------------------------------------------------------------------- M_TLX --

TEST_F(ProjectExchangeTest, AnM_TLXVersionTheTargetHasIsNotImported)
{
    buildRichSource();
    ASSERT_FALSE(HasFatalFailure());
    const std::string file = exportRich();
    struct Case {
        const char* what;
        std::vector<int> targetVersions;  ///< "M_TLX" rows the target holds before
        bool imported;
    };
    const Case cases[] = {
        {"no M_TLX in the target", {}, true},
        {"the same version there", {1}, false},
        {"only another version there", {2}, true},
        {"that version among others", {2, 1}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string target = freshConfig("tlx" + str(++n) + ".db");
        for (int version : c.targetVersions) {
            ASSERT_EQ(vtrtest::execSql(
                          target, "INSERT INTO T_M_EntityModel (Name, Version) VALUES ('M_TLX', " +
                                      str(version) + ")"),
                      "");
        }
        useConfig(target);
        const ResultMsg rm = importFrom(file, {projectID(file, "Alpha")});
        ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        const int newAlpha = projectID(target, "Alpha");
        EXPECT_EQ(tree(target, newAlpha),
                  c.imported ? kAlphaTree : "project type 5\n" + kSalesModel);
        EXPECT_EQ(number(target, "SELECT COUNT(*) FROM T_M_EntityModel WHERE Name = 'M_TLX'"),
                  static_cast<int>(c.targetVersions.size()) + (c.imported ? 1 : 0));
        EXPECT_EQ(number(target, "SELECT COUNT(*) FROM T_M_Folder WHERE Name = 'Settings'"),
                  c.imported ? 1 : 0);
        EXPECT_EQ(number(target, "SELECT COUNT(*) FROM T_M_EntityTable WHERE Name = 'T_Setting'"),
                  c.imported ? 1 : 0);
    }
}
