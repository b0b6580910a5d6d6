// Cost of the catalog's finders and saves through the library, against raw
// SQLite.
//
//   finder_bench [runs]
//
// For N = 1,000 and 10,000 rows a configuration database is built through
// the library: N projects (GBK names, distinct update times), a model with
// one root folder and N / 10 tables of ten columns each, so that
// "T_M_Project" and "T_M_NormalColumn" hold N rows each. The library works
// on that file, the baseline on a file copy of it taken before anything is
// measured; the saves run on a third pair of copies of the 1,000-row
// fixture, so that the finders always read the fixture as it was built.
// Measured, each as many calls in a row:
//
//   save of a new project    M_ProjectDAO::save() of a new project (a new
//                            GUID as its UID);
//   update of a stored one   M_ProjectDAO::save() of a loaded project with
//                            a changed focus and open time;
//   save of a new column     M_NormalColumnDAO::save() of a new column of
//                            a stored table, with a current project set,
//                            whose update time every such save stamps;
//   FindByID                 M_ProjectDAO::FindByID, keys all over the table;
//   FindByName               M_ProjectDAO::FindByName of a name without a
//                            wildcard, which the index on "Name" serves;
//   FindAll                  M_ProjectDAO::FindAll, all N projects, latest
//                            update first;
//   column finder            M_NormalColumnDAO::FindByT_M_EntityTableID,
//                            ten columns a call.
//
// The baseline issues the statements that the service library issues for
// each of them, with the same SQL text, prepared once and kept, on a
// connection set up as the platform layer's (journal_mode=WAL,
// synchronous=NORMAL, every statement in autocommit, double-quoted strings
// refused, a GBK-aware case-sensitive like of its own in place of SQLite's),
// binding integers as integers and reading columns by their type, and builds
// the same DAO objects from the rows (a new M_ProjectDAO per project row,
// filled as the mapper fills it). The column save makes the reads that the
// library's makes (the table, its model relations and models, the current
// project), inserts the column and stamps the project. The library's look-up
// of the real table name in sqlite_master is not part of the baseline: the
// statements it stands for are.
//
// Each finder is first run once on both sides and the objects compared
// member by member; the saves are followed by a comparison of both files.
// The number of calls per sample is set in the first run so that the
// baseline's sample takes at least 20 ms; each side and operation is then
// measured `runs` times (default 5), the sides taking turns at going first,
// and the best sample counts. Only ratios are printed, library over
// baseline, in the form of a table; a ratio above 1.5 fails the run.
//
// Exit codes: 0 fine, 1 a ratio above 1.5, 2 the fixture or an operation
// went wrong or the two sides disagree (a readable line says what), 64 bad
// arguments.
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "DAO.h"
#include "M_EntityModelDAO.h"
#include "M_EntityTableDAO.h"
#include "M_FolderDAO.h"
#include "M_NormalColumnDAO.h"
#include "M_ProjectDAO.h"
#include "M_R_ModelTableDAO.h"
#include "VantorNew.h"
#include "VtrSession.h"
#include "VtrWinApi.h"

using namespace VantorSpace;
using namespace vtrbench;

namespace {

const char* const kProgram = "finder_bench";
const std::vector<int> kSizes = {1000, 10000};
const int kColumnsPerTable = 10;
const double kMaxRatio = 1.5;
/// The least time a baseline sample takes: calls are added until it does.
const double kMinSampleSeconds = 0.020;
/// The most calls in one sample, whatever the calibration finds.
const int kMaxCalls = 1 << 22;
/// How many objects of each finder the check before each sample compares.
const int kChecks = 16;
/// How many stored projects the updates go round.
const int kUpdateTargets = 100;
const int kDefaultRuns = 5;
const int kMaxRuns = 20;
const char* const kStampFormat = "%Y-%m-%d %H:%M:%S";

// ----------------------------------------------------------------- SQL --
// The statements as the service library builds them.

const std::string kProjectSelect =
    "SELECT \"id\", \"Author\", \"CreateTime\", \"Focus\", \"Name\", \"OpenTime\", \"Type\", "
    "\"UID\", \"UpdateTime\" FROM \"T_M_Project\"";
const std::string kProjectByID = kProjectSelect + " WHERE \"id\" = ? ORDER BY \"id\" ASC";
const std::string kProjectsByName = kProjectSelect + " WHERE \"Name\" = ? ORDER BY \"id\" ASC";
const std::string kAllProjects = kProjectSelect + " ORDER BY \"UpdateTime\" DESC, \"id\" ASC";
const std::string kInsertProject =
    "INSERT INTO \"T_M_Project\" (\"Author\", \"CreateTime\", \"Focus\", \"Name\", "
    "\"OpenTime\", \"Type\", \"UID\", \"UpdateTime\") VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
const std::string kUpdateProject =
    "UPDATE \"T_M_Project\" SET \"Author\" = ?, \"CreateTime\" = ?, \"Focus\" = ?, "
    "\"Name\" = ?, \"OpenTime\" = ?, \"Type\" = ?, \"UID\" = ?, \"UpdateTime\" = ? "
    "WHERE \"id\" = ?";
const std::string kStampProject = "UPDATE \"T_M_Project\" SET \"UpdateTime\" = ? WHERE \"id\" = ?";
const std::string kTableByID =
    "SELECT \"id\", \"AddVersion\", \"CountType\", \"DelVersion\", \"Description\", "
    "\"DisplayName\", \"InnerName\", \"IsDeleted\", \"Name\", \"Type\", \"Version\", "
    "\"WhiteBoxType\" FROM \"T_M_EntityTable\" WHERE \"id\" = ? ORDER BY \"id\" ASC";
const std::string kModelTablesOfTable =
    "SELECT \"id\", \"T_M_EntityModelID\", \"T_M_EntityTableID\" FROM \"T_M_R_ModelTable\" "
    "WHERE \"T_M_EntityTableID\" = ? ORDER BY \"id\" ASC";
const std::string kModelByID =
    "SELECT \"id\", \"CreateTime\", \"Description\", \"DisplayName\", \"IsDeleted\", "
    "\"IsReleased\", \"IsVersionLocked\", \"Name\", \"RProjectID\", \"Type\", \"UpdateTime\", "
    "\"Version\" FROM \"T_M_EntityModel\" WHERE \"id\" = ? ORDER BY \"id\" ASC";
const std::string kColumnNames =
    "\"AddVersion\", \"DataType\", \"DefaultValue\", \"DelVersion\", \"Description\", "
    "\"DisplayName\", \"FkTableID\", \"FkType\", \"InnerName\", \"InterfaceAttrType\", "
    "\"IsAutoIncrement\", \"IsDeleted\", \"IsFindKey\", \"IsIndex\", \"IsOnly\", \"MIsPk_2\", "
    "\"MaxLength\", \"MinLength\", \"Name\", \"NumLength\", \"NumPresision\", "
    "\"T_M_EntityTableID\", \"T_M_EntityViewID\", \"Version\"";
const std::string kColumnsOfTable = "SELECT \"id\", " + kColumnNames +
                                    " FROM \"T_M_NormalColumn\" WHERE \"T_M_EntityTableID\" = ? "
                                    "ORDER BY \"id\" ASC";
const std::string kInsertColumn = "INSERT INTO \"T_M_NormalColumn\" (" + kColumnNames +
                                  ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                  "?, ?, ?, ?, ?, ?, ?, ?)";

/// Objects found, freed when the list goes.
template <class T>
struct Owned {
    std::list<T*> items;
    Owned() = default;
    ~Owned() { T_deletePtrList(items); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
};

// ------------------------------------------------------------ baseline --

/// Byte length of the GBK character at `p`: 2 for a lead byte with a trail
/// byte after it, else 1.
size_t gbkCharLen(const unsigned char* p, const unsigned char* end)
{
    return *p >= 0x81 && *p <= 0xFE && p + 1 < end ? 2 : 1;
}

/// LIKE over GBK text as the platform layer matches it: case-sensitive,
/// "%" any run of characters, "_" one character (a double-byte character
/// counts as one). Plain backtracking: the finders measured here never
/// reach it, it only keeps the connection set up like the library's.
bool gbkLike(const unsigned char* p, const unsigned char* pend, const unsigned char* s,
             const unsigned char* send)
{
    while (p < pend) {
        if (*p == '%') {
            while (p < pend && *p == '%') {
                ++p;
            }
            if (p == pend) {
                return true;
            }
            for (const unsigned char* from = s; from < send; from += gbkCharLen(from, send)) {
                if (gbkLike(p, pend, from, send)) {
                    return true;
                }
            }
            return false;
        }
        if (s == send) {
            return false;
        }
        const size_t textLen = gbkCharLen(s, send);
        if (*p == '_') {
            ++p;
        } else {
            const size_t patLen = gbkCharLen(p, pend);
            if (patLen != textLen || std::memcmp(p, s, patLen) != 0) {
                return false;
            }
            p += patLen;
        }
        s += textLen;
    }
    return s == send;
}

void gbkLikeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    (void)argc;
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const unsigned char* pat = sqlite3_value_text(argv[0]);
    const int pn = sqlite3_value_bytes(argv[0]);
    const unsigned char* str = sqlite3_value_text(argv[1]);
    const int sn = sqlite3_value_bytes(argv[1]);
    sqlite3_result_int(ctx, gbkLike(pat, pat + pn, str, str + sn) ? 1 : 0);
}

/// One statement prepared once and kept; parameters are bound by type and
/// text parameters without a copy (each call steps the statement to its end
/// before the text it was given goes).
class Prepared {
public:
    Prepared(Db& db, const std::string& sql) : _db(db.get()), _sql(sql)
    {
        if (sqlite3_prepare_v3(_db, sql.c_str(), static_cast<int>(sql.size()),
                               SQLITE_PREPARE_PERSISTENT, &_stmt, nullptr) != SQLITE_OK) {
            const std::string msg = sqlite3_errmsg(_db);
            sqlite3_finalize(_stmt);
            throw BenchError("preparing " + sql + ": " + msg);
        }
    }
    ~Prepared() { sqlite3_finalize(_stmt); }
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;

