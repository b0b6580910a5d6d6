// A small host of the generated DAO/Mapper pair of the table T_item (the case
// "many" of codegen_compile_test.cpp): compiled by that test with the
// system's compiler, as a host compiles it, together with the generated
// ItemDAO.cpp and ItemMapper.cpp and the registration lines the generator
// wrote, linked with the library and run.
//
// It builds the same model in a fresh configuration database (so the
// physical names the generated code holds are those of its tables), makes
// an instance file of the model the current work database and runs the
// generated operations on it: save, FindByID, FindAll, the find-key
// finders, the find-by interfaces, a blob round trip, a delete-by interface
// and delself. Every failed check is printed; the exit code is 0 when all
// held, 1 when any failed, 100 when the fixture could not be built.
//
// Its text is plain ASCII: it is compiled as GBK, like the generated files
// it includes. Usage: codegen_compile_host <working folder>
#include <algorithm>
#include <memory>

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
#include "M_R_FolderTableDAO.h"
#include "M_R_ModelTableDAO.h"
#include "M_SceneInfoDAO.h"
#include "M_XMLTemplateDAO.h"
#include "Mapper.h"
#include "MetaDAORegistry.h"
#include "VantorNew.h"

// The "#include" lines of the registration file, as a host pastes them.
#include "registered_includes.inc"

namespace {

int failures = 0;

void check(bool holds, const string& what)
{
    if (!holds) {
        ++failures;
        cout << "FAILED: " << what << endl;
    }
}

void checkRun(const ResultMsg& rm, const string& what)
{
    check(rm.rCode == RUN_SUCCESS, what + ": rCode " + StringHelper::int2String(rm.rCode) +
                                       " " + rm.rMsg);
}

/// The Windows form of a native absolute path, as the platform takes it.
string winPath(const string& native)
{
#ifdef _WIN32
    string out = native;  // a Windows path already, drive and all
#else
    string out = "C:" + native;
#endif
    replace(out.begin(), out.end(), '/', '\\');
    return out;
}

void registerClasses()
{
    registerMetaDAOClasses();
    // The other lines of the registration file, as a host pastes them.
#include "registered_calls.inc"
}

/// The model Shop with the folder F_Plain and the table T_item, its columns
/// in the order the test gives them, in the current configuration database.
struct Fixture {
    M_ProjectDAO project;
    M_EntityModelDAO model;
    M_FolderDAO folder;
    M_EntityTableDAO table;
    list<unique_ptr<M_NormalColumnDAO>> columns;

    bool build()
    {
        project._name = "P";
        if (project.save(0).rCode != RUN_SUCCESS) {
            return false;
        }
        M_ProjectDAO::setCurrProjectID(project._ID);
        model._name = "Shop";
        model._type = 1;
        folder._name = "F_Plain";
        table._name = "T_item";
        if (project.addEntityModel(&model, 0).rCode != RUN_SUCCESS ||
            model.addM_FolderDAO(&folder, 0).rCode != RUN_SUCCESS ||
            folder.addM_EntityTableDAO(&table).rCode != RUN_SUCCESS) {
            return false;
        }
        const struct {
            const char* name;
            int type;
        } specs[] = {
            {"NAge", COLUMN_DATA_INT},          {"STitle", COLUMN_DATA_STRING},
            {"DPrice", COLUMN_DATA_DOUBLE},     {"SCode", COLUMN_DATA_STRING},
            {"BPhoto", COLUMN_DATA_DOUBLE_BLOB}, {"BNote", COLUMN_DATA_CHAR_BLOB},
            {"CName", COLUMN_DATA_STRING},
        };
        for (const auto& spec : specs) {
            unique_ptr<M_NormalColumnDAO> column(new M_NormalColumnDAO());
            column->_name = spec.name;
            column->_dataType = spec.type;
            if (table.addNormalColumnDAO(&model, column.get(), 0).rCode != RUN_SUCCESS) {
                return false;
            }
            columns.push_back(move(column));
        }
        return true;
    }

