// The row-data section of the example host: an instance database file of an
// entity model version, rows of its table Person written, updated and read
// as row text, a blob of doubles beside them, and the base data of a table
// of a data-dictionary model exported and imported again.
//
// Row text is one line per row, its values joined by "@#@" in the order of
// a column list that goes with it; rows and messages are system text (GBK)
// and are printed through forTerminal.
#include "row_data.h"

#include <filesystem>
#include <iostream>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DAO.h"
#include "M_EntityModelDAO.h"
#include "M_EntityTableDAO.h"
#include "M_FolderDAO.h"
#include "M_NormalColumnDAO.h"
#include "M_ProjectDAO.h"
#include "StringHelper.h"
#include "VantorNew.h"
#include "host_support.h"

using namespace VantorSpace;

namespace host {

namespace {

/// Column objects that the library handed out, freed when the list goes.
class Columns {
public:
    Columns() = default;
    ~Columns() { T_deletePtrList(items); }
    Columns(const Columns&) = delete;
    Columns& operator=(const Columns&) = delete;

    std::list<M_NormalColumnDAO*> items;
};

/// A blob as the library hands it out: a new double[], freed with delete[].
class Blob {
public:
    Blob() = default;
    ~Blob() { delete[] data; }
    Blob(const Blob&) = delete;
    Blob& operator=(const Blob&) = delete;

    double* data = nullptr;
    int size = 0;

    std::vector<double> values() const
    {
        return data == nullptr || size <= 0 ? std::vector<double>()
                                            : std::vector<double>(data, data + size);
    }
};

/// The data type of a column in words.
const char* typeWord(int dataType)
{
    switch (dataType) {
    case COLUMN_DATA_INT:
        return "int";
    case COLUMN_DATA_STRING:
        return "string";
    case COLUMN_DATA_DOUBLE:
        return "double";
    case COLUMN_DATA_CHAR_BLOB:
        return "blob of characters";
    case COLUMN_DATA_DOUBLE_BLOB:
        return "blob of doubles";
    default:
        return "unknown type";
    }
}

/// The names of `columns`, separated by ", "; "none" for an empty list.
std::string columnNames(const std::list<M_NormalColumnDAO*>& columns)
{
    std::string text;
    for (const M_NormalColumnDAO* column : columns) {
        text += (text.empty() ? "" : ", ") +
                (column == nullptr ? std::string("(null)") : forTerminal(column->_name));
    }
    return text.empty() ? "none" : text;
}

/// Row texts, each quoted, separated by ", "; "none" for an empty list.
std::string quotedRows(const std::list<std::string>& rows)
{
    std::string text;
    for (const std::string& row : rows) {
        text += (text.empty() ? "\"" : ", \"") + forTerminal(row) + "\"";
    }
    return text.empty() ? "none" : text;
}

/// "4 doubles: 1.5 -2.25 ..."
std::string doubles(const std::vector<double>& values)
{
    std::ostringstream out;
    out << values.size() << " doubles:";
    for (const double v : values) {
        out << " " << v;
    }
    return out.str();
}

/// A successful result may still carry a message of the system; show it.
void noteMessage(const ResultMsg& r)
{
    if (r.rCode == RUN_SUCCESS && !r.rMsg.empty()) {
        std::cout << "     (the system says: " << forTerminal(r.rMsg) << ")\n";
    }
}

/// Everything the section builds. Members are filled step by step.
struct Rows {
    M_ProjectDAO project;
    M_EntityModelDAO model;  // entity model, type 1
    M_FolderDAO folder;
    M_EntityTableDAO person;
    M_NormalColumnDAO name;
    M_NormalColumnDAO age;
    M_NormalColumnDAO photo;
    M_NormalColumnDAO key;  // the key column "id" that leads row texts
    std::string instanceFile;