    /// Ready for a new run.
    Prepared& reset()
    {
        sqlite3_reset(_stmt);
        return *this;
    }
    Prepared& bind(int index, long long value)
    {
        sqlite3_bind_int64(_stmt, index, value);
        return *this;
    }
    Prepared& bind(int index, const std::string& value)
    {
        sqlite3_bind_text(_stmt, index, value.data(), static_cast<int>(value.size()),
                          SQLITE_STATIC);
        return *this;
    }

    /// The next row; false when done.
    bool row()
    {
        const int rc = sqlite3_step(_stmt);
        if (rc == SQLITE_ROW) {
            return true;
        }
        if (rc != SQLITE_DONE) {
            throw BenchError(_sql + ": " + sqlite3_errmsg(_db));
        }
        return false;
    }
    /// Runs a statement that returns no row.
    void run()
    {
        while (row()) {
        }
    }

    int integer(int column) { return sqlite3_column_int(_stmt, column); }
    void text(int column, std::string& out)
    {
        const unsigned char* t = sqlite3_column_text(_stmt, column);
        const int n = sqlite3_column_bytes(_stmt, column);
        out.assign(t ? reinterpret_cast<const char*>(t) : "", t ? static_cast<size_t>(n) : 0);
    }

private:
    sqlite3* _db;
    sqlite3_stmt* _stmt = nullptr;
    std::string _sql;
};

/// A new GUID text for the UID of a new project, in the form the system
/// gives its UIDs.
std::string newGuid()
{
    GUID guid;
    if (CoCreateGuid(&guid) != S_OK) {
        throw BenchError("baseline: CoCreateGuid failed");
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%08X-%04X-%04x-%02X%02X-%02X%02X%02X%02X%02X%02X",
                  static_cast<unsigned>(guid.Data1), static_cast<unsigned>(guid.Data2),
                  static_cast<unsigned>(guid.Data3), guid.Data4[0], guid.Data4[1],
                  guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6],
                  guid.Data4[7]);
    return buf;
}

/// The finders and saves as prepared SQLite statements on a connection of
/// the bench's own to one file, set up like the platform layer's.
class Baseline {
public:
    explicit Baseline(const std::string& dbPath)
        : _db(dbPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX),
          _ready(setUp(_db)),
          _projectByID(_db, kProjectByID),
          _projectsByName(_db, kProjectsByName),
          _allProjects(_db, kAllProjects),
          _insertProject(_db, kInsertProject),
          _updateProject(_db, kUpdateProject),
          _stampProject(_db, kStampProject),
          _tableByID(_db, kTableByID),
          _modelTablesOfTable(_db, kModelTablesOfTable),
          _modelByID(_db, kModelByID),
          _columnsOfTable(_db, kColumnsOfTable),
          _insertColumn(_db, kInsertColumn)
    {
    }

    /// M_ProjectDAO::FindByID: a new object, null when there is none.
    M_ProjectDAO* projectByID(int id)
    {
        M_ProjectDAO* found = nullptr;
        for (_projectByID.reset().bind(1, id); _projectByID.row();) {
            if (found == nullptr) {
                found = project(_projectByID);
            }
        }
        return found;
    }

    /// M_ProjectDAO::FindByName of a name without a wildcard.
    void projectsByName(const std::string& name, std::list<M_ProjectDAO*>& out)
    {
        for (_projectsByName.reset().bind(1, name); _projectsByName.row();) {
            out.push_back(project(_projectsByName));
        }
    }

    /// M_ProjectDAO::FindAll: latest update first.
    void allProjects(std::list<M_ProjectDAO*>& out)
    {
        for (_allProjects.reset(); _allProjects.row();) {
            out.push_back(project(_allProjects));
        }
    }

    /// M_NormalColumnDAO::FindByT_M_EntityTableID.
    void columnsOfTable(int tableID, std::list<M_NormalColumnDAO*>& out)
    {
        for (_columnsOfTable.reset().bind(1, tableID); _columnsOfTable.row();) {
            out.push_back(column(_columnsOfTable));
        }
    }

    /// M_ProjectDAO::save: a new project, or one whose UID is short, gets a
    /// new GUID; a new one is inserted, a stored one rewritten.
    void saveProject(M_ProjectDAO& p)
    {
        if (p._ID <= 0 || p._uID.size() < 32) {
            p._uID = newGuid();
        }
        if (p._ID < 1) {
            bindProject(_insertProject.reset(), p).run();
            p._ID = static_cast<int>(sqlite3_last_insert_rowid(_db.get()));
            return;
        }
        bindProject(_updateProject.reset(), p).bind(9, p._ID).run();
        expectOneChange("update of project " + std::to_string(p._ID));
    }

