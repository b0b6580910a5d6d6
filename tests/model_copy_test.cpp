// Copies of an entity model version against a real configuration database:
// the deep copy into a new model of the same project (folder tree, tables
// filed once however often they are filed, the columns valid in the version,
// interfaces with their column keys rewritten, references between the
// tables, scene information, the base data of a data-dictionary model), and
// the upgrade that locks a version and opens the next one over the same
// table rows. Both trees are read back from the file and written as text with
// names in place of keys, so that a copy compares with its source line by
// line. Failures are injected through the file (raising triggers); an abort
// must leave every table of the file as it was.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DAO.h"
#include "DataManager.h"
#include "M_DelByInterfaceDAO.h"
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

namespace {

using vtrtest::str;
using vtrtest::startsWith;
using vtrtest::contains;

using Texts = std::vector<std::string>;
using Record = std::vector<std::string>;

const char* const kOpenVersion = "最大版本号对应数据模型，未定版。不能继续添加新的数据模型。";
const char* const kFolderLinkFailed = "错误：保存数据模块与数据类的关联信息失败。";
const char* const kNameTaken = "新数据模型不能与已有数据模型重名！";

std::string join(const Texts& pieces, const std::string& separator)
{
    std::string out;
    for (const std::string& piece : pieces) {
        out += (out.empty() ? "" : separator) + piece;
    }
    return out;
}

std::string lines(const Texts& pieces)
{
    std::string out;
    for (const std::string& piece : pieces) {
        out += piece + "\n";
    }
    return out;
}

/// Every record of a query on the file, each field as text ("NULL" for a
/// null); a query that cannot run gives one record with SQLite's message.
std::vector<Record> fetch(const std::string& dbPath, const std::string& sql)
{
    std::vector<Record> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {{"cannot open " + dbPath}};
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        out.push_back({std::string("cannot run ") + sql + ": " + sqlite3_errmsg(db)});
    } else {
        while (sqlite3_step(st) == SQLITE_ROW) {
            Record record;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const unsigned char* text = sqlite3_column_text(st, i);
                record.push_back(text ? reinterpret_cast<const char*>(text) : "NULL");
            }
            out.push_back(record);
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

/// Every row of every table of the file (meta tables and the physical
/// tables of base data alike), table by table in name order, rows in key
/// order, fields joined by "|" with the key first.
using Dump = std::map<std::string, Texts>;

std::string dumpText(const Dump& dump)
{
    std::string out;
    for (const auto& table : dump) {
        out += "== " + table.first + "\n" + lines(table.second);
    }
    return out;
}

const char* const kTypeNames[] = {"?", "int", "string", "double", "char blob", "double blob"};

std::string typeName(const std::string& code)
{
    const int type = std::stoi(code);
    return type >= 1 && type <= 5 ? kTypeNames[type] : "type " + code;
}

class ModelCopy : public vtrtest::ModelTreeTest {
protected:
    /// A model of the project as built by the fixture: its objects by name.
    struct Model {
        std::unique_ptr<M_EntityModelDAO> model;
        std::map<std::string, std::unique_ptr<M_FolderDAO>> folders;
        std::map<std::string, std::unique_ptr<M_EntityTableDAO>> tables;
        std::map<std::string, std::unique_ptr<M_NormalColumnDAO>> columns;

        int id() const { return model->_ID; }
        M_FolderDAO& folder(const std::string& name) { return *folders.at(name); }
        M_EntityTableDAO& table(const std::string& name) { return *tables.at(name); }
        int column(const std::string& name) const { return columns.at(name)->_ID; }
    };

    void SetUp() override
    {
        ModelTreeTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // A table of another model of the project, for references and scene
        // information that point out of a copied model.
        other = newModel("Other");
        outer = newFolder(*other, "Outer");
        ext = newTable(*outer, "Ext");
    }

    // ------------------------------------------------------- building --

    /// A new model of the project that carries `version` (kept by its save).
    std::unique_ptr<M_EntityModelDAO> modelOfVersion(const std::string& name, int version,
                                                     int type = 1,
                                                     const std::string& display = "")
    {
        auto model = std::make_unique<M_EntityModelDAO>();
        model->_name = name;
        model->_displayName = display;
        model->_version = version;
        model->_type = type;
        model->_description = "about " + name;
        const ResultMsg rm = project.addEntityModel(model.get(), 0);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        EXPECT_EQ(model->_version, version);
        return model;
    }

    /// Files the stored `table` in one more folder.
    void fileAgain(M_FolderDAO& folder, M_EntityTableDAO& table)
    {
        const ResultMsg rm = folder.addM_EntityTableDAO(&table);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    }

    /// A column that refers to `target`.
    void refer(M_NormalColumnDAO& column, const M_EntityTableDAO& target)
    {
        column._fkTableID = target._ID;
        const ResultMsg rm = column.save(0);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    }

    /// Gives column `column` the key `id` (free in the file).
    void rekey(M_NormalColumnDAO& column, int id)
    {
        sql("UPDATE T_M_NormalColumn SET id = " + str(id) + " WHERE id = " + str(column._ID));
        column._ID = id;
    }

    void findBy(M_EntityTableDAO& table, const std::string& name, const std::string& paraList,
                const std::string& sortList)
    {
        M_FindByInterfaceDAO face;
        face._name = name;
        face._paraList = paraList;
        face._sortAttributeList = sortList;
        face._type = 2;
        face._sortType = 1;
        const ResultMsg rm = table.addFindByInterfaceDAO(&face, 0);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    }

    void delBy(M_EntityTableDAO& table, const std::string& name, const std::string& paraList)
    {
        M_DelByInterfaceDAO face;
        face._name = name;
        face._paraList = paraList;
        face._type = 1;
        const ResultMsg rm = table.addDelByInterfaceDAO(&face, 0);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    }

    /// Scene information of model row `modelID` that places object `object`
    /// of kind `kind` under `parent` of kind `parentKind`; position and size
    /// are `at` and the three numbers after it.
    void scene(int modelID, int kind, int object, int parentKind, int parent, int at)
    {
        M_SceneInfoDAO info;
        info._entityModelID = modelID;
        info._sceneType = kind;
        info._dataObjectId = object;
        info._parentType = parentKind;
        info._parentID = parent;
        info._x = at;
        info._y = at + 1;
        info._width = at + 2;
        info._height = at + 3;
        const ResultMsg rm = info.save(0);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    }

    /// The rich model of the copy and upgrade tests, stored as `version`:
    ///
    ///   Sales ("销售", owns a DAO class): Customer
    ///     Orders
    ///       Archive: Customer, OrderHist     (Customer is filed here first)
    ///     Invoices: Invoice
    ///   Stock: Item, TR_Customer_Item
    ///     Idle
    ///   TempFolder: Scratch
    ///
    /// OrderHist.OCustomer refers to Customer, Invoice.IOrder to OrderHist,
    /// OrderHist.OExt to the table Ext of another model; Invoice.CRCustomerID
    /// and TR_Customer_Item are Customer's relation column and table.
    /// Customer's column Legacy belonged to version 1 only, Dropped was
    /// removed in this version. Customer's keys are chosen so that one is
    /// the other's prefix and its lists name them out of order. In a
    /// data-dictionary model Customer and Item hold base data.
    Model richModel(const std::string& name, int version, int type,
                    const std::string& display)
    {
        Model m;
        m.model = modelOfVersion(name, version, type, display);
        M_FolderDAO* temp = nullptr;
        m.model->getTempFolder(temp);
        EXPECT_NE(temp, nullptr);
        m.folders["TempFolder"].reset(temp);

        auto sales = std::make_unique<M_FolderDAO>();
        sales->_name = "Sales";
        sales->_displayName = "销售";
        sales->_isGenerateDAO = 1;
        EXPECT_EQ(m.model->addM_FolderDAO(sales.get(), 0).rCode, RUN_SUCCESS);
        m.folders["Sales"] = std::move(sales);
        m.folders["Orders"] = subFolder(m.folder("Sales"), "Orders");
        m.folders["Archive"] = subFolder(m.folder("Orders"), "Archive");
        m.folders["Invoices"] = subFolder(m.folder("Sales"), "Invoices");
        m.folders["Stock"] = newFolder(*m.model, "Stock");
        m.folders["Idle"] = subFolder(m.folder("Stock"), "Idle");

        M_EntityModelDAO& model = *m.model;
        const auto table = [&](const std::string& folder, const std::string& tableName) {
            m.tables[tableName] = newTable(m.folder(folder), tableName);
        };
        const auto column = [&](const std::string& tableName, const std::string& columnName,
                                int dataType) {
            m.columns[columnName] = newColumn(m.table(tableName), model, columnName, dataType);
        };

        table("TempFolder", "Scratch");
        column("Scratch", "SNote", COLUMN_DATA_STRING);

        table("Archive", "Customer");
        m.table("Customer")._displayName = "客户";
        EXPECT_EQ(m.table("Customer").save(0).rCode, RUN_SUCCESS);
        fileAgain(m.folder("Sales"), m.table("Customer"));
        column("Customer", "CCode", COLUMN_DATA_INT);
        column("Customer", "CName", COLUMN_DATA_STRING);
        const int base = std::stoi(vtrtest::querySql(db, "SELECT max(id) FROM T_M_NormalColumn")) + 100;
        rekey(*m.columns["CCode"], base);           // e.g. 101
        rekey(*m.columns["CName"], base * 10 + 1);  // e.g. 1011
        column("Customer", "Legacy", COLUMN_DATA_INT);
        sql("UPDATE T_M_NormalColumn SET AddVersion = 1, DelVersion = 2 WHERE id = " +
            str(m.column("Legacy")));
        column("Customer", "Dropped", COLUMN_DATA_INT);
        EXPECT_EQ(m.columns["Dropped"]->delFromEntityModel(&model).rCode, RUN_SUCCESS);

        table("Archive", "OrderHist");
        column("OrderHist", "OCustomer", COLUMN_DATA_INT);
        column("OrderHist", "OAmount", COLUMN_DATA_DOUBLE);
        column("OrderHist", "OExt", COLUMN_DATA_INT);
        refer(*m.columns["OCustomer"], m.table("Customer"));
        refer(*m.columns["OExt"], *ext);

        table("Invoices", "Invoice");
        column("Invoice", "INo", COLUMN_DATA_STRING);
        column("Invoice", "IOrder", COLUMN_DATA_INT);
        column("Invoice", "CRCustomerID", COLUMN_DATA_INT);
        refer(*m.columns["IOrder"], m.table("OrderHist"));

        table("Stock", "Item");
        column("Item", "IName", COLUMN_DATA_STRING);
        table("Stock", "TR_Customer_Item");
        column("TR_Customer_Item", "RNote", COLUMN_DATA_STRING);

        const auto key = [&](const std::string& columnName) { return str(m.column(columnName)); };
        findBy(m.table("Customer"), "FindByCodeAndName",
               key("CCode") + ",=,and#" + key("CName") + ",like", key("CName") + "," + key("CCode"));
        delBy(m.table("Customer"), "DelByCode", key("CCode") + ",=");
        findBy(m.table("OrderHist"), "FindByCustomer",
               key("OCustomer") + ",=,or#" + key("OAmount") + ",>",
               key("OAmount") + "," + key("OCustomer"));
        delBy(m.table("OrderHist"), "DelByCustomerAndAmount",
              key("OAmount") + ",<#" + key("OCustomer") + ",=");
        delBy(m.table("Item"), "DelByName", key("IName") + ",=");

        const int f = SCENE_KIND_FOLDER;
        const int t = SCENE_KIND_TABLE;
        scene(m.id(), f, m.folder("Archive")._ID, f, m.folder("Orders")._ID, 10);
        scene(m.id(), t, m.table("OrderHist")._ID, f, m.folder("Archive")._ID, 20);
        scene(m.id(), f, m.folder("Invoices")._ID, t, m.table("Customer")._ID, 30);
        scene(m.id(), t, m.table("Invoice")._ID, t, m.table("Customer")._ID, 40);
        scene(m.id(), t, ext->_ID, f, m.folder("Sales")._ID, 50);
        scene(m.id(), f, outer->_ID, f, m.folder("Stock")._ID, 70);
        scene(m.id(), 3, 77, 0, 5, 60);

        if (type == ENTITY_MODEL_TYPE_DICTIONARY) {
            ResultMsg rm = m.table("Customer").importData(
                {m.columns["CCode"].get(), m.columns["CName"].get()}, {"1@#@Ann", "2@#@Bob"});
            EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
            rm = m.table("Item").importData({m.columns["IName"].get()}, {"bolt", "nut"});
            EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        }
        return m;
    }

    /// The rich model's folder tree written by hand (folders(model, false)).
    static std::string richFolders()
    {
        return lines({
            "Sales \"销售\" generates DAO: Customer",
            "Sales/Invoices: Invoice",
            "Sales/Orders:",
            "Sales/Orders/Archive: Customer, OrderHist",
            "Stock: Item, TR_Customer_Item",
            "Stock/Idle:",
            "TempFolder \"临时数据模块\" temporary: Scratch",
        });
    }

    /// The rich model's tables written by hand (tables(model, ...)).
    static std::string richTables()
    {
        return lines({
            "Customer \"客户\"",
            "  column CCode int",
            "  column CName string",
            "  findBy FindByCodeAndName where CCode,=,and#CName,like order CName,CCode",
            "  delBy DelByCode where CCode,=",
            "Invoice",
            "  column CRCustomerID int",
            "  column INo string",
            "  column IOrder int refers to OrderHist",
            "Item",
            "  column IName string",
            "  delBy DelByName where IName,=",
            "OrderHist",
            "  column OAmount double",
            "  column OCustomer int refers to Customer",
            "  column OExt int refers to Ext outside the model",
            "  findBy FindByCustomer where OCustomer,=,or#OAmount,> order OAmount,OCustomer",
            "  delBy DelByCustomerAndAmount where OAmount,<#OCustomer,=",
            "Scratch",
            "  column SNote string",
            "TR_Customer_Item",
            "  column RNote string",
        });
    }

    /// `texts` with the start `from` of a text replaced by `to`, sorted.
    static Texts replaced(Texts texts, const std::vector<std::pair<std::string, std::string>>& changes)
    {
        for (std::string& text : texts) {
            for (const auto& change : changes) {
                if (startsWith(text, change.first)) {
                    text = change.second + text.substr(change.first.size());
                }
            }
        }
        std::sort(texts.begin(), texts.end());
        return texts;
    }

    /// The rich model's scene written by hand (scenes(model)), sorted.
    static Texts richScene()
    {
        return {
            "folder Outer of another model in folder Stock at 70,71 size 72x73",
            "folder Sales/Invoices in table Customer at 30,31 size 32x33",
            "folder Sales/Orders/Archive in folder Sales/Orders at 10,11 size 12x13",
            "kind 3 #77 in kind 0 #5 at 60,61 size 62x63",
            "table Ext outside the model in folder Sales at 50,51 size 52x53",
            "table Invoice in table Customer at 40,41 size 42x43",
            "table OrderHist in folder Sales/Orders/Archive at 20,21 size 22x23",
        };
    }

    // -------------------------------------------------------- reading --

    std::vector<Record> fetch(const std::string& sql) const { return ::fetch(db, sql); }

    std::string value(const std::string& table, const std::string& column, int id) const
    {
        return vtrtest::querySql(db, "SELECT \"" + column + "\" FROM \"" + table +
                                         "\" WHERE id = " + str(id));
    }

    int versionOf(int modelID) const
    {
        return std::stoi(value("T_M_EntityModel", "Version", modelID));
    }

    bool inModel(int modelID, int tableID)
    {
        return count("T_M_R_ModelTable", "T_M_EntityModelID = " + str(modelID) +
                                             " AND T_M_EntityTableID = " + str(tableID)) > 0;
    }

    /// The key of the table named `name` in model row `modelID`, -1 when
    /// there is none.
    int tableIn(int modelID, const std::string& name)
    {
        const std::string id = vtrtest::querySql(
            db, "SELECT t.id FROM T_M_R_ModelTable r JOIN T_M_EntityTable t ON t.id = "
                "r.T_M_EntityTableID WHERE r.T_M_EntityModelID = " + str(modelID) +
                    " AND t.Name = '" + name + "' ORDER BY t.id");
        return id.empty() ? -1 : std::stoi(id);
    }

    /// The names of folder `folderID` and its parents, "/" between them.
    std::string folderPath(int folderID)
    {
        std::string path;
        for (int depth = 0; folderID > 0 && depth < 20; ++depth) {
            const std::vector<Record> found =
                fetch("SELECT Name, T_M_FolderID FROM T_M_Folder WHERE id = " + str(folderID));
            if (found.size() != 1 || found[0].size() != 2) {
                return "lost folder";
            }
            path = found[0][0] + (path.empty() ? "" : "/" + path);
            folderID = std::stoi(found[0][1]);
        }
        return path;
    }

    /// The folder tree of model row `modelID`, one line per folder in path
    /// order: its path, its display name, marks for a temporary folder, a
    /// folder that owns a DAO class, an add version other than the model's
    /// and a folder of another model row, then the names of the tables filed
    /// in it (with their keys when `withKeys`), a table that the model does
    /// not hold marked.
    std::string folders(int modelID, bool withKeys)
    {
        const int version = versionOf(modelID);
        std::string out;
        std::function<void(const std::string&, const std::string&)> walk =
            [&](const std::string& where, const std::string& prefix) {
                for (const Record& f : fetch("SELECT id, Name, DisplayName, FolderType, "
                                             "IsGenerateDAO, AddVersion, T_M_EntityModelID "
                                             "FROM T_M_Folder WHERE " + where + " ORDER BY Name, id")) {
                    const std::string path = prefix + f[1];
                    std::string line = path;
                    line += f[2].empty() ? "" : " \"" + f[2] + "\"";
                    line += f[3] == str(FOLDER_TYPE_TEMP) ? " temporary" : "";
                    line += f[4] == "1" ? " generates DAO" : "";
                    line += f[5] == str(version) ? "" : " added " + f[5];
                    line += f[6] == str(modelID) ? "" : " in another model";
                    line += ":";
                    Texts names;
                    for (const Record& t : fetch(
                             "SELECT t.id, t.Name FROM T_M_R_FolderTable r JOIN T_M_EntityTable t "
                             "ON t.id = r.T_M_EntityTableID WHERE r.T_M_FolderID = " + f[0] +
                             " ORDER BY t.Name, t.id")) {
                        names.push_back(t[1] + (withKeys ? "#" + t[0] : "") +
                                        (inModel(modelID, std::stoi(t[0])) ? "" : " (not in the model)"));
                    }
                    out += line + (names.empty() ? "" : " " + join(names, ", ")) + "\n";
                    walk("T_M_FolderID = " + f[0], path + "/");
                }
            };
        walk("T_M_EntityModelID = " + str(modelID) + " AND T_M_FolderID <= 0", "");
        return out;
    }

    /// A parameter or sort list with every column key replaced by the name
    /// of that column of the table (`names`); a key of no column of the table
    /// shows as "?" and the key.
    static std::string named(const std::string& list, char separator, bool firstFieldOnly,
                             const std::map<std::string, std::string>& names)
    {
        std::string out;
        size_t begin = 0;
        while (true) {
            const size_t end = list.find(separator, begin);
            const std::string piece = list.substr(begin, end - begin);
            const size_t comma = firstFieldOnly ? piece.find(',') : std::string::npos;
            const std::string key = piece.substr(0, comma);
            const auto it = names.find(key);
            out += (it == names.end() ? "?" + key : it->second) +
                   (comma == std::string::npos ? "" : piece.substr(comma));
            if (end == std::string::npos) {
                return out;
            }
            out += separator;
            begin = end + 1;
        }
    }

    /// The tables that model row `modelID` holds, in name order: each with
    /// its display name and a mark for an add version other than the
    /// model's, then its columns (only those valid in the model's version
    /// when `onlyInVersion`, else every column row, those outside the
    /// version marked), with their type and the table they refer to, then
    /// its find-by and delete-by interfaces with column names in their lists.
    std::string tables(int modelID, bool onlyInVersion)
    {
        const int version = versionOf(modelID);
        std::string out;
        for (const Record& t : fetch("SELECT t.id, t.Name, t.DisplayName, t.AddVersion FROM "
                                     "T_M_R_ModelTable r JOIN T_M_EntityTable t ON t.id = "
                                     "r.T_M_EntityTableID WHERE r.T_M_EntityModelID = " +
                                     str(modelID) + " ORDER BY t.Name, t.id")) {
            out += t[1] + (t[2].empty() ? "" : " \"" + t[2] + "\"") +
                   (t[3] == str(version) ? "" : " added " + t[3]) + "\n";
            std::map<std::string, std::string> names;
            for (const Record& c : fetch("SELECT id, Name, DataType, FkTableID, AddVersion, "
                                         "DelVersion FROM T_M_NormalColumn WHERE "
                                         "T_M_EntityTableID = " + t[0] + " ORDER BY Name, id")) {
                names[c[0]] = c[1];
                const bool valid = isInVersionWindow(std::stoi(c[4]), std::stoi(c[5]), version);
                if (onlyInVersion && !valid) {
                    continue;
                }
                std::string line = "  column " + c[1] + " " + typeName(c[2]);
                const int fk = std::stoi(c[3]);
                if (fk > 0) {
                    const std::string target = value("T_M_EntityTable", "Name", fk);
                    line += target.empty() ? " refers to a missing table"
                                           : " refers to " + target +
                                                 (inModel(modelID, fk) ? "" : " outside the model");
                }
                line += c[4] == str(version) ? "" : " added " + c[4];
                line += valid ? "" : " (not in this version)";
                out += line + "\n";
            }
            for (const Record& f : fetch("SELECT MName_2, MParaList_2, MSortAttributeList_2 FROM "
                                         "T_M_FindByInterface_2 WHERE Mt_M_EntityTableID_2 = " +
                                         t[0] + " ORDER BY MName_2, id")) {
                out += "  findBy " + f[0] + " where " + named(f[1], '#', true, names) + " order " +
                       named(f[2], ',', false, names) + "\n";
            }
            for (const Record& d : fetch("SELECT MName_2, MParaList_2 FROM T_M_DelByInterface_2 "
                                         "WHERE Mt_M_EntityTableID_2 = " + t[0] +
                                         " ORDER BY MName_2, id")) {
                out += "  delBy " + d[0] + " where " + named(d[1], '#', true, names) + "\n";
            }
        }
        return out;
    }

    /// A placed object or parent of the scene of model row `modelID`.
    std::string placed(int modelID, const std::string& kind, const std::string& id)
    {
        const int key = std::stoi(id);
        if (kind == str(SCENE_KIND_FOLDER)) {
            const std::string owner = value("T_M_Folder", "T_M_EntityModelID", key);
            if (owner.empty()) {
                return "no folder";
            }
            return "folder " + folderPath(key) + (owner == str(modelID) ? "" : " of another model");
        }
        if (kind == str(SCENE_KIND_TABLE)) {
            const std::string name = value("T_M_EntityTable", "Name", key);
            if (name.empty()) {
                return "no table";
            }
            return "table " + name + (inModel(modelID, key) ? "" : " outside the model");
        }
        return "kind " + kind + " #" + id;
    }

    /// The scene information of model row `modelID`, one line per record
    /// (placed object, parent, position and size), sorted.
    Texts scenes(int modelID)
    {
        Texts out;
        for (const Record& s : fetch("SELECT MSceneType_2, MDataObjectId_2, MParentType_2, "
                                     "MParentID_2, MX_2, MY_2, MWidth_3, MHeight_3 FROM "
                                     "T_M_SceneInfo_2 WHERE MEntityModelID_2 = " + str(modelID))) {
            out.push_back(placed(modelID, s[0], s[1]) + " in " + placed(modelID, s[2], s[3]) +
                          " at " + s[4] + "," + s[5] + " size " + s[6] + "x" + s[7]);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    /// The base-data rows of table `tableID` under the columns `names`, row
    /// by row in key order, "name=value" joined by " ", rows by "; ".
    std::string baseData(int tableID, const Texts& names)
    {
        const std::string table = value("T_M_EntityTable", "InnerName", tableID);
        std::string select;
        for (const std::string& name : names) {
            const std::string inner = vtrtest::querySql(
                db, "SELECT InnerName FROM T_M_NormalColumn WHERE T_M_EntityTableID = " +
                        str(tableID) + " AND Name = '" + name + "' ORDER BY id DESC");
            select += (select.empty() ? "" : ", ") + ("\"" + inner + "\"");
        }
        Texts rows;
        for (const Record& r : fetch("SELECT " + select + " FROM \"" + table + "\" ORDER BY rowid")) {
            Texts fields;
            for (size_t i = 0; i < r.size() && i < names.size(); ++i) {
                fields.push_back(names[i] + "=" + r[i]);
            }
            rows.push_back(r.size() == names.size() ? join(fields, " ") : join(r, " "));
        }
        return join(rows, "; ");
    }

    bool physicalTableExists(int tableID)
    {
        const std::string inner = value("T_M_EntityTable", "InnerName", tableID);
        return !inner.empty() &&
               count("sqlite_master", "type = 'table' AND name = '" + inner + "'") == 1;
    }

    /// Every table of the file. The current project's update time is left
    /// out: every store stamps it.
    Dump dump()
    {
        Dump out;
        for (const Record& t : fetch("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                     "name <> 'sqlite_sequence' ORDER BY name")) {
            Texts& rows = out[t[0]];
            const std::string fields =
                t[0] == "T_M_Project" ? "id, Author, CreateTime, Focus, Name, OpenTime, Type, UID" : "*";
            for (const Record& r : fetch("SELECT rowid, " + fields + " FROM \"" + t[0] +
                                         "\" ORDER BY rowid")) {
                rows.push_back(join(r, "|"));
            }
        }
        return out;
    }

    /// The rows of `after` that existed in `before`: for each table of
    /// `before`, the rows of `after` up to the last key `before` had.
    static Dump rowsOfBefore(const Dump& after, const Dump& before)
    {
        Dump out;
        for (const auto& table : before) {
            Texts& rows = out[table.first];
            const long last = table.second.empty() ? 0 : std::stol(table.second.back());
            const auto found = after.find(table.first);
            if (found == after.end()) {
                continue;
            }
            for (const std::string& row : found->second) {
                if (std::stol(row) <= last) {
                    rows.push_back(row);
                }
            }
        }
        return out;
    }

    /// A trigger that aborts `event` ("BEFORE INSERT ON T") with the message
    /// "injected" when `when` holds.
    void raiseOn(const std::string& event, const std::string& when)
    {
        sql("CREATE TRIGGER injected " + event + " WHEN " + when +
            " BEGIN SELECT RAISE(ABORT, 'injected'); END;");
    }

    void dropTrigger() { sql("DROP TRIGGER IF EXISTS injected"); }

    /// Copies `source` into a new target named `name`; `copied` gets the
    /// stored target on success, null after a failure that deleted it.
    ResultMsg copy(M_EntityModelDAO& source, const std::string& name,
                   std::unique_ptr<M_EntityModelDAO>& copied)
    {
        M_EntityModelDAO* target = new M_EntityModelDAO();
        target->_name = name;
        target->_displayName = name + " 副本";
        const ResultMsg rm = source.copyTo(target);
        copied.reset(target);
        return rm;
    }

    std::unique_ptr<M_EntityModelDAO> other;
    std::unique_ptr<M_FolderDAO> outer;
    std::unique_ptr<M_EntityTableDAO> ext;
};

// ------------------------------------------------------------------ copy --

TEST_F(ModelCopy, ACopyHasTheSourceVersionsTreeInNewRows)
{
    Model src = richModel("Src", 3, 1, "源模型");
    // The fixture as the tests read it: what is valid in version 3.
    ASSERT_EQ(folders(src.id(), false), richFolders());
    ASSERT_EQ(tables(src.id(), true), richTables());
    ASSERT_EQ(scenes(src.id()), richScene());
    const Dump before = dump();

    M_EntityModelDAO* target = new M_EntityModelDAO();
    target->_name = "Dst";
    target->_displayName = "目标";
    target->_isReleased = 1;
    M_EntityModelDAO* const given = target;
    const ResultMsg rm = src.model->copyTo(target);
    std::unique_ptr<M_EntityModelDAO> copied(target);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(target, given) << "the caller's object is the stored copy";
    const int id = copied->_ID;
    ASSERT_GT(id, 0);

    // A new model of the same project, version 1 whatever the source's.
    EXPECT_EQ(copied->_version, 1);
    EXPECT_EQ(copied->_rProjectID, project._ID);
    EXPECT_EQ(fetch("SELECT Name, DisplayName, Version, RProjectID, Type, Description, "
                    "IsReleased, IsVersionLocked, UpdateTime FROM T_M_EntityModel WHERE id = " +
                    str(id)),
              (std::vector<Record>{{"Dst", "目标", "1", str(project._ID), "1", "about Src", "1", "0",
                                    src.model->_createTime}}));

    // The same tree, tables, columns, interfaces and scene, all of the copy:
    // the columns of version 3 only (every column row of the copy listed),
    // references to the copy's own tables, interface lists naming the
    // copy's columns, the placement of a table outside the model lost.
    EXPECT_EQ(folders(id, false), richFolders());
    EXPECT_EQ(tables(id, false), richTables());
    EXPECT_EQ(scenes(id), replaced(richScene(), {{"folder Outer of another model in",
                                                   "no folder in"},
                                                  {"table Ext outside the model in", "no table in"}}));

    EXPECT_EQ(count("T_M_Folder", "T_M_EntityModelID = " + str(id)), 7);
    EXPECT_EQ(count("T_M_Folder", "T_M_EntityModelID = " + str(id) + " AND FolderType = 2"), 1);
    // Nothing shared: no table row of the source is held by the copy; the
    // table filed twice became one row; the reference out of the model
    // stays on the same table.
    EXPECT_EQ(count("T_M_R_ModelTable", "T_M_EntityModelID = " + str(id) +
                                            " AND T_M_EntityTableID IN (SELECT T_M_EntityTableID "
                                            "FROM T_M_R_ModelTable WHERE T_M_EntityModelID = " +
                                            str(src.id()) + ")"),
              0);
    EXPECT_EQ(count("T_M_EntityTable", "Name = 'Customer'"), 2);
    EXPECT_EQ(vtrtest::querySql(db, "SELECT FkTableID FROM T_M_NormalColumn WHERE Name = 'OExt' "
                                    "AND T_M_EntityTableID = " + str(tableIn(id, "OrderHist"))),
              str(ext->_ID));

    // The source only read: every row the file held is as it was.
    const Dump after = dump();
    EXPECT_EQ(dumpText(rowsOfBefore(after, before)), dumpText(before));
    EXPECT_EQ(folders(src.id(), false), richFolders());
    EXPECT_EQ(tables(src.id(), true), richTables());
}

TEST_F(ModelCopy, ATargetIsRefusedBeforeAnythingIsStored)
{
    Model src = richModel("Src", 3, 1, "源模型");
    M_ProjectDAO elsewhere;
    elsewhere._name = "Q";
    ASSERT_EQ(elsewhere.save(0).rCode, RUN_SUCCESS);
    M_EntityModelDAO foreign;
    foreign._name = "Foreign";
    ASSERT_EQ(elsewhere.addEntityModel(&foreign, 0).rCode, RUN_SUCCESS);
    M_EntityModelDAO orphan(*src.model);  // a source whose project is gone
    orphan._rProjectID = 9999;

    struct Case {
        const char* what;
        M_EntityModelDAO* source;
        bool noTarget;
        int targetID;
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"no target", src.model.get(), true, -1, "", "目标数据模型指针不能为NULL，并需要将基础信息赋值."},
        {"a stored target", src.model.get(), false, other->_ID, "Fresh",
         "目标数据模型不能是保存过的，ID应小于等于0."},
        {"a target with key 1", src.model.get(), false, 1, "Fresh",
         "目标数据模型不能是保存过的，ID应小于等于0."},
        {"the source's own name", src.model.get(), false, -1, "Src", kNameTaken},
        {"the name of another model of the project", src.model.get(), false, 0, "Other", kNameTaken},
        {"a source without its project", &orphan, false, -1, "Fresh", "所属项目未找到."},
        // The checks in their order: stored before project before name.
        {"a stored target with the source's name", src.model.get(), false, other->_ID, "Src",
         "目标数据模型不能是保存过的，ID应小于等于0."},
        {"a source without its project, a name taken", &orphan, false, -1, "Src", "所属项目未找到."},
    };
    const Dump before = dump();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        M_EntityModelDAO target;
        target._ID = c.targetID;
        target._name = c.name;
        M_EntityModelDAO* pointer = c.noTarget ? nullptr : &target;
        const ResultMsg rm = c.source->copyTo(pointer);
        EXPECT_EQ(rm.rCode, RUN_FAIL);
        EXPECT_EQ(rm.rMsg, c.message);
        EXPECT_EQ(pointer, c.noTarget ? nullptr : &target) << "the target stays the caller's";
        EXPECT_EQ(target._ID, c.targetID);
        EXPECT_EQ(target._version, 0);
        EXPECT_EQ(dumpText(dump()), dumpText(before)) << "nothing stored";
    }

    // A name that only a model of another project has is free.
    std::unique_ptr<M_EntityModelDAO> copied;
    const ResultMsg rm = copy(*src.model, "Foreign", copied);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(copied->_rProjectID, project._ID);
    EXPECT_EQ(copied->_version, 1);
}

TEST_F(ModelCopy, ACopyOfACopyIsAnotherIndependentModel)
{
    Model src = richModel("Src", 3, 1, "源模型");
    std::unique_ptr<M_EntityModelDAO> first;
    ASSERT_EQ(copy(*src.model, "First", first).rCode, RUN_SUCCESS);
    std::unique_ptr<M_EntityModelDAO> second;
    const ResultMsg rm = copy(*first, "Second", second);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;

    EXPECT_EQ(folders(second->_ID, false), richFolders());
    EXPECT_EQ(tables(second->_ID, false), richTables());
    EXPECT_EQ(count("T_M_EntityTable", "Name = 'Customer'"), 3);

    // Deleting the first copy leaves the source and the second copy whole.
    ASSERT_EQ(first->delself(0).rCode, RUN_SUCCESS);
    EXPECT_EQ(tables(src.id(), true), richTables());
    EXPECT_EQ(tables(second->_ID, false), richTables());
    EXPECT_EQ(folders(second->_ID, false), richFolders());
}

// ------------------------------------------------- data-dictionary copy --

class DictionaryCopy : public ModelCopy {
protected:
    void SetUp() override
    {
        ModelCopy::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        codes.model = newModel("Codes", ENTITY_MODEL_TYPE_DICTIONARY);
        codes.folders["Main"] = newFolder(*codes.model, "Main");
        codes.folders["Sub"] = subFolder(codes.folder("Main"), "Sub");
        const auto table = [&](const std::string& folder, const std::string& name,
                               const Texts& columns, const std::list<std::string>& rows) {
            codes.tables[name] = newTable(codes.folder(folder), name);
            std::list<M_NormalColumnDAO*> list;
            for (const std::string& column : columns) {
                codes.columns[name + "." + column] =
                    newColumn(codes.table(name), *codes.model, column,
                              column == "Code" ? COLUMN_DATA_INT : COLUMN_DATA_STRING);
                list.push_back(codes.columns[name + "." + column].get());
            }
            if (!rows.empty()) {
                const ResultMsg rm = codes.table(name).importData(list, rows);
                ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
            }
        };
        table("Main", "Sex", {"Code", "Text"}, {"1@#@Male", "2@#@Female", "3@#@"});
        table("Sub", "Color", {"Code", "Name", "Hex"},
              {"1@#@Red@#@FF0000", "2@#@Green@#@00FF00"});
        table("Sub", "Unit", {"Code"}, {});  // columns, no rows
        table("Main", "Bare", {}, {});       // no columns at all
        fileAgain(codes.folder("Sub"), codes.table("Sex"));
    }

    int tableOfCodes(const std::string& name) { return codes.table(name)._ID; }

    Model codes;
};

TEST_F(DictionaryCopy, BaseDataRowsFollowTheCopiedColumns)
{
    struct Case {
        const char* table;
        Texts columns;
        const char* rows;
    };
    const Case cases[] = {
        {"Sex", {"Code", "Text"}, "Code=1 Text=Male; Code=2 Text=Female; Code=3 Text="},
        {"Color", {"Code", "Name", "Hex"},
         "Code=1 Name=Red Hex=FF0000; Code=2 Name=Green Hex=00FF00"},
        {"Unit", {"Code"}, ""},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(baseData(tableOfCodes(c.table), c.columns), c.rows) << c.table;
    }
    const Dump before = dump();

    std::unique_ptr<M_EntityModelDAO> copied;
    const ResultMsg rm = copy(*codes.model, "CodesCopy", copied);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    const int id = copied->_ID;
    EXPECT_EQ(copied->_type, ENTITY_MODEL_TYPE_DICTIONARY);
    EXPECT_EQ(folders(id, false), lines({"Main: Bare, Sex", "Main/Sub: Color, Sex, Unit",
                                         "TempFolder \"临时数据模块\" temporary:"}));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const int table = tableIn(id, c.table);
        ASSERT_GT(table, 0);
        EXPECT_NE(value("T_M_EntityTable", "InnerName", table),
                  value("T_M_EntityTable", "InnerName", tableOfCodes(c.table)))
            << "a physical table of its own";
        EXPECT_TRUE(physicalTableExists(table));
        EXPECT_EQ(baseData(table, c.columns), c.rows);
    }
    EXPECT_GT(tableIn(id, "Bare"), 0);

    // The source's rows and meta rows stay as they were.
    EXPECT_EQ(dumpText(rowsOfBefore(dump(), before)), dumpText(before));
}

TEST_F(DictionaryCopy, ACopyOfAnOlderVersionTakesTheValuesOfItsOwnColumns)
{
    // Version 2 shares Sex and adds a column with values of its own.
    ASSERT_EQ(VantorNew::getCurrVtrConfigMDM()->lockEntityModelVersion(codes.id()).rCode,
              RUN_SUCCESS);
    auto v2 = modelOfVersion("Codes", 2, ENTITY_MODEL_TYPE_DICTIONARY);
    auto main2 = newFolder(*v2, "Main");
    fileAgain(*main2, codes.table("Sex"));
    auto extra = newColumn(codes.table("Sex"), *v2, "Extra", COLUMN_DATA_STRING);
    ResultMsg rm = codes.table("Sex").importData(
        {codes.columns["Sex.Code"].get(), codes.columns["Sex.Text"].get(), extra.get()},
        {"1@#@Male@#@m", "2@#@Female@#@f"});
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    const std::string sourceRows = "Code=1 Text=Male Extra=m; Code=2 Text=Female Extra=f";
    ASSERT_EQ(baseData(tableOfCodes("Sex"), {"Code", "Text", "Extra"}), sourceRows);

    std::unique_ptr<M_EntityModelDAO> copied;
    rm = copy(*codes.model, "Snapshot", copied);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    const int sex = tableIn(copied->_ID, "Sex");
    EXPECT_EQ(count("T_M_NormalColumn", "T_M_EntityTableID = " + str(sex)), 2)
        << "the columns of version 1 only";
    EXPECT_EQ(baseData(sex, {"Code", "Text"}), "Code=1 Text=Male; Code=2 Text=Female");
    EXPECT_EQ(baseData(tableOfCodes("Sex"), {"Code", "Text", "Extra"}), sourceRows);
}

// ----------------------------------------------------------- copy abort --

/// One injected failure of a copy: the trigger and what the result says.
struct CopyAbort {
    const char* stage;
    std::string event;
    std::string when;
    std::string message;  ///< the whole message, or its start when `exact` is false
    bool exact;
};

const char* const kSubWalk = "ERROR：在新数据模型中增加子数据模块失败。";
const char* const kInnerWalk = "ERROR：在新数据模型中递归增加子数据模块的下属模块失败。";

TEST_F(ModelCopy, AnAbortedCopyLeavesNoRowOfTheTarget)
{
    Model src = richModel("Src", 3, 1, "源模型");
    const std::string tableNamed = "(SELECT Name FROM T_M_EntityTable WHERE id = NEW.T_M_EntityTableID)";
    const std::string folderNamed = "(SELECT Name FROM T_M_Folder WHERE id = NEW.T_M_FolderID)";
    const CopyAbort cases[] = {
        {"filing a root folder", "BEFORE INSERT ON T_M_Folder", "NEW.Name = 'Stock'",
         "ERROR：在新数据模型中增加数据模块失败。", false},
        {"adding a sub-folder two levels down", "BEFORE INSERT ON T_M_Folder",
         "NEW.Name = 'Archive'",
         std::string(kSubWalk) + kInnerWalk + "ERROR：在新数据模型中递归增加子数据模块失败。", false},
        {"filing a table of a root folder", "BEFORE INSERT ON T_M_R_FolderTable",
         tableNamed + " = 'Item'",
         std::string("ERROR：在新数据模型中增加子数据类失败。") + kFolderLinkFailed, true},
        {"filing a table copied before in its second folder", "BEFORE INSERT ON T_M_R_FolderTable",
         tableNamed + " = 'Customer' AND " + folderNamed + " = 'Sales'",
         std::string("ERROR：在新数据模型中增加子数据类失败。") + kFolderLinkFailed, true},
        {"filing a table three levels down", "BEFORE INSERT ON T_M_R_FolderTable",
         tableNamed + " = 'OrderHist'",
         std::string(kSubWalk) + kInnerWalk + "ERROR：在新数据模型中递归增加子数据类失败。" +
             kFolderLinkFailed,
         true},
        {"adding a column of a root folder's table", "BEFORE INSERT ON T_M_NormalColumn",
         "NEW.Name = 'IName'", "ERROR：在新数据模型中增加属性失败。", false},
        {"adding a column three levels down", "BEFORE INSERT ON T_M_NormalColumn",
         "NEW.Name = 'OAmount'",
         std::string(kSubWalk) + kInnerWalk + "ERROR：在新数据模型中递归增加属性失败。", false},
        {"adding a find-by interface three levels down", "BEFORE INSERT ON T_M_FindByInterface_2",
         "NEW.MName_2 = 'FindByCustomer'",
         std::string(kSubWalk) + kInnerWalk +
             "ERROR：导入FindBy接口信息失败。tableName = OrderHist findBy name = FindByCustomer",
         false},
        {"adding a delete-by interface", "BEFORE INSERT ON T_M_DelByInterface_2",
         "NEW.MName_2 = 'DelByName'",
         "ERROR：导入DelBy接口信息失败。tableName = Item delBy name = DelByName", false},
        {"storing a reference between tables", "BEFORE UPDATE ON T_M_NormalColumn",
         "NEW.Name = 'IOrder'", "ERROR：列的关联信息ID更新失败。列newID = ", false},
        {"storing the last scene information", "BEFORE INSERT ON T_M_SceneInfo_2",
         "NEW.MSceneType_2 = 3", "ERROR：导入场景信息失败。 场景 ID = ", false},
    };

    const Dump before = dump();
    for (const CopyAbort& c : cases) {
        SCOPED_TRACE(c.stage);
        raiseOn(c.event, c.when);
        M_EntityModelDAO* target = new M_EntityModelDAO();
        target->_name = "Dst";
        const ResultMsg rm = src.model->copyTo(target);
        dropTrigger();
        EXPECT_NE(rm.rCode, RUN_SUCCESS);
        if (c.exact) {
            EXPECT_EQ(rm.rMsg, c.message);
        } else {
            EXPECT_TRUE(startsWith(rm.rMsg, c.message)) << rm.rMsg;
            EXPECT_TRUE(contains(rm.rMsg, "injected")) << rm.rMsg;
        }
        EXPECT_EQ(target, nullptr) << "the target is deleted";
        delete target;
        EXPECT_EQ(dumpText(dump()), dumpText(before)) << "every table of the file as before";
    }
    EXPECT_EQ(tables(src.id(), true), richTables());
    EXPECT_EQ(scenes(src.id()), richScene());

    // The target's own store fails: nothing was stored, and the target
    // stays the caller's.
    raiseOn("BEFORE INSERT ON T_M_EntityModel", "1");
    M_EntityModelDAO target;
    target._name = "Dst";
    M_EntityModelDAO* pointer = &target;
    const ResultMsg rm = src.model->copyTo(pointer);
    dropTrigger();
    EXPECT_EQ(rm.rCode, RUN_FAIL);
    EXPECT_TRUE(startsWith(rm.rMsg, "添加数据模型记录失败！ERROR:数据模型自保存失败。")) << rm.rMsg;
    EXPECT_TRUE(contains(rm.rMsg, "injected")) << rm.rMsg;
    EXPECT_EQ(pointer, &target);
    EXPECT_EQ(dumpText(dump()), dumpText(before));
}

TEST_F(DictionaryCopy, AnAbortedCopyLeavesNoPhysicalTableOfTheTarget)
{
    // Scene information placing the tables, so that the last stage fails
    // after every table, column and row has been copied.
    scene(codes.id(), SCENE_KIND_TABLE, tableOfCodes("Sex"), SCENE_KIND_FOLDER,
          codes.folder("Main")._ID, 1);
    scene(codes.id(), SCENE_KIND_TABLE, tableOfCodes("Color"), SCENE_KIND_FOLDER,
          codes.folder("Sub")._ID, 2);
    const std::string sexRows = baseData(tableOfCodes("Sex"), {"Code", "Text"});
    const std::string color = value("T_M_EntityTable", "InnerName", tableOfCodes("Color"));
    const std::string trigger = "CREATE TRIGGER injected BEFORE INSERT ON ";
    const std::string raise = " BEGIN SELECT RAISE(ABORT, 'injected'); END;";
    struct Case {
        const char* stage;
        std::string inject;  ///< SQL run on the file before the copy
        std::string undo;    ///< and after it
        std::string message;  ///< the start of the message
        const char* reason;   ///< a piece of the message
    };
    const Case cases[] = {
        // Color's copy has its physical table by then, with two columns.
        {"the last column of a sub-folder's table",
         trigger + "T_M_NormalColumn WHEN NEW.Name = 'Hex'" + raise, "DROP TRIGGER injected",
         std::string(kSubWalk) + "ERROR：在新数据模型中递归增加属性失败。", "injected"},
        {"reading the base data of a sub-folder's table",
         "ALTER TABLE \"" + color + "\" RENAME TO away", "ALTER TABLE away RENAME TO \"" + color + "\"",
         std::string(kSubWalk) + "ERROR：导出数据字典基础数据失败。tableName = Color", ""},
        {"the last scene information", trigger + "T_M_SceneInfo_2 WHEN NEW.MX_2 = 2" + raise,
         "DROP TRIGGER injected", "ERROR：导入场景信息失败。 场景 ID = ", "injected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        sql(c.inject);
        const Dump before = dump();
        std::unique_ptr<M_EntityModelDAO> copied;
        const ResultMsg rm = copy(*codes.model, "CodesCopy", copied);
        EXPECT_NE(rm.rCode, RUN_SUCCESS);
        EXPECT_TRUE(startsWith(rm.rMsg, c.message)) << rm.rMsg;
        EXPECT_TRUE(contains(rm.rMsg, c.reason)) << rm.rMsg;
        EXPECT_EQ(copied, nullptr);
        EXPECT_EQ(dumpText(dump()), dumpText(before)) << "no physical table or row of the copy";
        sql(c.undo);
    }
    EXPECT_EQ(baseData(tableOfCodes("Sex"), {"Code", "Text"}), sexRows);
    EXPECT_EQ(baseData(tableOfCodes("Color"), {"Code", "Name", "Hex"}),
              "Code=1 Name=Red Hex=FF0000; Code=2 Name=Green Hex=00FF00");
}

// --------------------------------------------------------------- upgrade --

class ModelUpgrade : public ModelCopy {
protected:
    /// The tables of model row `modelID` in relation order, with their
    /// columns in that version, as the model answers them.
    std::string answered(M_EntityModelDAO& model)
    {
        std::list<M_EntityTableDAO*> list;
        ResultMsg rm = model.getEntityTableList(list);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        Texts out;
        for (M_EntityTableDAO* table : list) {
            std::list<M_NormalColumnDAO*> columns;
            rm = table->getNormalColumnDAOList(&model, columns);
            EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
            Texts names;
            for (const M_NormalColumnDAO* column : columns) {
                names.push_back(column->_name);
            }
            std::sort(names.begin(), names.end());
            out.push_back(table->_name + "#" + str(table->_ID) + ": " + join(names, ", "));
            T_deletePtrList(columns);
        }
        T_deletePtrList(list);
        std::sort(out.begin(), out.end());
        return lines(out);
    }

    void lock(int modelID)
    {
        ASSERT_EQ(VantorNew::getCurrVtrConfigMDM()->lockEntityModelVersion(modelID).rCode,
                  RUN_SUCCESS);
    }

    std::string locked(int modelID) { return value("T_M_EntityModel", "IsVersionLocked", modelID); }

    static Texts entriesSince(size_t mark)
    {
        const Texts all = vtrtest::runLogEntries();
        return Texts(all.begin() + static_cast<long>(std::min(mark, all.size())), all.end());
    }

    std::string keysOf(const std::string& table, const std::string& where)
    {
        return vtrtest::querySql(db, "SELECT group_concat(id) FROM (SELECT id FROM \"" + table +
                                         "\" WHERE " + where + " ORDER BY id)");
    }
};

TEST_F(ModelUpgrade, TheNextVersionFilesTheSameTablesInARecreatedTree)
{
    Model plan = richModel("Plan", 2, 1, "计划");
    const std::string filing = folders(plan.id(), true);
    const std::string oldAnswer = answered(*plan.model);
    const std::string oldFolders = keysOf("T_M_Folder", "T_M_EntityModelID = " + str(plan.id()));
    const Dump before = dump();

    const size_t mark = vtrtest::runLogEntries().size();
    M_EntityModelDAO* next = new M_EntityModelDAO();  // replaced by the new version
    const ResultMsg rm = plan.model->upgradeNewVersion(next);
    std::unique_ptr<M_EntityModelDAO> v3(next);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    ASSERT_NE(next, nullptr);
    const int id = v3->_ID;
    ASSERT_GT(id, plan.id());

    EXPECT_EQ(v3->_version, 3);
    EXPECT_EQ(v3->_displayName, "计划_3");
    EXPECT_EQ(v3->_isVersionLocked, 0);
    EXPECT_EQ(fetch("SELECT Name, DisplayName, Version, RProjectID, Type, Description, "
                    "IsVersionLocked, IsReleased, UpdateTime FROM T_M_EntityModel WHERE id = " +
                    str(id)),
              (std::vector<Record>{{"Plan", "计划_3", "3", str(project._ID), "1", "about Plan", "0",
                                    "0", plan.model->_createTime}}));
    EXPECT_EQ(locked(plan.id()), "1");
    EXPECT_EQ(plan.model->_isVersionLocked, 1);
    const Texts log = entriesSince(mark);
    const std::string named = "M_EntityModelDAO::upgradeNewVersion()  entityModelName =Plan  ID = " +
                              str(plan.id());
    EXPECT_NE(std::find(log.begin(), log.end(), "[Msg]:RUN:" + named), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "[Msg]:RUN_END:" + named), log.end());

    // The same table rows (same keys) at the same places of a new tree.
    EXPECT_EQ(folders(id, true), filing);
    EXPECT_EQ(folders(id, false), richFolders());
    EXPECT_EQ(count("T_M_Folder", "T_M_EntityModelID = " + str(id)), 7);
    EXPECT_EQ(count("T_M_Folder", "T_M_EntityModelID = " + str(id) + " AND id IN (" + oldFolders + ")"),
              0);
    EXPECT_EQ(count("T_M_Folder", "T_M_EntityModelID = " + str(id) + " AND FolderType = 2"), 1);

    // Folders placed in the scene are the new ones (a folder outside the
    // tree is placed nowhere); tables keep their keys.
    EXPECT_EQ(scenes(id), replaced(richScene(), {{"folder Outer of another model in", "no folder in"}}));
    EXPECT_EQ(vtrtest::querySql(db, "SELECT group_concat(MDataObjectId_2) FROM (SELECT "
                                    "MDataObjectId_2 FROM T_M_SceneInfo_2 WHERE MSceneType_2 = 2 "
                                    "AND MEntityModelID_2 = " + str(id) + " ORDER BY 1)"),
              vtrtest::querySql(db, "SELECT group_concat(MDataObjectId_2) FROM (SELECT "
                                    "MDataObjectId_2 FROM T_M_SceneInfo_2 WHERE MSceneType_2 = 2 "
                                    "AND MEntityModelID_2 = " + str(plan.id()) + " ORDER BY 1)"));

    // No table, column or interface row was made or changed.
    const Dump after = dump();
    for (const char* shared : {"T_M_EntityTable", "T_M_NormalColumn", "T_M_FindByInterface_2",
                               "T_M_DelByInterface_2"}) {
        EXPECT_EQ(lines(after.at(shared)), lines(before.at(shared))) << shared;
    }

    // Both versions answer the same tables and columns; a column added in
    // version 3 is not one of version 2's.
    EXPECT_EQ(answered(*plan.model), oldAnswer);
    EXPECT_EQ(answered(*v3), oldAnswer);
    auto note = newColumn(plan.table("Customer"), *v3, "CNote", COLUMN_DATA_STRING);
    EXPECT_EQ(answered(*plan.model), oldAnswer);
    const std::string customer = "Customer#" + str(plan.table("Customer")._ID) + ": CCode, CName";
    std::string newAnswer = oldAnswer;
    newAnswer.replace(newAnswer.find(customer), customer.size(), customer + ", CNote");
    EXPECT_EQ(answered(*v3), newAnswer);
}

TEST_F(ModelUpgrade, AnUpgradeWaitsForTheHighestVersionToBeLocked)
{
    struct Case {
        const char* what;
        bool thisLocked;    ///< this version locked before the call
        bool higherLocked;  ///< version 3 locked
        int version;        ///< of the new model; 0: refused
    };
    const Case cases[] = {
        {"version 3 open, version 1 open", false, false, 0},
        {"version 3 open, version 1 locked before", true, false, 0},
        {"version 3 locked", false, true, 4},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "M" + str(++n);
        auto v1 = newModel(name);
        v1->_displayName = "版本";
        ASSERT_EQ(v1->save(0).rCode, RUN_SUCCESS);
        auto folder = newFolder(*v1, "F");
        auto table = newTable(*folder, "T" + str(n));
        if (c.thisLocked) {
            lock(v1->_ID);
        }
        auto v3 = modelOfVersion(name, 3);
        if (c.higherLocked) {
            lock(v3->_ID);
        }
        const Dump before = dump();

        M_EntityModelDAO* next = nullptr;
        const ResultMsg rm = v1->upgradeNewVersion(next);
        std::unique_ptr<M_EntityModelDAO> made(next);
        if (c.version == 0) {
            EXPECT_EQ(rm.rCode, RUN_FAIL);
            EXPECT_EQ(rm.rMsg, std::string("添加数据模型记录失败！") + kOpenVersion);
            EXPECT_EQ(next, nullptr);
            EXPECT_EQ(locked(v1->_ID), c.thisLocked ? "1" : "0");
            EXPECT_EQ(dumpText(dump()), dumpText(before));
            continue;
        }
        ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->_version, c.version);
        EXPECT_EQ(next->_displayName, "版本_" + str(c.version));
        EXPECT_EQ(locked(v1->_ID), "1");
        EXPECT_EQ(folders(next->_ID, true), folders(v1->_ID, true)) << "built from version 1";
    }
}

TEST_F(ModelUpgrade, AVersionThatCannotBeLockedIsNotUpgraded)
{
    auto stored = newModel("Kept");
    auto gone = newModel("Gone");
    const int goneID = gone->_ID;
    sql("DELETE FROM T_M_EntityModel WHERE id = " + str(goneID));
    M_EntityModelDAO loose;
    loose._name = "Loose";

    struct Case {
        const char* what;
        M_EntityModelDAO* version;
        std::string inject;   ///< SQL run on the file before the call
        std::string message;  ///< the whole message, or its start when `reason` is set
        const char* reason;   ///< a piece of the message
    };
    const Case cases[] = {
        {"an unsaved model", &loose, "", "锁定失败！当前数据模型ID<=0.", nullptr},
        {"a model whose row is gone", gone.get(), "", "锁定失败！", ""},
        {"a lock that the file refuses", stored.get(),
         "CREATE TRIGGER injected BEFORE UPDATE ON T_M_EntityModel WHEN NEW.IsVersionLocked = 1 "
         "BEGIN SELECT RAISE(ABORT, 'injected'); END;",
         "锁定失败！", "injected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.inject.empty()) {
            sql(c.inject);
        }
        const Dump before = dump();
        const size_t mark = vtrtest::runLogEntries().size();
        M_EntityModelDAO kept;
        M_EntityModelDAO* next = &kept;
        const ResultMsg rm = c.version->upgradeNewVersion(next);
        dropTrigger();
        EXPECT_EQ(rm.rCode, RUN_FAIL);
        if (c.reason == nullptr) {
            EXPECT_EQ(rm.rMsg, c.message);
        } else {
            EXPECT_TRUE(startsWith(rm.rMsg, c.message)) << rm.rMsg;
            EXPECT_TRUE(contains(rm.rMsg, c.reason)) << rm.rMsg;
        }
        EXPECT_EQ(next, &kept);
        EXPECT_EQ(c.version->_isVersionLocked, 0);
        EXPECT_EQ(dumpText(dump()), dumpText(before)) << "nothing locked or stored";
        const Texts log = entriesSince(mark);
        EXPECT_NE(std::find(log.begin(), log.end(),
                            "[Msg]:RUN:M_EntityModelDAO::upgradeNewVersion()  entityModelName =" +
                                c.version->_name + "  ID = " + str(c.version->_ID)),
                  log.end());
    }
}

TEST_F(ModelUpgrade, ADictionaryModelsNextVersionSharesItsBaseData)
{
    Model dict = richModel("Dict", 2, ENTITY_MODEL_TYPE_DICTIONARY, "字典");
    const std::string filing = folders(dict.id(), true);
    const Dump before = dump();

    M_EntityModelDAO* next = nullptr;
    const ResultMsg rm = dict.model->upgradeNewVersion(next);
    std::unique_ptr<M_EntityModelDAO> v3(next);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(v3->_type, ENTITY_MODEL_TYPE_DICTIONARY);
    EXPECT_EQ(folders(v3->_ID, true), filing);

    // Table rows keep their names and physical tables, which keep their rows.
    const Dump after = dump();
    for (const auto& table : before) {
        if (startsWith(table.first, "T_M_EntityTable") || !startsWith(table.first, "T_")) {
            EXPECT_EQ(lines(after.at(table.first)), lines(table.second)) << table.first;
        }
    }
    EXPECT_EQ(baseData(dict.table("Customer")._ID, {"CCode", "CName"}),
              "CCode=1 CName=Ann; CCode=2 CName=Bob");
}

// --------------------------------------------------------- upgrade abort --

TEST_F(ModelUpgrade, AnAbortedUpgradeLeavesTheOldVersionAsItWasExceptForItsLock)
{
    Model plan = richModel("Plan", 2, 1, "计划");
    Model dict = richModel("Dict", 2, ENTITY_MODEL_TYPE_DICTIONARY, "字典");
    ASSERT_EQ(baseData(dict.table("Customer")._ID, {"CCode", "CName"}),
              "CCode=1 CName=Ann; CCode=2 CName=Bob");

    const std::string folderNamed = "(SELECT Name FROM T_M_Folder WHERE id = NEW.T_M_FolderID)";
    struct Case {
        const char* stage;
        std::string event;
        std::string when;
        std::string message;  ///< the whole message, or its start when `exact` is false
        bool exact;
        bool lockedBefore;
        bool lockStays;
    };
    const Case cases[] = {
        {"filing a root folder", "BEFORE INSERT ON T_M_Folder", "NEW.Name = 'Stock'",
         "ERROR：在新数据模型中增加数据模块失败。", false, false, true},
        {"filing a table of a root folder", "BEFORE INSERT ON T_M_R_FolderTable",
         folderNamed + " = 'Stock'",
         std::string("ERROR：在新数据模型中增加数据类失败。") + kFolderLinkFailed, true, false, true},
        {"adding a sub-folder two levels down", "BEFORE INSERT ON T_M_Folder", "NEW.Name = 'Archive'",
         std::string(kSubWalk) + kInnerWalk + "ERROR：在新数据模型中递归增加子数据模块失败。", false,
         false, true},
        {"filing a table three levels down", "BEFORE INSERT ON T_M_R_FolderTable",
         folderNamed + " = 'Archive'",
         std::string(kSubWalk) + kInnerWalk + "ERROR：在新数据模型中递归增加子数据类失败。" +
             kFolderLinkFailed,
         true, false, true},
        {"storing the last scene information", "BEFORE INSERT ON T_M_SceneInfo_2",
         "NEW.MSceneType_2 = 3", "ERROR：升版场景信息失败。 场景 ID = ", false, false, true},
        {"the first store of the new version", "BEFORE INSERT ON T_M_EntityModel", "1",
         "添加数据模型记录失败！ERROR:数据模型自保存失败。", false, false, false},
        {"the new version's display name", "BEFORE UPDATE ON T_M_EntityModel",
         "NEW.Version = 3", "更新数据模型新名称失败！ERROR:数据模型自保存失败。", false, false, false},
        {"the new version's display name, this version locked before",
         "BEFORE UPDATE ON T_M_EntityModel", "NEW.Version = 3",
         "更新数据模型新名称失败！ERROR:数据模型自保存失败。", false, true, true},
    };
    for (Model* m : {&plan, &dict}) {
        M_EntityModelDAO& model = *m->model;
        for (const Case& c : cases) {
            SCOPED_TRACE(model._name + ": " + c.stage);
            sql("UPDATE T_M_EntityModel SET IsVersionLocked = " + str(c.lockedBefore ? 1 : 0) +
                " WHERE id = " + str(model._ID));
            const Dump before = dump();
            raiseOn(c.event, c.when);
            const size_t mark = vtrtest::runLogEntries().size();
            M_EntityModelDAO kept;
            M_EntityModelDAO* next = &kept;
            const ResultMsg rm = model.upgradeNewVersion(next);
            dropTrigger();
            EXPECT_NE(rm.rCode, RUN_SUCCESS);
            if (c.exact) {
                EXPECT_EQ(rm.rMsg, c.message);
            } else {
                EXPECT_TRUE(startsWith(rm.rMsg, c.message)) << rm.rMsg;
                EXPECT_TRUE(contains(rm.rMsg, "injected")) << rm.rMsg;
            }
            EXPECT_EQ(next, &kept) << "the caller's pointer is untouched";
            const Texts log = entriesSince(mark);
            EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                    [](const std::string& e) {
                                        return startsWith(e, "[Msg]:RUN_END:M_EntityModelDAO::upgradeNewVersion()");
                                    }),
                      0);
            if (startsWith(c.message, "更新数据模型新名称失败！")) {
                EXPECT_NE(std::find(log.begin(), log.end(),
                                    "[ERROR Pos]: M_EntityModelDAO::upgradeNewVersion():m_currEntityModel.save() "),
                          log.end());
            }

            EXPECT_EQ(locked(model._ID), c.lockStays ? "1" : "0");
            sql("UPDATE T_M_EntityModel SET IsVersionLocked = " + str(c.lockedBefore ? 1 : 0) +
                " WHERE id = " + str(model._ID));
            EXPECT_EQ(dumpText(dump()), dumpText(before)) << "no row of version 3, none of 2 changed";
            EXPECT_EQ(model.getMaxVersionWithinSaveName(), 2);
        }
        EXPECT_EQ(folders(model._ID, false), richFolders());
        EXPECT_EQ(tables(model._ID, true), richTables());
        EXPECT_EQ(scenes(model._ID), richScene());
    }
    EXPECT_EQ(baseData(dict.table("Customer")._ID, {"CCode", "CName"}),
              "CCode=1 CName=Ann; CCode=2 CName=Bob");
    EXPECT_EQ(baseData(dict.table("Item")._ID, {"IName"}), "IName=bolt; IName=nut");
}

}  // namespace