    M_EntityModelDAO codes;  // data-dictionary model, type 2
    M_FolderDAO codesFolder;
    M_EntityTableDAO sex;
    M_NormalColumnDAO code;
    M_NormalColumnDAO text;
};

/// Adds `column` to `table` for the version of `model`.
int addColumn(M_EntityModelDAO& model, M_EntityTableDAO& table, M_NormalColumnDAO& column,
              const char* name, const char* display, int dataType)
{
    column._name = name;
    column._displayName = display;
    column._dataType = dataType;
    const ResultMsg r = table.addNormalColumnDAO(&model, &column, 0);
    if (r.rCode != RUN_SUCCESS) {
        return fail(std::string("adding column ") + name + " to table " + table._name, r);
    }
    return 0;
}

/// "Name_1 (string)": physical name and type of a stored column.
std::string described(const M_NormalColumnDAO& column)
{
    return forTerminal(column._innerName) + " (" + typeWord(column._dataType) + ")";
}

/// 1. The current project, its entity model and table Person.
int stepModel(Rows& t)
{
    if (storeCurrentProject(t.project, "Registry") != 0) {
        return 1;
    }
    ResultMsg r;

    t.model._name = "People";
    t.model._displayName = "人员登记";
    t.model._description = "people of the registry";
    t.model._type = 1;
    r = t.project.addEntityModel(&t.model, 0);
    if (r.rCode != RUN_SUCCESS) {
        return fail("adding entity model People to project Registry", r);
    }
    t.folder._name = "Main";
    r = t.model.addM_FolderDAO(&t.folder, 0);
    if (r.rCode != RUN_SUCCESS) {
        return fail("adding folder Main to model People", r);
    }
    t.person._name = "Person";
    t.person._displayName = "人员";
    r = t.folder.addM_EntityTableDAO(&t.person);
    if (r.rCode != RUN_SUCCESS) {
        return fail("filing table Person in folder Main", r);
    }
    if (addColumn(t.model, t.person, t.name, "Name", "姓名", COLUMN_DATA_STRING) != 0 ||
        addColumn(t.model, t.person, t.age, "Age", "年龄", COLUMN_DATA_INT) != 0 ||
        addColumn(t.model, t.person, t.photo, "Photo", "照片", COLUMN_DATA_DOUBLE_BLOB) != 0) {
        return 1;
    }
    std::cout << "1. project " << named(t.project) << " (current) with entity model "
              << named(t.model) << " (" << forTerminal(t.model._displayName) << "), type "
              << t.model._type << ", version " << t.model._version << "\n"
              << "   table " << named(t.person) << " (physical " << forTerminal(t.person._innerName)
              << ") in folder " << named(t.folder) << ", columns " << described(t.name) << ", "
              << described(t.age) << ", " << described(t.photo) << "\n";
    return 0;
}

/// 2. The instance file of the model version and its identity read back.
int stepInstance(Rows& t, const std::string& workFolder)
{
    // Native paths, as the host gives the configuration database.
    const std::filesystem::path folder = std::filesystem::path(workFolder) / "instances";
    t.instanceFile = (folder / "people.db").string();
    ResultMsg r = t.model.createInstance(folder.string(), "people.db");
    if (r.rCode != RUN_SUCCESS) {
        return fail("creating the instance file of model People in " + folder.string(), r);
    }
    std::error_code ec;
    if (!std::filesystem::exists(t.instanceFile, ec)) {
        return fail("finding the new instance file " + t.instanceFile);
    }
    std::cout << "2. createInstance(\"" << folder.string() << "\", \"people.db\"): "
              << forTerminal(r.rMsg) << "\n";

    M_EntityModelDAO* found = nullptr;
    r = M_EntityModelDAO::getInstanceInfo(t.instanceFile, found);
    const std::unique_ptr<M_EntityModelDAO> info(found);  // also held on some failures
    if (r.rCode != RUN_SUCCESS) {
        return fail("reading the identity of " + t.instanceFile, r);
    }
    if (info == nullptr) {
        return fail("reading the identity of " + t.instanceFile + " (no model handed out)");
    }
    std::cout << "   getInstanceInfo reads back: model " << forTerminal(info->_name)
              << ", version " << info->_version << ", type " << info->_type
              << ", description \"" << forTerminal(info->_description) << "\", project #"
              << info->_rProjectID << ", model row #" << info->_ID << "\n";
    noteMessage(r);
    if (info->_name != t.model._name || info->_version != t.model._version ||
        info->_rProjectID != t.project._ID || info->_ID != t.model._ID) {
        return fail("reading back the identity of model People version 1, project #" +
                    std::to_string(t.project._ID) + ", model row #" +
                    std::to_string(t.model._ID));
    }
    std::cout << "   the same model version and project as in the configuration database\n";
    return 0;
}

/// The rows of Person through getData, into `columns` and `rows`.
int readPerson(Rows& t, Columns& columns, std::list<std::string>& rows, const std::string& when)
{
    rows.clear();
    const ResultMsg r = t.person.getData(columns.items, rows);
    if (r.rCode != RUN_SUCCESS) {
        return fail("reading the rows of Person " + when, r);
    }
    return 0;
}

/// 3. Rows of Person written, one updated by its key, all read back.
int stepRows(Rows& t)
{
    ResultMsg r = VantorNew::setCurrentWorkDB(t.instanceFile, 1);
    if (r.rCode != RUN_SUCCESS) {
        return fail("opening " + t.instanceFile + " as the work database", r);
    }
    std::cout << "3. work database: " << forTerminal(VantorNew::getCurrentWorkDB()) << "\n";

    t.key._name = "id";
    t.key._innerName = "id";
    t.key._dataType = COLUMN_DATA_INT;
    const std::list<M_NormalColumnDAO*> written = {&t.key, &t.name, &t.age};
    const std::list<std::string> added = {"0@#@Ann@#@31", "0@#@@#@40", "0@#@Cid@#@"};
    r = t.person.saveData(written, added);
    if (r.rCode != RUN_SUCCESS) {
        return fail("adding three rows to Person", r);
    }
    std::cout << "   saveData with columns " << columnNames(written) << " (no blob): "
              << quotedRows(added) << "\n"
              << "     key 0 is no row, so each is added with a new key; the second has no\n"
              << "     Name (empty value in the middle), the third no Age (empty last value)\n";
    noteMessage(r);

    const std::list<std::string> update = {"1@#@Anna@#@32"};
    r = t.person.saveData(written, update);
    if (r.rCode != RUN_SUCCESS) {
        return fail("updating row 1 of Person", r);
    }
    std::cout << "   saveData " << quotedRows(update) << ": row 1 exists, so it is updated\n";

    Columns columns;
    std::list<std::string> rows;
    if (readPerson(t, columns, rows, "after the update") != 0) {
        return 1;
    }
    std::cout << "   getData: columns " << columnNames(columns.items) << "\n";
    for (const std::string& row : rows) {
        std::cout << "     \"" << forTerminal(row) << "\"\n";
    }
    std::cout << "   the first value of each row is its \"id\"; the last, Photo, is a blob\n"
                 "   column and reads as empty text\n";
    const std::list<std::string> expected = {"1@#@Anna@#@32@#@", "2@#@@#@40@#@",
                                             "3@#@Cid@#@@#@"};
    if (rows != expected) {
        return fail("reading back rows " + quotedRows(expected));
    }
    return 0;
}

/// 4. A blob of doubles in row 1, kept when the rows are written back.
int stepBlob(Rows& t)
{
    double shape[] = {1.5, -2.25, 3.125, 1e10};
    const std::vector<double> given(shape, shape + 4);
    ResultMsg r = t.person.saveBlobData(&t.photo, shape, 4, 1);
    if (r.rCode != RUN_SUCCESS) {
        return fail("writing the Photo blob of row 1", r);
    }
    std::cout << "4. saveBlobData: Photo of row 1 gets " << doubles(given) << "\n";
    {
        Blob blob;
        r = t.person.getBlobData(&t.photo, 1, blob.data, blob.size);
        if (r.rCode != RUN_SUCCESS) {
            return fail("reading the Photo blob of row 1", r);
        }
        std::cout << "   getBlobData reads back " << doubles(blob.values()) << "\n";
        if (blob.values() != given) {
            return fail("reading back the Photo blob of row 1 as written");
        }
    }

    // The rows as getData hands them out, Photo (read as empty text) with
    // them, written back unchanged.
    Columns columns;
    std::list<std::string> rows;
    if (readPerson(t, columns, rows, "before writing them back") != 0) {
        return 1;
    }
    r = t.person.saveData(columns.items, rows);
    if (r.rCode != RUN_SUCCESS) {
        return fail("writing the rows of Person back", r);
    }
    std::cout << "   the " << rows.size() << " rows read by getData (columns "
              << columnNames(columns.items) << ") written back with saveData\n";

    Columns again;
    std::list<std::string> rowsAgain;
    if (readPerson(t, again, rowsAgain, "after writing them back") != 0) {
        return 1;
    }
    Blob blob;
    r = t.person.getBlobData(&t.photo, 1, blob.data, blob.size);
    if (r.rCode != RUN_SUCCESS) {
        return fail("reading the Photo blob of row 1 again", r);
    }
    std::cout << "   rows unchanged: " << (rowsAgain == rows ? "yes" : "no")
              << "; Photo of row 1 now " << doubles(blob.values()) << "\n";
    if (rowsAgain != rows) {
        return fail("writing the rows of Person back unchanged");
    }
    if (blob.values() != given) {
        return fail("keeping the Photo blob of row 1 when the rows are written back");
    }
    std::cout << "   the empty Photo text was not written: saveData leaves blob columns as "
                 "they are\n";
    return 0;
}

/// The base data of Sex through exportData, into `columns` and `rows`.
int exportSex(Rows& t, Columns& columns, std::list<std::string>& rows, ResultMsg& r,
              const std::string& when)
{
    rows.clear();
    r = t.sex.exportData(columns.items, rows);
    if (r.rCode != RUN_SUCCESS) {
        return fail("exporting the base data of Sex " + when, r);
    }
    return 0;
}

/// 5. The base data of table Sex of a data-dictionary model.
int stepBaseData(Rows& t)
{
    t.codes._name = "Codes";
    t.codes._displayName = "代码";
    t.codes._type = ENTITY_MODEL_TYPE_DICTIONARY;
    ResultMsg r = t.project.addEntityModel(&t.codes, 0);
    if (r.rCode != RUN_SUCCESS) {
        return fail("adding data-dictionary model Codes to project Registry", r);
    }
    t.codesFolder._name = "Main";
    r = t.codes.addM_FolderDAO(&t.codesFolder, 0);
    if (r.rCode != RUN_SUCCESS) {
        return fail("adding folder Main to model Codes", r);
    }
    t.sex._name = "Sex";
    t.sex._displayName = "性别";
    r = t.codesFolder.addM_EntityTableDAO(&t.sex);
    if (r.rCode != RUN_SUCCESS) {
        return fail("filing table Sex in folder Main of model Codes", r);
    }
    if (addColumn(t.codes, t.sex, t.code, "Code", "代码", COLUMN_DATA_INT) != 0 ||
        addColumn(t.codes, t.sex, t.text, "Text", "名称", COLUMN_DATA_STRING) != 0) {
        return 1;
    }
    std::cout << "5. data-dictionary model " << named(t.codes) << " (type " << t.codes._type
              << "), table " << named(t.sex) << " (physical "
              << forTerminal(t.sex._innerName) << "), columns " << described(t.code) << ", "
              << described(t.text) << "\n"
              << "   its first column created the physical table in the configuration "
                 "database, the second a column of it\n";

    Columns none;
    std::list<std::string> noRows;
    if (exportSex(t, none, noRows, r, "before any import") != 0) {
        return 1;
    }
    std::cout << "   exportData before any import: " << noRows.size() << " rows ("
              << forTerminal(r.rMsg) << ")\n";

    const std::list<M_NormalColumnDAO*> given = {&t.code, &t.text};
    const std::list<std::string> sexes = {"1@#@Male", "2@#@Female"};
    r = t.sex.importData(given, sexes);
    if (r.rCode != RUN_SUCCESS) {
        return fail("importing the base data of Sex", r);
    }
    std::cout << "   importData, columns " << columnNames(given) << ": " << quotedRows(sexes)
              << "\n";
    noteMessage(r);

    Columns columns;
    std::list<std::string> rows;
    if (exportSex(t, columns, rows, r, "after the import") != 0) {
        return 1;
    }
    std::cout << "   exportData: columns " << columnNames(columns.items) << "; rows "
              << quotedRows(rows) << "\n";
    if (rows != sexes) {
        return fail("exporting the imported base data of Sex");
    }

    r = t.sex.importData(columns.items, rows);
    if (r.rCode != RUN_SUCCESS) {
        return fail("re-importing the exported base data of Sex", r);
    }
    Columns columnsAgain;
    std::list<std::string> rowsAgain;
    if (exportSex(t, columnsAgain, rowsAgain, r, "after the re-import") != 0) {
        return 1;
    }
    std::cout << "   re-import of the exported lists, then exportData: columns "
              << columnNames(columnsAgain.items) << "; rows " << quotedRows(rowsAgain) << "\n";
    if (rowsAgain != rows || columnNames(columnsAgain.items) != columnNames(columns.items)) {
        return fail("re-importing the exported base data of Sex unchanged");
    }
    std::cout << "   the same rows: the table was rebuilt and filled again with them\n";
    return 0;
}

}  // namespace

int runRowData(const std::string& workFolder)
{
    std::cout << "row data:\n";
    const int previousProject = M_ProjectDAO::getCurrProjectID();
    Rows t;
    const int failed = stepModel(t) != 0 || stepInstance(t, workFolder) != 0 ||
                       stepRows(t) != 0 || stepBlob(t) != 0 || stepBaseData(t) != 0;
    M_ProjectDAO::setCurrProjectID(previousProject);
    return failed;
}

}  // namespace host