    /// M_NormalColumnDAO::save of a new column: its table and the table's
    /// models read (the highest version tells whether the table belongs to
    /// a data dictionary), the column inserted under its physical name, the
    /// current project `projectID` read and its update time stamped.
    void saveNewColumn(M_NormalColumnDAO& c, int projectID)
    {
        if (c._ID >= 1 || c._t_M_EntityTableID <= 0) {
            throw BenchError("baseline: a column save of a stored column or without a table");
        }
        const std::unique_ptr<M_EntityTableDAO> table(tableByID(c._t_M_EntityTableID));
        if (!table) {
            throw BenchError("baseline: table " + std::to_string(c._t_M_EntityTableID) +
                             " not found");
        }
        table->_belongToDictionaryModel = ownerIsDictionary(table->_ID) ? 1 : 0;

        c._innerName = c._name + "_" + std::to_string(c._addVersion);
        bindColumn(_insertColumn.reset(), c).run();
        c._ID = static_cast<int>(sqlite3_last_insert_rowid(_db.get()));

        const std::string stamp = catalog::localTime(kStampFormat);
        const std::unique_ptr<M_ProjectDAO> project(projectByID(projectID));
        if (!project) {
            throw BenchError("baseline: the current project " + std::to_string(projectID) +
                             " not found");
        }
        _stampProject.reset().bind(1, stamp).bind(2, project->_ID).run();
        expectOneChange("stamp of project " + std::to_string(project->_ID));
        if (table->_belongToDictionaryModel == 1) {
            throw BenchError("baseline: the fixture's table belongs to a data dictionary");
        }
    }

private:
    static bool setUp(Db& db)
    {
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        if (sqlite3_create_function(db.get(), "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                    nullptr, gbkLikeFunction, nullptr, nullptr) != SQLITE_OK) {
            throw BenchError("baseline: cannot register like");
        }
        openLikePlatform(db);
        return true;
    }

    static M_ProjectDAO* project(Prepared& st)
    {
        M_ProjectDAO* p = new M_ProjectDAO();
        p->_ID = st.integer(0);
        st.text(1, p->_author);
        st.text(2, p->_createTime);
        p->_focus = st.integer(3);
        st.text(4, p->_name);
        st.text(5, p->_openTime);
        p->_type = st.integer(6);
        st.text(7, p->_uID);
        st.text(8, p->_updateTime);
        return p;
    }

    static M_NormalColumnDAO* column(Prepared& st)
    {
        M_NormalColumnDAO* c = new M_NormalColumnDAO();
        c->_ID = st.integer(0);
        c->_addVersion = st.integer(1);
        c->_dataType = st.integer(2);
        st.text(3, c->_defaultValue);
        c->_delVersion = st.integer(4);
        st.text(5, c->_description);
        st.text(6, c->_displayName);
        c->_fkTableID = st.integer(7);
        c->_fkType = st.integer(8);
        st.text(9, c->_innerName);
        c->_interfaceAttrType = st.integer(10);
        c->_isAutoIncrement = st.integer(11);
        c->_isDeleted = st.integer(12);
        c->_isFindKey = st.integer(13);
        c->_isIndex = st.integer(14);
        c->_isOnly = st.integer(15);
        c->_isPk = st.integer(16);
        c->_maxLength = st.integer(17);
        c->_minLength = st.integer(18);
        st.text(19, c->_name);
        c->_numLength = st.integer(20);
        c->_numPresision = st.integer(21);
        c->_t_M_EntityTableID = st.integer(22);
        c->_t_M_EntityViewID = st.integer(23);
        c->_version = st.integer(24);
        return c;
    }

    static Prepared& bindProject(Prepared& st, const M_ProjectDAO& p)
    {
        return st.bind(1, p._author)
            .bind(2, p._createTime)
            .bind(3, p._focus)
            .bind(4, p._name)
            .bind(5, p._openTime)
            .bind(6, p._type)
            .bind(7, p._uID)
            .bind(8, p._updateTime);
    }

    static Prepared& bindColumn(Prepared& st, const M_NormalColumnDAO& c)
    {
        return st.bind(1, c._addVersion)
            .bind(2, c._dataType)
            .bind(3, c._defaultValue)
            .bind(4, c._delVersion)
            .bind(5, c._description)
            .bind(6, c._displayName)
            .bind(7, c._fkTableID)
            .bind(8, c._fkType)
            .bind(9, c._innerName)
            .bind(10, c._interfaceAttrType)
            .bind(11, c._isAutoIncrement)
            .bind(12, c._isDeleted)
            .bind(13, c._isFindKey)
            .bind(14, c._isIndex)
            .bind(15, c._isOnly)
            .bind(16, c._isPk)
            .bind(17, c._maxLength)
            .bind(18, c._minLength)
            .bind(19, c._name)
            .bind(20, c._numLength)
            .bind(21, c._numPresision)
            .bind(22, c._t_M_EntityTableID)
            .bind(23, c._t_M_EntityViewID)
            .bind(24, c._version);
    }

    M_EntityTableDAO* tableByID(int id)
    {
        M_EntityTableDAO* found = nullptr;
        for (_tableByID.reset().bind(1, id); _tableByID.row();) {
            if (found != nullptr) {
                continue;
            }
            Prepared& st = _tableByID;
            found = new M_EntityTableDAO();
            found->_ID = st.integer(0);
            found->_addVersion = st.integer(1);
            found->_countType = st.integer(2);
            found->_delVersion = st.integer(3);
            st.text(4, found->_description);
            st.text(5, found->_displayName);
            st.text(6, found->_innerName);
            found->_isDeleted = st.integer(7);
            st.text(8, found->_name);
            found->_type = st.integer(9);
            found->_version = st.integer(10);
            st.text(11, found->_whiteBoxType);
        }
        return found;
    }

    /// Whether the model of the highest version (above 0) among those that
    /// hold table `tableID` is a data dictionary.
    bool ownerIsDictionary(int tableID)
    {
        Owned<M_R_ModelTableDAO> relations;
        for (_modelTablesOfTable.reset().bind(1, tableID); _modelTablesOfTable.row();) {
            M_R_ModelTableDAO* r = new M_R_ModelTableDAO();
            r->_ID = _modelTablesOfTable.integer(0);
            r->_t_M_EntityModelID = _modelTablesOfTable.integer(1);
            r->_t_M_EntityTableID = _modelTablesOfTable.integer(2);
            relations.items.push_back(r);
        }
        std::unique_ptr<M_EntityModelDAO> chosen;
        for (const M_R_ModelTableDAO* r : relations.items) {
            std::unique_ptr<M_EntityModelDAO> model(modelByID(r->_t_M_EntityModelID));
            const int best = chosen ? chosen->_version : 0;
            if (model && model->_version > best) {
                chosen = std::move(model);
            }
        }
        return chosen && chosen->_type == ENTITY_MODEL_TYPE_DICTIONARY;
    }

    M_EntityModelDAO* modelByID(int id)
    {
        M_EntityModelDAO* found = nullptr;
        for (_modelByID.reset().bind(1, id); _modelByID.row();) {
            if (found != nullptr) {
                continue;
            }
            Prepared& st = _modelByID;
            found = new M_EntityModelDAO();
            found->_ID = st.integer(0);
            st.text(1, found->_createTime);
            st.text(2, found->_description);
            st.text(3, found->_displayName);
            found->_isDeleted = st.integer(4);
            found->_isReleased = st.integer(5);
            found->_isVersionLocked = st.integer(6);
            st.text(7, found->_name);
            found->_rProjectID = st.integer(8);
            found->_type = st.integer(9);
            st.text(10, found->_updateTime);
            found->_version = st.integer(11);
        }
        return found;
    }

    void expectOneChange(const std::string& what)
    {
        if (sqlite3_changes(_db.get()) != 1) {
            throw BenchError("baseline: the " + what + " changed " +
                             std::to_string(sqlite3_changes(_db.get())) + " rows");
        }
    }

    Db _db;
    bool _ready;  ///< set up before any statement is prepared
    Prepared _projectByID, _projectsByName, _allProjects, _insertProject, _updateProject,
        _stampProject, _tableByID, _modelTablesOfTable, _modelByID, _columnsOfTable,
        _insertColumn;
};

// ------------------------------------------------------------- compare --

template <typename T>
void same(std::string& diff, const char* member, const T& library, const T& baseline)
{
    if (diff.empty() && !(library == baseline)) {
        diff = std::string(member) + " differs";
    }
}

/// "" when the two projects hold the same members, else the first that
/// differs.
std::string projectDiff(const M_ProjectDAO& a, const M_ProjectDAO& b)
{
    std::string d;
    same(d, "_ID", a._ID, b._ID);
    same(d, "_author", a._author, b._author);
    same(d, "_createTime", a._createTime, b._createTime);
    same(d, "_focus", a._focus, b._focus);
    same(d, "_name", a._name, b._name);
    same(d, "_openTime", a._openTime, b._openTime);
    same(d, "_type", a._type, b._type);
    same(d, "_uID", a._uID, b._uID);
    same(d, "_updateTime", a._updateTime, b._updateTime);
    same(d, "_daoKind", a._daoKind, b._daoKind);
    return d;
}

std::string columnDiff(const M_NormalColumnDAO& a, const M_NormalColumnDAO& b)
{
    std::string d;
    same(d, "_ID", a._ID, b._ID);
    same(d, "_addVersion", a._addVersion, b._addVersion);
    same(d, "_dataType", a._dataType, b._dataType);
    same(d, "_defaultValue", a._defaultValue, b._defaultValue);
    same(d, "_delVersion", a._delVersion, b._delVersion);
    same(d, "_description", a._description, b._description);
    same(d, "_displayName", a._displayName, b._displayName);
    same(d, "_fkTableID", a._fkTableID, b._fkTableID);
    same(d, "_fkType", a._fkType, b._fkType);
    same(d, "_innerName", a._innerName, b._innerName);
    same(d, "_interfaceAttrType", a._interfaceAttrType, b._interfaceAttrType);
    same(d, "_isAutoIncrement", a._isAutoIncrement, b._isAutoIncrement);
    same(d, "_isDeleted", a._isDeleted, b._isDeleted);
    same(d, "_isFindKey", a._isFindKey, b._isFindKey);
    same(d, "_isIndex", a._isIndex, b._isIndex);
    same(d, "_isOnly", a._isOnly, b._isOnly);
    same(d, "_isPk", a._isPk, b._isPk);
    same(d, "_maxLength", a._maxLength, b._maxLength);
    same(d, "_minLength", a._minLength, b._minLength);
    same(d, "_name", a._name, b._name);
    same(d, "_numLength", a._numLength, b._numLength);
    same(d, "_numPresision", a._numPresision, b._numPresision);
    same(d, "_t_M_EntityTableID", a._t_M_EntityTableID, b._t_M_EntityTableID);
    same(d, "_t_M_EntityViewID", a._t_M_EntityViewID, b._t_M_EntityViewID);
    same(d, "_version", a._version, b._version);
    same(d, "_daoKind", a._daoKind, b._daoKind);
    return d;
}

/// Throws unless both sides found `expected` objects and each pair holds
/// the same members.
template <typename T>
void expectSameObjects(const std::list<T*>& library, const std::list<T*>& baseline,
                       size_t expected, std::string (*diff)(const T&, const T&),
                       const std::string& what)
{
    if (library.size() != expected || baseline.size() != expected) {
        throw BenchError(what + ": the library found " + std::to_string(library.size()) +
                         " objects, the baseline " + std::to_string(baseline.size()) +
                         ", expected " + std::to_string(expected));
    }
    auto b = baseline.begin();
    size_t number = 1;
    for (auto l = library.begin(); l != library.end(); ++l, ++b, ++number) {
        const std::string d = diff(**l, **b);
        if (!d.empty()) {
            throw BenchError(what + ": object " + std::to_string(number) + " (key " +
                             std::to_string((*l)->_ID) + "): " + d +
                             " between the library and the baseline");
        }
    }
}

/// Every row of `sql` as text, columns joined by "|".
std::vector<std::string> rowsAsText(const std::string& dbPath, const std::string& sql)
{
    Db db(dbPath, SQLITE_OPEN_READONLY);
    Statement st(db, sql);
    std::vector<std::string> rows;
    for (st.fresh(); st.row();) {
        rows.push_back(st.joined("|"));
    }
    return rows;
}

/// Throws unless both files give the same rows for `sql`.
void expectSameRows(const std::string& library, const std::string& baseline,
                    const std::string& sql, const std::string& what)
{
    const std::vector<std::string> a = rowsAsText(library, sql);
    const std::vector<std::string> b = rowsAsText(baseline, sql);
    if (a.size() != b.size()) {
        throw BenchError(what + ": the library's file gives " + std::to_string(a.size()) +
                         " rows, the baseline's " + std::to_string(b.size()));
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            throw BenchError(what + ": row " + std::to_string(i + 1) + " is \"" + a[i] +
                             "\" in the library's file, \"" + b[i] + "\" in the baseline's");
        }
    }
}