    string innerName(const string& name) const
    {
        for (const auto& column : columns) {
            if (column->_name == name) {
                return column->_innerName;
            }
        }
        return "";
    }
};

/// Whether the generated mapper writes the fixture's physical table and
/// the physical columns of the plain columns, in the order of the columns.
void checkMapper(const Fixture& fixture)
{
    ItemDAO probe;
    Mapper* mapper = probe.createMapper();
    check(mapper != nullptr, "createMapper gives a mapper");
    if (mapper == nullptr) {
        return;
    }
    check(mapper->_entityInnerName == fixture.table._innerName,
          "the mapper's table " + mapper->_entityInnerName + " is " + fixture.table._innerName);
    ITableData row;
    check(mapper->doSave(row, &probe) == RUN_SUCCESS, "doSave of a new object");
    const vector<string> mapped = {"NAge", "STitle", "DPrice", "SCode", "CName"};
    check(row._colNum == static_cast<int>(mapped.size()),
          "doSave fills " + StringHelper::int2String(row._colNum) + " slots");
    for (size_t i = 0; i < mapped.size() && static_cast<int>(i) < row._colNum; ++i) {
        check(row._cloInnerName[i] == fixture.innerName(mapped[i]),
              "slot " + StringHelper::int2String(static_cast<int>(i)) + " is " +
                  row._cloInnerName[i]);
    }
    check(row.getColValue(fixture.innerName("NAge")) == "7", "the default of NAge is written");
    check(row.getColValue(fixture.innerName("SCode")) == "A1", "the default of SCode is written");
    releaseMapper(mapper);
}

/// The keys of the objects, in order; the objects are freed.
vector<int> keysOf(list<ItemDAO*>& found)
{
    vector<int> keys;
    for (const ItemDAO* item : found) {
        keys.push_back(item->_ID);
    }
    T_deletePtrList(found);
    return keys;
}

string keysText(const vector<int>& keys)
{
    string text;
    for (int key : keys) {
        text += (text.empty() ? "" : ",") + StringHelper::int2String(key);
    }
    return "{" + text + "}";
}

void checkKeys(const ResultMsg& rm, list<ItemDAO*>& found, const vector<int>& expected,
               const string& what)
{
    checkRun(rm, what);
    const vector<int> keys = keysOf(found);
    check(keys == expected, what + " finds " + keysText(keys) + ", not " + keysText(expected));
}

void runGeneratedOperations()
{
    // save: two new rows.
    ItemDAO first;
    first._age = 30;
    first._title = "Ann";
    first._price = 2.5;
    first._code = "A'1";
    first._name = "first";
    checkRun(first.save(), "save of a new object");
    check(first._ID > 0, "save gives the new row its key");
    ItemDAO second;
    second._age = 40;
    second._title = "Bob";
    second._price = 9.5;
    second._code = "B2";
    checkRun(second.save(), "save of a second object");
    check(second._ID > first._ID, "the second row has a later key");

    // FindByID: every mapped member read back; a missing key finds nothing.
    ItemDAO* found = nullptr;
    checkRun(ItemDAO::FindByID(first._ID, found), "FindByID");
    check(found != nullptr, "FindByID finds the row");
    if (found != nullptr) {
        check(found->_ID == first._ID && found->_age == 30 && found->_title == "Ann" &&
                  found->_price == 2.5 && found->_code == "A'1" && found->_name == "first",
              "FindByID reads every member back");
    }
    DELETE_PRT(found)
    check(found == nullptr, "DELETE_PRT sets the pointer to null");
    checkRun(ItemDAO::FindByID(second._ID + 100, found), "FindByID of a missing key");
    check(found == nullptr, "FindByID of a missing key finds nothing");

    list<ItemDAO*> all;
    checkKeys(ItemDAO::FindAll(all), all, {first._ID, second._ID}, "FindAll");

    // The find-key finders: a text with a quote, and a number.
    list<ItemDAO*> byCode;
    checkKeys(ItemDAO::FindByCode("A'1", byCode), byCode, {first._ID}, "FindByCode");
    list<ItemDAO*> byAge;
    checkKeys(ItemDAO::FindByAge(40, byAge), byAge, {second._ID}, "FindByAge");

    // The find-by interfaces on numbers: "and" and "or".
    list<ItemDAO*> both;
    checkKeys(ItemDAO::FindByAgeAndPrice(40, 5.0, both), both, {second._ID},
              "FindByAgeAndPrice(40, 5.0)");
    list<ItemDAO*> none;
    checkKeys(ItemDAO::FindByAgeAndPrice(30, 5.0, none), none, {},
              "FindByAgeAndPrice(30, 5.0)");
    list<ItemDAO*> either;
    checkKeys(ItemDAO::FindByAgeOrPrice(40, 5.0, either), either, {first._ID, second._ID},
              "FindByAgeOrPrice(40, 5.0)");

    // A blob of doubles, saved and read back.
    double photo[] = {1.5, -2.25, 1e300};
    checkRun(first.savePhoto(photo, 3), "savePhoto");
    double* back = nullptr;
    int size = 0;
    checkRun(first.getPhoto(back, size), "getPhoto");
    check(size == 3 && back != nullptr && back[0] == 1.5 && back[1] == -2.25 && back[2] == 1e300,
          "getPhoto gives the three doubles back");
    delete[] back;

    // An update through save, read back.
    second._title = "Bobby";
    checkRun(second.save(), "save of a stored object");
    checkRun(ItemDAO::FindByID(second._ID, found), "FindByID after the update");
    check(found != nullptr && found->_title == "Bobby", "the update is read back");
    DELETE_PRT(found)

    // A delete-by interface: the rows of age 30 go, the other stays.
    ItemDAO deleter;
    checkRun(deleter.DelByAge(30), "DelByAge(30)");
    list<ItemDAO*> left;
    checkKeys(ItemDAO::FindAll(left), left, {second._ID}, "FindAll after DelByAge(30)");

    checkRun(second.delself(), "delself");
    list<ItemDAO*> empty;
    checkKeys(ItemDAO::FindAll(empty), empty, {}, "FindAll after delself");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        cout << "usage: codegen_compile_host <working folder>" << endl;
        return 100;
    }
    const string folder = argv[1];
    registerClasses();
    check(_DAOTypeObjectMap.count("ItemDAO") == 1, "the registration lines register ItemDAO");

    const string config = folder + "/config.db";
    ResultMsg rm = VantorNew::createVtrConfigDB(config);
    if (rm.rCode == RUN_SUCCESS) {
        rm = VantorNew::setCurrVtrConfigDB(config);
    }
    if (rm.rCode != RUN_SUCCESS) {
        cout << "no configuration database: " << rm.rMsg << endl;
        return 100;
    }
    Fixture fixture;
    if (!fixture.build()) {
        cout << "the model could not be built" << endl;
        return 100;
    }
    rm = fixture.model.createInstance(winPath(folder + "/inst"), "shop.db");
    if (rm.rCode == RUN_SUCCESS) {
        rm = VantorNew::setCurrentWorkDB(winPath(folder + "/inst/shop.db"), 1);
    }
    if (rm.rCode != RUN_SUCCESS) {
        cout << "no work database: " << rm.rMsg << endl;
        return 100;
    }

    checkMapper(fixture);
    runGeneratedOperations();
    if (failures == 0) {
        cout << "all checks held" << endl;
    }
    return failures == 0 ? 0 : 1;
}