// ------------------------------------------------------------- fixture --

/// What a fixture holds that the runs need.
struct Fixture {
    int rows = 0;                  ///< projects, and columns
    int currentProject = 0;        ///< stamped by the column saves
    int modelVersion = 0;          ///< the version of the fixture's model
    std::vector<int> projectIDs;   ///< every project's key, in key order
    std::vector<std::string> names;  ///< every project's name, in key order
    std::vector<int> tableIDs;     ///< every table's key, in key order
};

/// A distinct time stamp for row `i` of `n` (n up to 50,000), in an order
/// unlike the keys'.
std::string spreadStamp(int i, int n)
{
    const long long s = static_cast<long long>(i) * 7919 % n * 37;
    char buf[32];
    std::snprintf(buf, sizeof buf, "2024-01-%02lld %02lld:%02lld:%02lld", 1 + s / 86400,
                  s / 3600 % 24, s / 60 % 60, s % 60);
    return buf;
}

/// Builds the configuration database at `dbPath` through the library and
/// leaves it the current one: `rows` projects, the first of them the current
/// project holding a model "Bench" of type 1 with a root folder "Main" that
/// files rows / 10 tables of ten columns each.
void buildFixture(const std::string& dbPath, int rows)
{
    QuietStdout quiet;
    createConfigDB(dbPath);
    for (int i = 0; i < rows; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "项目%05d", i);
        M_ProjectDAO project;
        project._author = "作者" + std::to_string(i % 37);
        project._createTime = spreadStamp(rows - 1 - i, rows);
        project._focus = i % 3;
        project._updateTime = spreadStamp(i, rows);
        project._name = name;
        project._type = 1 + i % 4;
        check(project.save(0), std::string("storing the project ") + name);
        if (i == 0) {
            M_ProjectDAO::setCurrProjectID(project._ID);
        }
    }
    M_ProjectDAO* current = nullptr;
    check(M_ProjectDAO::FindByID(M_ProjectDAO::getCurrProjectID(), current),
          "reading the current project");
    const std::unique_ptr<M_ProjectDAO> project(current);
    if (!project) {
        throw BenchError("fixture: the current project is not there");
    }
    M_EntityModelDAO model;
    addModel(*project, model, "Bench", 1);
    M_FolderDAO folder;
    addRootFolder(model, folder);
    const int types[] = {COLUMN_DATA_STRING, COLUMN_DATA_INT, COLUMN_DATA_DOUBLE};
    for (int t = 0; t < rows / kColumnsPerTable; ++t) {
        M_EntityTableDAO table;
        table._name = tableName(t);
        table._description = "数据类" + std::to_string(t);
        check(folder.addM_EntityTableDAO(&table), "filing table " + table._name);
        for (int c = 0; c < kColumnsPerTable; ++c) {
            M_NormalColumnDAO column;
            column._name = "C" + std::to_string(c + 1);
            column._dataType = types[c % 3];
            column._displayName = "属性" + std::to_string(c + 1);
            column._defaultValue = c % 3 == 1 ? std::to_string(c) : "";
            check(table.addNormalColumnDAO(&model, &column, 0),
                  "adding column " + column._name + " to " + table._name);
        }
    }
}

/// Reads what the runs need from the fixture file and checks its shape:
/// `rows` projects with distinct names, `rows` columns, ten to a table,
/// one model, and a name look-up that the index on "Name" serves.
Fixture readFixture(const std::string& dbPath, int rows)
{
    Fixture fx;
    fx.rows = rows;
    fx.currentProject = M_ProjectDAO::getCurrProjectID();
    Db db(dbPath, SQLITE_OPEN_READONLY);
    const std::string where = "fixture of " + std::to_string(rows) + " rows: ";
    {
        Statement st(db, "SELECT \"id\", \"Name\" FROM \"T_M_Project\" ORDER BY \"id\"");
        for (st.fresh(); st.row();) {
            fx.projectIDs.push_back(static_cast<int>(st.integer(0)));
            fx.names.push_back(st.text(1));
        }
    }
    {
        Statement st(db, "SELECT \"T_M_EntityTableID\", count(*) FROM \"T_M_NormalColumn\" "
                         "GROUP BY \"T_M_EntityTableID\" ORDER BY \"T_M_EntityTableID\"");
        for (st.fresh(); st.row();) {
            if (st.integer(1) != kColumnsPerTable) {
                throw BenchError(where + "table " + std::to_string(st.integer(0)) + " has " +
                                 std::to_string(st.integer(1)) + " columns");
            }
            fx.tableIDs.push_back(static_cast<int>(st.integer(0)));
        }
    }
    const long long names = queryNumber(db, "SELECT count(DISTINCT \"Name\") FROM \"T_M_Project\"");
    const long long tables = queryNumber(db, "SELECT count(*) FROM \"T_M_EntityTable\"");
    const long long models = queryNumber(db, "SELECT count(*) FROM \"T_M_EntityModel\"");
    fx.modelVersion = static_cast<int>(
        queryNumber(db, "SELECT \"Version\" FROM \"T_M_EntityModel\" ORDER BY \"id\" LIMIT 1"));
    if (static_cast<int>(fx.projectIDs.size()) != rows || names != rows ||
        static_cast<int>(fx.tableIDs.size()) != rows / kColumnsPerTable ||
        tables != rows / kColumnsPerTable || models != 1) {
        throw BenchError(where + std::to_string(fx.projectIDs.size()) + " projects (" +
                         std::to_string(names) + " names), " + std::to_string(tables) +
                         " tables (" + std::to_string(fx.tableIDs.size()) + " with columns), " +
                         std::to_string(models) + " models; expected " + std::to_string(rows) +
                         ", " + std::to_string(rows / kColumnsPerTable) + ", 1");
    }
    if (fx.projectIDs.empty() || fx.currentProject != fx.projectIDs.front()) {
        throw BenchError(where + "the current project is not the first one");
    }
    std::string plan;
    {
        Statement st(db, "EXPLAIN QUERY PLAN " + kProjectsByName);
        for (st.fresh(); st.row();) {
            plan += st.text(3) + "; ";
        }
    }
    if (plan.find("USING INDEX IX_T_M_Project_Name") == std::string::npos) {
        throw BenchError(where + "the name look-up is not served by the index on Name: " + plan);
    }
    return fx;
}

// -------------------------------------------------------------- runs --

enum Read { BY_ID, BY_NAME, ALL, COLUMNS, READS };
const std::vector<std::string> kReadNames = {"FindByID", "FindByName", "FindAll",
                                             "FindByT_M_EntityTableID"};
enum Save { NEW_PROJECT, UPDATE_PROJECT, NEW_COLUMN, SAVES };
const std::vector<std::string> kSaveNames = {"new project", "project update", "new column"};

/// The seconds that `count` calls of `call(k)`, k = 0, 1, ..., take.
template <typename Call>
double sample(int count, Call&& call)
{
    return timed([&] {
        for (int k = 0; k < count; ++k) {
            call(k);
        }
    });
}

/// The number of calls that makes a sample of `call` take at least
/// kMinSampleSeconds.
template <typename Call>
int calibrate(Call&& call, const std::string& what)
{
    int count = 4;
    for (;;) {
        const double t = sample(count, call);
        if (t >= kMinSampleSeconds) {
            return count;
        }
        if (count >= kMaxCalls) {
            throw BenchError(what + ": " + std::to_string(count) +
                             " calls take no measurable time");
        }
        count = t <= 0 ? count * 16
                       : std::min(kMaxCalls, std::max(count * 2, static_cast<int>(
                                                           count * 1.25 * kMinSampleSeconds / t)));
    }
}

/// The element `k` of the keys or names spread over the whole list.
template <typename T>
const T& spread(const std::vector<T>& items, int k)
{
    return items[static_cast<size_t>((static_cast<long long>(k) * 7919 + 13) %
                                     static_cast<long long>(items.size()))];
}

void expectNoFailures(int failures, const std::string& what)
{
    if (failures != 0) {
        throw BenchError("library: " + std::to_string(failures) + " calls of " + what +
                         " failed or found nothing");
    }
}

/// A session on the library's file `path`, held for the whole bench so that
/// the library's connection to it, with its statements and page cache,
/// stays open while the current configuration database moves to the other
/// files, as it would in a host that keeps its databases open.
std::unique_ptr<VtrSession> holdOpen(const std::string& path)
{
    VtrSession* session = nullptr;
    check(VtrService::instance()->createSession(path, session), "opening a session on " + path);
    return std::unique_ptr<VtrSession>(session);
}

/// The files and connections of one size of the finders.
struct ReadSide {
    Fixture fx;
    std::string libraryDb;
    std::unique_ptr<VtrSession> held;  ///< keeps the library's connection open
    std::unique_ptr<Baseline> baseline;
    std::vector<int> calls = std::vector<int>(READS, 0);  ///< per sample, set in the first run
};

/// One run of every finder at one size; a check before each, then one
/// sample of each side (which goes first alternates with `r`).
void runReads(ReadSide& side, int r, Best& best)
{
    const Fixture& fx = side.fx;
    Baseline& base = *side.baseline;
    const std::string size = std::to_string(fx.rows) + " rows";
    check(VantorNew::setCurrVtrConfigDB(side.libraryDb), "opening " + side.libraryDb);
    M_ProjectDAO::setCurrProjectID(fx.currentProject);
    const bool first = r == 0;
    const bool baselineFirst = r % 2 == 0;
    int failures = 0;

    // FindByID.
    for (int k = 0; k < kChecks; ++k) {
        const int id = k == 0 ? fx.projectIDs.back() : spread(fx.projectIDs, k);
        M_ProjectDAO* found = nullptr;
        check(M_ProjectDAO::FindByID(id, found), "library: M_ProjectDAO::FindByID");
        std::unique_ptr<M_ProjectDAO> owned(found);
        std::unique_ptr<M_ProjectDAO> raw(base.projectByID(id));
        std::list<M_ProjectDAO*> a, b;
        if (owned) {
            a.push_back(owned.get());
        }
        if (raw) {
            b.push_back(raw.get());
        }
        expectSameObjects<M_ProjectDAO>(a, b, 1, projectDiff,
                                        "FindByID(" + std::to_string(id) + ") over " + size);
    }
    auto libraryByID = [&](int k) {
        M_ProjectDAO* found = nullptr;
        const ResultMsg rm = M_ProjectDAO::FindByID(spread(fx.projectIDs, k), found);
        failures += rm.rCode != RUN_SUCCESS || found == nullptr;
        delete found;
    };
    auto baselineByID = [&](int k) { delete base.projectByID(spread(fx.projectIDs, k)); };
    if (first) {
        side.calls[BY_ID] = calibrate(baselineByID, "FindByID over " + size);
    }
    measurePair(
        best, BY_ID, first, baselineFirst, [&] { return sample(side.calls[BY_ID], libraryByID); },
        [&] { return sample(side.calls[BY_ID], baselineByID); });
    expectNoFailures(failures, "M_ProjectDAO::FindByID over " + size);

    // FindByName.
    for (int k = 0; k < kChecks; ++k) {
        const std::string& name = spread(fx.names, k);
        Owned<M_ProjectDAO> a, b;
        check(M_ProjectDAO::FindByName(name, a.items), "library: M_ProjectDAO::FindByName");
        base.projectsByName(name, b.items);
        expectSameObjects<M_ProjectDAO>(a.items, b.items, 1, projectDiff,
                                        "FindByName of a name over " + size);
    }
    auto libraryByName = [&](int k) {
        std::list<M_ProjectDAO*> found;
        const ResultMsg rm = M_ProjectDAO::FindByName(spread(fx.names, k), found);
        failures += rm.rCode != RUN_SUCCESS || found.size() != 1;
        T_deletePtrList(found);
    };
    auto baselineByName = [&](int k) {
        std::list<M_ProjectDAO*> found;
        base.projectsByName(spread(fx.names, k), found);
        T_deletePtrList(found);
    };
    if (first) {
        side.calls[BY_NAME] = calibrate(baselineByName, "FindByName over " + size);
    }
    measurePair(
        best, BY_NAME, first, baselineFirst,
        [&] { return sample(side.calls[BY_NAME], libraryByName); },
        [&] { return sample(side.calls[BY_NAME], baselineByName); });
    expectNoFailures(failures, "M_ProjectDAO::FindByName over " + size);

    // FindAll.
    {
        Owned<M_ProjectDAO> a, b;
        check(M_ProjectDAO::FindAll(a.items), "library: M_ProjectDAO::FindAll");
        base.allProjects(b.items);
        expectSameObjects<M_ProjectDAO>(a.items, b.items, static_cast<size_t>(fx.rows),
                                        projectDiff, "FindAll of " + size);
    }
    auto libraryAll = [&](int) {
        std::list<M_ProjectDAO*> found;
        const ResultMsg rm = M_ProjectDAO::FindAll(found);
        failures += rm.rCode != RUN_SUCCESS || found.size() != static_cast<size_t>(fx.rows);
        T_deletePtrList(found);
    };
    auto baselineAll = [&](int) {
        std::list<M_ProjectDAO*> found;
        base.allProjects(found);
        T_deletePtrList(found);
    };
    if (first) {
        side.calls[ALL] = calibrate(baselineAll, "FindAll of " + size);
    }
    measurePair(
        best, ALL, first, baselineFirst, [&] { return sample(side.calls[ALL], libraryAll); },
        [&] { return sample(side.calls[ALL], baselineAll); });
    expectNoFailures(failures, "M_ProjectDAO::FindAll of " + size);

    // The columns of one table.
    for (int k = 0; k < kChecks; ++k) {
        const int table = spread(fx.tableIDs, k);
        Owned<M_NormalColumnDAO> a, b;
        check(M_NormalColumnDAO::FindByT_M_EntityTableID(table, a.items),
              "library: M_NormalColumnDAO::FindByT_M_EntityTableID");
        base.columnsOfTable(table, b.items);
        expectSameObjects<M_NormalColumnDAO>(
            a.items, b.items, static_cast<size_t>(kColumnsPerTable), columnDiff,
            "FindByT_M_EntityTableID(" + std::to_string(table) + ") over " + size);
    }
    auto libraryColumns = [&](int k) {
        std::list<M_NormalColumnDAO*> found;
        const ResultMsg rm =
            M_NormalColumnDAO::FindByT_M_EntityTableID(spread(fx.tableIDs, k), found);
        failures += rm.rCode != RUN_SUCCESS || found.size() != kColumnsPerTable;
        T_deletePtrList(found);
    };
    auto baselineColumns = [&](int k) {
        std::list<M_NormalColumnDAO*> found;
        base.columnsOfTable(spread(fx.tableIDs, k), found);
        T_deletePtrList(found);
    };
    if (first) {
        side.calls[COLUMNS] = calibrate(baselineColumns, "FindByT_M_EntityTableID over " + size);
    }
    measurePair(
        best, COLUMNS, first, baselineFirst,
        [&] { return sample(side.calls[COLUMNS], libraryColumns); },
        [&] { return sample(side.calls[COLUMNS], baselineColumns); });
    expectNoFailures(failures, "M_NormalColumnDAO::FindByT_M_EntityTableID over " + size);
}

/// The files and connections of the saves.
struct SaveSide {
    Fixture fx;
    std::string libraryDb;
    std::unique_ptr<VtrSession> held;  ///< keeps the library's connection open
    std::string baselineDb;
    std::unique_ptr<Baseline> baseline;
    std::vector<int> calls = std::vector<int>(SAVES, 0);  ///< per sample
    int saved = 0;  ///< saves of each kind so far, for distinct names
};

/// What the saves of one run write: names of new projects and columns, open
/// times of the updates; `from` makes the names differ from run to run.
struct SaveTexts {
    std::vector<std::string> projectNames;
    std::vector<std::string> columnNames;
    std::vector<std::string> openTimes;
};

SaveTexts saveTexts(int from, int count)
{
    SaveTexts t;
    for (int k = 0; k < count; ++k) {
        const std::string n = std::to_string(from + k);
        t.projectNames.push_back("新项目" + n);
        t.columnNames.push_back("新属性" + n);
        t.openTimes.push_back("2025-03-01 10:" + std::to_string(10 + k % 50) + ":00");
    }
    return t;
}

/// A new column of table `table` in version `version`, named `name`.
void prepareColumn(M_NormalColumnDAO& c, const std::string& name, int table, int version)
{
    c._name = name;
    c._dataType = COLUMN_DATA_STRING;
    c._t_M_EntityTableID = table;
    c._addVersion = version;
    c._version = version;
}

/// The number of calls per save sample, found on a scratch copy of the
/// baseline's file so that the two measured files stay alike.
void calibrateSaves(SaveSide& side, const std::filesystem::path& dir)
{
    const std::string scratch = (dir / "calibration.db").string();
    copyDatabase(side.baselineDb, scratch);
    {
        Baseline base(scratch);
        const Fixture& fx = side.fx;
        const SaveTexts texts = saveTexts(0, kMaxCalls / 1024);
        std::vector<std::unique_ptr<M_ProjectDAO>> stored;
        for (int k = 0; k < kUpdateTargets; ++k) {
            stored.emplace_back(base.projectByID(spread(fx.projectIDs, k)));
        }
        int n = 0;
        side.calls[NEW_PROJECT] = calibrate(
            [&](int) {
                M_ProjectDAO p;
                p._name = texts.projectNames[static_cast<size_t>(n++) % texts.projectNames.size()];
                p._type = 1;
                base.saveProject(p);
            },
            "a new project's save");
        side.calls[UPDATE_PROJECT] = calibrate(
            [&](int k) {
                M_ProjectDAO& p = *stored[static_cast<size_t>(k % kUpdateTargets)];
                p._focus = k;
                base.saveProject(p);
            },
            "a project's update");
        side.calls[NEW_COLUMN] = calibrate(
            [&](int) {
                M_NormalColumnDAO c;
                prepareColumn(c, "Probe", fx.tableIDs.front(), fx.modelVersion);
                base.saveNewColumn(c, fx.currentProject);
            },
            "a new column's save");
    }
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::error_code ec;
        std::filesystem::remove(scratch + suffix, ec);
    }
}

/// Throws unless the library's and the baseline's files of the saves hold
/// the same projects and columns. UIDs are new GUIDs on either side and the
/// current project's stamp is the time of its last save: both are checked
/// for their form only.
void expectSameSaves(const SaveSide& side, int expectedProjects, int expectedColumns)
{
    const std::string what = "after the saves";
    const std::string current = std::to_string(side.fx.currentProject);
    expectSameRows(side.libraryDb, side.baselineDb,
                   "SELECT \"id\", \"Author\", \"CreateTime\", \"Focus\", \"Name\", \"OpenTime\", "
                   "\"Type\", length(\"UID\"), CASE WHEN \"id\" = " + current +
                       " THEN length(\"UpdateTime\") ELSE \"UpdateTime\" END "
                       "FROM \"T_M_Project\" ORDER BY \"id\"",
                   what + ", T_M_Project");
    expectSameRows(side.libraryDb, side.baselineDb,
                   "SELECT * FROM \"T_M_NormalColumn\" ORDER BY \"id\"",
                   what + ", T_M_NormalColumn");
    for (const std::string& db : {side.libraryDb, side.baselineDb}) {
        Db conn(db, SQLITE_OPEN_READONLY);
        const long long projects = queryNumber(conn, "SELECT count(*) FROM \"T_M_Project\"");
        const long long columns = queryNumber(conn, "SELECT count(*) FROM \"T_M_NormalColumn\"");
        const long long badUIDs = queryNumber(
            conn, "SELECT count(*) FROM \"T_M_Project\" WHERE length(\"UID\") <> 36");
        const long long uids =
            queryNumber(conn, "SELECT count(DISTINCT \"UID\") FROM \"T_M_Project\"");
        const long long stamped = queryNumber(
            conn, "SELECT count(*) FROM \"T_M_Project\" WHERE \"id\" = ? AND \"UpdateTime\" LIKE "
                  "'2___-__-__ __:__:__'",
            {side.fx.currentProject});
        if (projects != expectedProjects || columns != expectedColumns || badUIDs != 0 ||
            uids != projects || stamped != 1) {
            throw BenchError(what + ": " + db + " holds " + std::to_string(projects) +
                             " projects (" + std::to_string(uids) + " distinct UIDs, " +
                             std::to_string(badUIDs) + " not of 36 characters) and " +
                             std::to_string(columns) + " columns, the current project " +
                             (stamped == 1 ? "stamped" : "not stamped") + "; expected " +
                             std::to_string(expectedProjects) + " projects and " +
                             std::to_string(expectedColumns) + " columns");
        }
    }
}

/// One run of the three saves: a warm-up call of each on both sides (the
/// same rows on both), then one sample of each side.
void runSaves(SaveSide& side, int r, Best& best)
{
    const Fixture& fx = side.fx;
    Baseline& base = *side.baseline;
    check(VantorNew::setCurrVtrConfigDB(side.libraryDb), "opening " + side.libraryDb);
    M_ProjectDAO::setCurrProjectID(fx.currentProject);
    const bool first = r == 0;
    const bool baselineFirst = r % 2 == 0;
    const int calls = std::max({side.calls[NEW_PROJECT], side.calls[UPDATE_PROJECT],
                                side.calls[NEW_COLUMN]});
    const SaveTexts texts = saveTexts(side.saved, calls + 1);
    const int table = fx.tableIDs.front();
    int failures = 0;

    // The objects that the updates rewrite, loaded by each side from its file.
    Owned<M_ProjectDAO> libraryStored, baselineStored;
    for (int k = 0; k < kUpdateTargets; ++k) {
        const int id = spread(fx.projectIDs, k);
        M_ProjectDAO* found = nullptr;
        check(M_ProjectDAO::FindByID(id, found), "library: loading a project to update");
        libraryStored.items.push_back(found);
        baselineStored.items.push_back(base.projectByID(id));
    }
    expectSameObjects<M_ProjectDAO>(libraryStored.items, baselineStored.items,
                                    static_cast<size_t>(kUpdateTargets), projectDiff,
                                    "the projects to update");
    std::vector<M_ProjectDAO*> libraryTargets(libraryStored.items.begin(),
                                              libraryStored.items.end());
    std::vector<M_ProjectDAO*> baselineTargets(baselineStored.items.begin(),
                                               baselineStored.items.end());

    const std::string warmName = texts.projectNames.back();
    {
        QuietStdout quiet;
        M_ProjectDAO p;
        p._name = warmName;
        p._type = 1;
        check(p.save(0), "library: a new project's save");
        check(libraryTargets.front()->save(0), "library: a project's update");
        M_NormalColumnDAO c;
        prepareColumn(c, texts.columnNames.back(), table, fx.modelVersion);
        check(c.save(0), "library: a new column's save");
    }
    {
        M_ProjectDAO p;
        p._name = warmName;
        p._type = 1;
        base.saveProject(p);
        base.saveProject(*baselineTargets.front());
        M_NormalColumnDAO c;
        prepareColumn(c, texts.columnNames.back(), table, fx.modelVersion);
        base.saveNewColumn(c, fx.currentProject);
    }

    // A new project each call.
    foldLog(side.libraryDb);
    foldLog(side.baselineDb);
    measurePair(
        best, NEW_PROJECT, first, baselineFirst,
        [&] {
            QuietStdout quiet;
            return sample(side.calls[NEW_PROJECT], [&](int k) {
                M_ProjectDAO p;
                p._name = texts.projectNames[static_cast<size_t>(k)];
                p._type = 1;
                failures += p.save(0).rCode != RUN_SUCCESS || p._ID < 1;
            });
        },
        [&] {
            return sample(side.calls[NEW_PROJECT], [&](int k) {
                M_ProjectDAO p;
                p._name = texts.projectNames[static_cast<size_t>(k)];
                p._type = 1;
                base.saveProject(p);
            });
        });
    expectNoFailures(failures, "M_ProjectDAO::save of a new project");

    // A stored project rewritten each call.
    foldLog(side.libraryDb);
    foldLog(side.baselineDb);
    auto update = [&](std::vector<M_ProjectDAO*>& targets, int k) -> M_ProjectDAO& {
        M_ProjectDAO& p = *targets[static_cast<size_t>(k % kUpdateTargets)];
        p._focus = side.saved + k;
        p._openTime = texts.openTimes[static_cast<size_t>(k)];
        return p;
    };
    measurePair(
        best, UPDATE_PROJECT, first, baselineFirst,
        [&] {
            return sample(side.calls[UPDATE_PROJECT], [&](int k) {
                failures += update(libraryTargets, k).save(0).rCode != RUN_SUCCESS;
            });
        },
        [&] {
            return sample(side.calls[UPDATE_PROJECT],
                          [&](int k) { base.saveProject(update(baselineTargets, k)); });
        });
    expectNoFailures(failures, "M_ProjectDAO::save of a stored project");

    // A new column each call, stamping the current project.
    foldLog(side.libraryDb);
    foldLog(side.baselineDb);
    measurePair(
        best, NEW_COLUMN, first, baselineFirst,
        [&] {
            return sample(side.calls[NEW_COLUMN], [&](int k) {
                M_NormalColumnDAO c;
                prepareColumn(c, texts.columnNames[static_cast<size_t>(k)], table,
                              fx.modelVersion);
                failures += c.save(0).rCode != RUN_SUCCESS || c._ID < 1;
            });
        },
        [&] {
            return sample(side.calls[NEW_COLUMN], [&](int k) {
                M_NormalColumnDAO c;
                prepareColumn(c, texts.columnNames[static_cast<size_t>(k)], table,
                              fx.modelVersion);
                base.saveNewColumn(c, fx.currentProject);
            });
        });
    expectNoFailures(failures, "M_NormalColumnDAO::save of a new column");

    side.saved += calls + 1;
}

std::string ratio(const Best& best, int op)
{
    const size_t i = static_cast<size_t>(op);
    return fixed(best.library[i] / best.baseline[i], 0);
}

int runBench(const std::filesystem::path& work, int runs)
{
    std::cout << kProgram << ": catalog finders and saves through the library, N rows of "
                             "projects and of columns (ten to a table)\n"
              << "baseline: the library's own statements, prepared once and kept, building the "
                 "same DAO objects, on a copy of the same fixture\n"
              << "          (journal_mode=WAL, synchronous=NORMAL, autocommit, a GBK-aware like, "
                 "as the platform layer)\n"
              << "best of " << runs << " samples per side and operation, each sample many calls "
              << "(the baseline's at least " << fixed(kMinSampleSeconds * 1000, 0, 0)
              << " ms); ratios only\n\n";

    // The fixtures: one per size, built through the library; the baseline's
    // copies, and the pair of copies that the saves write to.
    std::vector<ReadSide> reads(kSizes.size());
    SaveSide saves;
    for (size_t i = 0; i < kSizes.size(); ++i) {
        const std::string tag = std::to_string(kSizes[i]);
        ReadSide& side = reads[i];
        side.libraryDb = (work / ("library-" + tag + ".db")).string();
        buildFixture(side.libraryDb, kSizes[i]);
        side.fx = readFixture(side.libraryDb, kSizes[i]);
        side.held = holdOpen(side.libraryDb);
        const std::string baselineDb = (work / ("baseline-" + tag + ".db")).string();
        copyDatabase(side.libraryDb, baselineDb);
        if (i == 0) {
            saves.fx = side.fx;
            saves.libraryDb = (work / "library-saves.db").string();
            saves.baselineDb = (work / "baseline-saves.db").string();
            copyDatabase(side.libraryDb, saves.libraryDb);
            copyDatabase(side.libraryDb, saves.baselineDb);
        }
        const Fixture copy = readFixture(baselineDb, kSizes[i]);
        if (copy.projectIDs != side.fx.projectIDs || copy.tableIDs != side.fx.tableIDs) {
            throw BenchError("the baseline's copy of the fixture of " + tag +
                             " rows differs from the library's");
        }
        side.baseline.reset(new Baseline(baselineDb));
    }
    saves.held = holdOpen(saves.libraryDb);
    saves.baseline.reset(new Baseline(saves.baselineDb));
    calibrateSaves(saves, work);

    std::vector<Best> readBest(kSizes.size(), Best(READS));
    Best saveBest(SAVES);
    const int startProjects = saves.fx.rows;
    const int startColumns = saves.fx.rows;
    int savedProjects = 0;
    int savedColumns = 0;
    for (int r = 0; r < runs; ++r) {
        for (size_t i = 0; i < reads.size(); ++i) {
            runReads(reads[i], r, readBest[i]);
        }
        runSaves(saves, r, saveBest);
        savedProjects += 1 + saves.calls[NEW_PROJECT];
        savedColumns += 1 + saves.calls[NEW_COLUMN];
        expectSameSaves(saves, startProjects + savedProjects, startColumns + savedColumns);
    }
    expectMeasured(readBest, kReadNames, kSizes, "rows");
    expectMeasured({saveBest}, kSaveNames, {kSizes[0]}, "rows");

    // The report, in the rows of the performance table.
    const Best& small = readBest[0];
    const Best& large = readBest[1];
    const std::string sizes = "1,000 / 10,000 rows";
    const std::vector<std::pair<std::string, std::string>> table = {
        {"save of a new project, update of a stored one",
         ratio(saveBest, NEW_PROJECT) + ", " + ratio(saveBest, UPDATE_PROJECT)},
        {"save of a new column (with the current project's stamp)", ratio(saveBest, NEW_COLUMN)},
        {"`M_ProjectDAO::FindByID` over " + sizes,
         ratio(small, BY_ID) + " / " + ratio(large, BY_ID)},
        {"`FindByName` served by the index, " + sizes,
         ratio(small, BY_NAME) + " / " + ratio(large, BY_NAME)},
        {"`FindAll` of " + sizes, ratio(small, ALL) + " / " + ratio(large, ALL)},
        {"`M_NormalColumnDAO::FindByT_M_EntityTableID`, 10 rows a call, " + sizes,
         ratio(small, COLUMNS) + " / " + ratio(large, COLUMNS)},
    };
    size_t width = 0;
    for (const auto& row : table) {
        width = std::max(width, row.first.size());
    }
    std::cout << "| " << padRight("operation", width) << " | " << padRight("library / raw", 14)
              << " |\n"
              << "|" << std::string(width + 2, '-') << "|" << std::string(16, '-') << "|\n";
    for (const auto& row : table) {
        std::cout << "| " << padRight(row.first, width) << " | " << padRight(row.second, 14)
                  << " |\n";
    }

    std::vector<std::string> tooSlow;
    auto limit = [&](const Best& best, int op, const std::string& what) {
        const size_t i = static_cast<size_t>(op);
        const double x = best.library[i] / best.baseline[i];
        if (x > kMaxRatio) {
            tooSlow.push_back(what + " is " + fixed(x, 0) + " times its baseline, above the limit "
                              "of " + fixed(kMaxRatio, 0, 1));
        }
    };
    limit(saveBest, NEW_PROJECT, "the save of a new project");
    limit(saveBest, UPDATE_PROJECT, "the update of a stored project");
    limit(saveBest, NEW_COLUMN, "the save of a new column");
    for (size_t i = 0; i < kSizes.size(); ++i) {
        const std::string of = " of " + std::to_string(kSizes[i]) + " rows";
        limit(readBest[i], BY_ID, "M_ProjectDAO::FindByID" + of);
        limit(readBest[i], BY_NAME, "M_ProjectDAO::FindByName" + of);
        limit(readBest[i], ALL, "M_ProjectDAO::FindAll" + of);
        limit(readBest[i], COLUMNS, "M_NormalColumnDAO::FindByT_M_EntityTableID" + of);
    }
    return verdict(kProgram, tooSlow,
                   "every operation within " + fixed(kMaxRatio, 0, 1) + " times its baseline");
}

}  // namespace

int main(int argc, char** argv)
{
    return benchMain(argc, argv, kProgram, kDefaultRuns, kMaxRuns, runBench);
}
