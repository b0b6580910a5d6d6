// The folder and entity model operations that change stored data, against a
// real configuration database: version numbering and locks, the temporary
// folder, filing tables and sub-folders, scene information under a folder,
// deleting folder trees (plainly and with deletion records), moving a
// folder's tables out when the folder leaves its model, deleting models and
// whole projects. Failures are injected through the file (raising triggers,
// renamed tables, deleted rows).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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
#include "M_R_FolderTableDAO.h"
#include "M_R_ModelTableDAO.h"
#include "M_SceneInfoDAO.h"
#include "TestSupport.h"
#include "VantorNew.h"

using namespace VantorSpace;

namespace {

using vtrtest::str;
using vtrtest::startsWith;
using vtrtest::contains;

const char* const kOpenVersion = "最大版本号对应数据模型，未定版。不能继续添加新的数据模型。";
const char* const kTempExists = "临时数据模块已经建立，直接返回";
const char* const kModelMissing = "错误：找不到所属数据 模型信息";
const char* const kFolderKept =
    "ERROR:M_FolderDAO::delself():数据模块的内容未能全部删除，数据模块自身保留。";
const char* const kAddPos = "[ERROR Pos]: M_FolderDAO::addM_EntityTableDAO() ";

/// The start text of filing a table in folder `folder`, as logged.
std::string filingStart(const std::string& folder)
{
    return "[Msg]:[RUN]: M_FolderDAO::addM_EntityTableDAO(): folderName = " + folder;
}

/// The end text of filing table `table` in folder `folder`, as logged.
std::string filingEnd(const std::string& folder, const std::string& table)
{
    return filingStart(folder) + "  tableName = " + table;
}

/// Every meta table of a configuration database.
const std::vector<std::string> kMetaTables = {
    "T_M_Project",          "T_M_EntityModel",       "T_M_Folder",
    "T_M_EntityTable",      "T_M_NormalColumn",      "T_M_R_FolderTable",
    "T_M_R_ModelTable",     "T_M_SceneInfo_2",       "T_M_FindByInterface_2",
    "T_M_DelByInterface_2", "T_M_DictItem_2",        "T_M_DictData_2",
    "T_M_XMLTemplate_3",    "T_P_InstanceIdentity",
};

class FolderModelOps : public vtrtest::ModelTreeTest {
protected:
    /// A new model of the project that carries `version` (kept by its save).
    std::unique_ptr<M_EntityModelDAO> modelOfVersion(const std::string& name, int version,
                                                     int type = 1)
    {
        auto model = std::make_unique<M_EntityModelDAO>();
        model->_name = name;
        model->_version = version;
        model->_type = type;
        const ResultMsg rm = project.addEntityModel(model.get(), 0);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        EXPECT_EQ(model->_version, version);
        return model;
    }

    /// A table stored as a bare row, in no model or folder.
    std::unique_ptr<M_EntityTableDAO> bareTable(const std::string& name, int addVersion,
                                                int version)
    {
        auto table = std::make_unique<M_EntityTableDAO>();
        table->_name = name;
        table->_addVersion = addVersion;
        table->_version = version;
        const ResultMsg rm = table->M_ObjectDAO::save(0);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        return table;
    }

    /// Scene information placed under `folder` in the scene of model row
    /// `modelID`.
    int folderScene(M_FolderDAO& folder, int modelID)
    {
        M_SceneInfoDAO scene;
        scene._entityModelID = modelID;
        scene._dataObjectId = folder._ID;
        scene._sceneType = SCENE_KIND_FOLDER;
        const ResultMsg rm = folder.addSceneInfo(&scene, 0);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        return scene._ID;
    }

    /// Scene information placed under `table` in the scene of `model`.
    int tableScene(M_EntityTableDAO& table, M_EntityModelDAO& model)
    {
        M_SceneInfoDAO scene;
        scene._dataObjectId = table._ID;
        scene._sceneType = SCENE_KIND_TABLE;
        const ResultMsg rm = table.addSceneInfo(&model, &scene, 0);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        return scene._ID;
    }

    /// A trigger that aborts `event` ("BEFORE INSERT ON T") when `when`
    /// holds (always when empty) with `message`.
    void raiseOn(const std::string& name, const std::string& event, const std::string& when,
                 const std::string& message = "injected")
    {
        sql("CREATE TRIGGER " + name + " " + event + (when.empty() ? "" : " WHEN " + when) +
            " BEGIN SELECT RAISE(ABORT, '" + message + "'); END;");
    }

    bool rowExists(const std::string& table, int id) { return count(table, "id = " + str(id)) == 1; }

    std::string value(const std::string& table, const std::string& column, int id)
    {
        return vtrtest::querySql(db, "SELECT \"" + column + "\" FROM \"" + table +
                                         "\" WHERE id = " + str(id));
    }

    /// The keys of the rows of `table` for which `where` holds, ascending,
    /// separated by ",".
    std::string ids(const std::string& table, const std::string& where = "1")
    {
        return vtrtest::querySql(db, "SELECT group_concat(id) FROM (SELECT id FROM \"" + table +
                                         "\" WHERE " + where + " ORDER BY id)");
    }

    int folderLinks(int folderID, int tableID)
    {
        return count("T_M_R_FolderTable",
                     "T_M_FolderID = " + str(folderID) + " AND T_M_EntityTableID = " + str(tableID));
    }

    int modelLinks(int modelID, int tableID)
    {
        return count("T_M_R_ModelTable", "T_M_EntityModelID = " + str(modelID) +
                                             " AND T_M_EntityTableID = " + str(tableID));
    }

    template <class T>
    std::unique_ptr<T> load(int id)
    {
        T* p = nullptr;
        const ResultMsg rm = T::FindByID(id, p);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        EXPECT_NE(p, nullptr) << "no row " << id;
        return std::unique_ptr<T>(p);
    }

    size_t logMark() const { return vtrtest::runLogEntries().size(); }

    /// The run-log entries of the folder's own texts written since `mark`:
    /// those that name M_FolderDAO, each error position with the message
    /// entry that follows it.
    std::vector<std::string> folderEntries(size_t mark) const
    {
        const std::vector<std::string> all = vtrtest::runLogEntries();
        std::vector<std::string> kept;
        for (size_t i = mark; i < all.size(); ++i) {
            if (!contains(all[i], "M_FolderDAO::")) {
                continue;
            }
            kept.push_back(all[i]);
            if (startsWith(all[i], "[ERROR Pos]:") && i + 1 < all.size()) {
                kept.push_back(all[++i]);
            }
        }
        return kept;
    }

    std::vector<std::string> entriesSince(size_t mark) const
    {
        const std::vector<std::string> all = vtrtest::runLogEntries();
        return std::vector<std::string>(all.begin() + static_cast<long>(mark), all.end());
    }
};

// ------------------------------------------------------------ versions --

TEST_F(FolderModelOps, ANewVersionIsRefusedUntilTheHighestIsLocked)
{
    auto v1 = newModel("M");
    EXPECT_EQ(v1->_version, 1);

    M_EntityModelDAO next;
    next._name = "M";
    ResultMsg rm = project.addEntityModel(&next, 0);
    EXPECT_EQ(rm.rCode, RUN_FAIL);
    EXPECT_EQ(rm.rMsg, kOpenVersion);
    EXPECT_EQ(next._version, 0);
    EXPECT_LT(next._ID, 1);
    EXPECT_EQ(count("T_M_EntityModel", "Name = 'M'"), 1);

    // Locked by the data manager: the same object is numbered now.
    ASSERT_EQ(VantorNew::getCurrVtrConfigMDM()->lockEntityModelVersion(v1->_ID).rCode, RUN_SUCCESS);
    rm = project.addEntityModel(&next, 0);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(next._version, 2);
    EXPECT_EQ(count("T_M_Folder", "T_M_EntityModelID = " + str(next._ID) +
                                      " AND FolderType = 2 AND AddVersion = 2"),
              1);

    M_EntityModelDAO third;
    third._name = "M";
    EXPECT_EQ(project.addEntityModel(&third, 0).rMsg, kOpenVersion);

    // Locked through the model's own save, which keeps its version.
    next._isVersionLocked = 1;
    rm = next.save(0);
    EXPECT_EQ(rm.rCode, RUN_SUCCESS);
    EXPECT_EQ(rm.rMsg, kTempExists);
    EXPECT_EQ(next._version, 2);
    rm = project.addEntityModel(&third, 0);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(third._version, 3);
    EXPECT_EQ(vtrtest::querySql(db, "SELECT group_concat(Version) FROM (SELECT Version FROM "
                                    "T_M_EntityModel WHERE Name = 'M' ORDER BY id)"),
              "1,2,3");
}

TEST_F(FolderModelOps, NumberingLooksAtTheSameProjectAndExactNameOnly)
{
    M_ProjectDAO other;
    other._name = "Q";
    ASSERT_EQ(other.save(0).rCode, RUN_SUCCESS);

    struct Case {
        const char* what;
        bool inOtherProject;  ///< where the open version 1 lies
        const char* stored;
        const char* fresh;
        int version;  ///< of the new model; 0: refused
    };
    const Case cases[] = {
        {"same name in another project", true, "Same", "Same", 1},
        {"a longer name", false, "Alpha", "Alpha2", 1},
        {"a shorter name", false, "Beta2", "Beta", 1},
        {"another case", false, "Gamma", "gamma", 1},
        {"_ is no wildcard", false, "DX", "D_", 1},
        {"% is no wildcard", false, "EXY", "E%", 1},
        {"same project and name", false, "Open", "Open", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        M_EntityModelDAO stored;
        stored._name = c.stored;
        M_ProjectDAO& owner = c.inOtherProject ? other : project;
        ASSERT_EQ(owner.addEntityModel(&stored, 0).rCode, RUN_SUCCESS);
        ASSERT_EQ(stored._version, 1);

        M_EntityModelDAO fresh;
        fresh._name = c.fresh;
        const ResultMsg rm = project.addEntityModel(&fresh, 0);
        if (c.version == 0) {
            EXPECT_EQ(rm.rMsg, kOpenVersion);
            EXPECT_LT(fresh._ID, 1);
        } else {
            EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
            EXPECT_EQ(fresh._version, c.version);
            EXPECT_EQ(value("T_M_EntityModel", "Version", fresh._ID), str(c.version));
        }
    }
}

TEST_F(FolderModelOps, AModelThatCarriesAVersionKeepsIt)
{
    auto open = newModel("Kept");  // version 1, open

    struct Case {
        const char* what;
        int version;
    };
    const Case cases[] = {{"equal to the open highest", 1}, {"above it", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        M_EntityModelDAO carried;
        carried._name = "Kept";
        carried._version = c.version;
        const ResultMsg rm = project.addEntityModel(&carried, 0);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        EXPECT_EQ(value("T_M_EntityModel", "Version", carried._ID), str(c.version));
    }

    // A stored model is saved as it is, whatever the highest version.
    open->_description = "changed";
    const ResultMsg rm = open->save(0);
    EXPECT_EQ(rm.rCode, RUN_SUCCESS);
    EXPECT_EQ(rm.rMsg, kTempExists);
    EXPECT_EQ(open->_version, 1);
    EXPECT_EQ(value("T_M_EntityModel", "Version", open->_ID), "1");
    EXPECT_EQ(value("T_M_EntityModel", "Description", open->_ID), "changed");
}

TEST_F(FolderModelOps, AFailedStoreKeepsTheNumberForTheRetry)
{
    auto v1 = newModel("R");
    ASSERT_EQ(VantorNew::getCurrVtrConfigMDM()->lockEntityModelVersion(v1->_ID).rCode, RUN_SUCCESS);

    raiseOn("no_model", "BEFORE INSERT ON T_M_EntityModel", "");
    M_EntityModelDAO v2;
    v2._name = "R";
    ResultMsg rm = project.addEntityModel(&v2, 0);
    EXPECT_EQ(rm.rCode, RUN_FAIL);
    EXPECT_TRUE(startsWith(rm.rMsg, "ERROR:数据模型自保存失败。")) << rm.rMsg;
    EXPECT_TRUE(contains(rm.rMsg, "injected")) << rm.rMsg;
    EXPECT_EQ(v2._version, 2);
    EXPECT_EQ(count("T_M_EntityModel", "Name = 'R'"), 1);
    sql("DROP TRIGGER no_model");

    // An open version 7 in between: the retry is not numbered anew.
    modelOfVersion("R", 7);
    rm = project.addEntityModel(&v2, 0);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(value("T_M_EntityModel", "Version", v2._ID), "2");
}

TEST_F(FolderModelOps, AFailedReadOfTheVersionsNumbersNothing)
{
    sql("ALTER TABLE T_M_EntityModel RENAME TO T_M_EntityModel_away");
    M_EntityModelDAO model;
    model._name = "Lost";
    const ResultMsg rm = project.addEntityModel(&model, 0);
    sql("ALTER TABLE T_M_EntityModel_away RENAME TO T_M_EntityModel");
    EXPECT_EQ(rm.rCode, RUN_FAIL);
    EXPECT_TRUE(startsWith(rm.rMsg, "ERROR:数据模型自保存失败。无法读取同名数据模型的版本："))
        << rm.rMsg;
    EXPECT_EQ(model._version, 0);
    EXPECT_EQ(count("T_M_EntityModel", "Name = 'Lost'"), 0);
}

// ---------------------------------------------------- temporary folder --

TEST_F(FolderModelOps, SaveGivesAModelOneTemporaryFolder)
{
    auto model = modelOfVersion("T", 4);
    const std::string ofModel = "T_M_EntityModelID = " + str(model->_ID);
    ASSERT_EQ(count("T_M_Folder", ofModel), 1);
    const int temp = std::stoi(ids("T_M_Folder", ofModel));
    EXPECT_EQ(value("T_M_Folder", "Name", temp), "TempFolder");
    EXPECT_EQ(value("T_M_Folder", "DisplayName", temp), "临时数据模块");
    EXPECT_EQ(value("T_M_Folder", "FolderType", temp), "2");
    EXPECT_EQ(value("T_M_Folder", "AddVersion", temp), "4");
    EXPECT_EQ(value("T_M_Folder", "T_M_FolderID", temp), "0");

    ResultMsg rm = model->addTempFolder(0);
    EXPECT_EQ(rm.rCode, RUN_SUCCESS);
    EXPECT_EQ(rm.rMsg, kTempExists);
    EXPECT_EQ(count("T_M_Folder", ofModel), 1);

    // A stored model that lost its temporary folder gets a new one.
    sql("DELETE FROM T_M_Folder WHERE id = " + str(temp));
    rm = model->save(0);
    EXPECT_EQ(rm.rCode, RUN_SUCCESS);
    EXPECT_EQ(rm.rMsg, "");
    EXPECT_EQ(count("T_M_Folder", ofModel + " AND FolderType = 2 AND Name = 'TempFolder'"), 1);
    rm = model->save(0);
    EXPECT_EQ(rm.rMsg, kTempExists);
    EXPECT_EQ(count("T_M_Folder", ofModel), 1);
}

TEST_F(FolderModelOps, FilingAFolderGivesItTheModelsVersionAndLeavesItsParent)
{
    auto model = modelOfVersion("V", 3);
    auto parent = newFolder(*model, "P");
    M_FolderDAO folder;
    folder._name = "F";
    folder._addVersion = 7;
    folder._t_M_FolderID = parent->_ID;
    const ResultMsg rm = model->addM_FolderDAO(&folder, 0);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(folder._addVersion, 3);
    EXPECT_EQ(folder._t_M_EntityModelID, model->_ID);
    EXPECT_EQ(folder._t_M_FolderID, parent->_ID);
    EXPECT_EQ(value("T_M_Folder", "AddVersion", folder._ID), "3");
    EXPECT_EQ(value("T_M_Folder", "T_M_EntityModelID", folder._ID), str(model->_ID));
    EXPECT_EQ(value("T_M_Folder", "T_M_FolderID", folder._ID), str(parent->_ID));

    const int folders = count("T_M_Folder");
    const ResultMsg none = model->addM_FolderDAO(nullptr, 0);
    EXPECT_EQ(none.rCode, RUN_FAIL);
    EXPECT_FALSE(none.rMsg.empty());
    EXPECT_EQ(count("T_M_Folder"), folders);
}

// ------------------------------------------------------- filing tables --

TEST_F(FolderModelOps, FilingANewTableStoresItOnceForTheFoldersVersion)
{
    auto model = modelOfVersion("Files", 3);
    auto folder = newFolder(*model, "F");

    M_EntityTableDAO table;
    table._name = "T";
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const size_t mark = logMark();
        const ResultMsg rm = folder->addM_EntityTableDAO(&table);
        ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        EXPECT_EQ(table._addVersion, 3);
        EXPECT_EQ(table._version, 3);
        EXPECT_EQ(value("T_M_EntityTable", "AddVersion", table._ID), "3");
        EXPECT_EQ(value("T_M_EntityTable", "Version", table._ID), "3");
        EXPECT_EQ(count("T_M_EntityTable", "Name = 'T'"), 1);
        EXPECT_EQ(modelLinks(model->_ID, table._ID), 1);
        EXPECT_EQ(folderLinks(folder->_ID, table._ID), 1);
        EXPECT_EQ(count("T_M_R_FolderTable"), 1);
        EXPECT_EQ(count("T_M_R_ModelTable"), 1);
        EXPECT_EQ(folderEntries(mark),
                  (std::vector<std::string>{filingStart("F"), filingEnd("F", "T")}));
    }
}

TEST_F(FolderModelOps, AStoredTableKeepsItsVersionsUnlessItHasNoAddVersion)
{
    auto model = modelOfVersion("Stored", 3);
    auto folder = newFolder(*model, "F");
    struct Case {
        int addVersion, version;        // stored
        int keptAddVersion, keptVersion;  // after filing
    };
    const Case cases[] = {{2, 2, 2, 2}, {2, 5, 2, 5}, {0, 4, 3, 3}, {-1, 0, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.addVersion) + "/" + str(c.version));
        auto table = bareTable("S" + str(c.addVersion) + str(c.version), c.addVersion, c.version);
        const ResultMsg rm = folder->addM_EntityTableDAO(table.get());
        ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        EXPECT_EQ(table->_addVersion, c.keptAddVersion);
        EXPECT_EQ(table->_version, c.keptVersion);
        EXPECT_EQ(value("T_M_EntityTable", "AddVersion", table->_ID), str(c.keptAddVersion));
        EXPECT_EQ(value("T_M_EntityTable", "Version", table->_ID), str(c.keptVersion));
        EXPECT_EQ(modelLinks(model->_ID, table->_ID), 1);
        EXPECT_EQ(folderLinks(folder->_ID, table->_ID), 1);
    }
}

TEST_F(FolderModelOps, TablesOfADictionaryModelGoToTheirSaveWithTheModelSuffix)
{
    auto dict = newModel("Dict", ENTITY_MODEL_TYPE_DICTIONARY);
    auto folder = newFolder(*dict, "F");
    const std::string suffixed = "Area_" + str(dict->_ID);

    size_t mark = logMark();
    M_EntityTableDAO area;
    area._name = "Area";
    ResultMsg rm = folder->addM_EntityTableDAO(&area);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(area._belongToDictionaryModel, 1);
    EXPECT_EQ(area._name, "Area");
    EXPECT_EQ(value("T_M_EntityTable", "Name", area._ID), "Area");
    EXPECT_EQ(value("T_M_EntityTable", "InnerName", area._ID), suffixed + "_1");
    std::vector<std::string> entries = entriesSince(mark);
    EXPECT_NE(std::find(entries.begin(), entries.end(),
                        "[Msg]:[RUN]: M_EntityTableDAO::save(): tableName = " + suffixed),
              entries.end());
    EXPECT_EQ(entries.back(), filingEnd("F", "Area"));

    // Filed again (loaded, so marked by its model): the stored name stays.
    auto loaded = load<M_EntityTableDAO>(area._ID);
    mark = logMark();
    rm = folder->addM_EntityTableDAO(loaded.get());
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(loaded->_name, "Area");
    EXPECT_EQ(value("T_M_EntityTable", "Name", area._ID), "Area");
    EXPECT_EQ(value("T_M_EntityTable", "InnerName", area._ID), suffixed + "_1");
    entries = entriesSince(mark);
    EXPECT_NE(std::find(entries.begin(), entries.end(),
                        "[Msg]:[RUN]: M_EntityTableDAO::save(): tableName = " + suffixed),
              entries.end());
    EXPECT_EQ(entries.back(), filingEnd("F", "Area"));
}

TEST_F(FolderModelOps, FilingRefusedBeforeAnythingIsStored)
{
    auto model = newModel("M");
    auto folder = newFolder(*model, "F");
    auto gone = newModel("Gone");
    auto orphan = newFolder(*gone, "Orphan");
    sql("DELETE FROM T_M_EntityModel WHERE id = " + str(gone->_ID));
    M_FolderDAO unsaved;
    unsaved._name = "U";
    unsaved._t_M_EntityModelID = model->_ID;

    struct Case {
        const char* what;
        M_FolderDAO* folder;
        bool nullTable;
        const char* trigger;  ///< event of a raising trigger, or ""
        const char* message;  ///< exact message, or "" when only its start is fixed
        const char* start;    ///< start of the message
        const char* position;  ///< the error position logged
    };
    const Case cases[] = {
        {"null table", folder.get(), true, "", "错误：待添加数据类指针为NULL,不可用。", "",
         kAddPos},
        {"unsaved folder", &unsaved, false, "", "", "ERROR:", kAddPos},
        {"model row gone", orphan.get(), false, "", kModelMissing, "", kAddPos},
        {"table not stored", folder.get(), false, "BEFORE INSERT ON T_M_EntityTable", "",
         "错误：保存数据类自身信息pEntityTable->save()失败。",
         "[ERROR Pos]: M_FolderDAO::addM_EntityTableDAO():pEntityTable->save() "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (*c.trigger != '\0') {
            raiseOn("refuse", c.trigger, "");
        }
        M_EntityTableDAO table;
        table._name = "New";
        const size_t mark = logMark();
        const ResultMsg rm = c.folder->addM_EntityTableDAO(c.nullTable ? nullptr : &table);
        EXPECT_EQ(rm.rCode, RUN_FAIL);
        if (*c.message != '\0') {
            EXPECT_EQ(rm.rMsg, c.message);
        } else {
            EXPECT_TRUE(startsWith(rm.rMsg, c.start)) << rm.rMsg;
        }
        const std::string start = filingStart(c.folder->_name);
        EXPECT_EQ(folderEntries(mark), (std::vector<std::string>{start, c.position,
                                                                 "[ERROR Msg]:" + rm.rMsg, start}));
        EXPECT_LT(table._ID, 1);
        EXPECT_EQ(count("T_M_EntityTable"), 0);
        EXPECT_EQ(count("T_M_R_ModelTable"), 0);
        EXPECT_EQ(count("T_M_R_FolderTable"), 0);
        if (*c.trigger != '\0') {
            sql("DROP TRIGGER refuse");
        }
    }
}

TEST_F(FolderModelOps, AFailedRelationLeavesTheRowsAsTheyWereBeforeTheCall)
{
    auto model = newModel("M");
    auto first = newFolder(*model, "First");
    auto second = newFolder(*model, "Second");
    auto filed = newTable(*first, "Filed");  // in the model already

    struct Case {
        const char* what;
        const char* newTable;  ///< name of a new table, else `filed` goes into `second`
        const char* trigger;   ///< event of the raising trigger
        const char* message;
        const char* position;
        bool endText;    ///< the call logs its end text, else its start text again
        int tableRows;   ///< rows of T_M_EntityTable that the call adds
        int modelRows;   ///< rows of T_M_R_ModelTable that the call adds
    };
    const Case cases[] = {
        {"model relation of a new table", "New1", "BEFORE INSERT ON T_M_R_ModelTable",
         "错误：保存数据模型与数据类的关联信息失败。",
         "[ERROR Pos]: M_FolderDAO::addM_EntityTableDAO():M_R_ModelTableDAO->save() ", false, 1,
         0},
        {"folder relation of a new table", "New2", "BEFORE INSERT ON T_M_R_FolderTable",
         "错误：保存数据模块与数据类的关联信息失败。",
         "[ERROR Pos]: M_FolderDAO::addM_EntityTableDAO():M_R_FolderTableDAO->save() ", true, 0,
         0},
        {"folder relation of a table in the model", nullptr, "BEFORE INSERT ON T_M_R_FolderTable",
         "错误：保存数据模块与数据类的关联信息失败。",
         "[ERROR Pos]: M_FolderDAO::addM_EntityTableDAO():M_R_FolderTableDAO->save() ", true, 0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        M_EntityTableDAO fresh;
        if (c.newTable != nullptr) {
            fresh._name = c.newTable;
        }
        M_EntityTableDAO* table = c.newTable != nullptr ? &fresh : filed.get();
        M_FolderDAO& folder = c.newTable != nullptr ? *first : *second;
        const int tables = count("T_M_EntityTable");
        const int modelRows = count("T_M_R_ModelTable");
        const int folderRows = count("T_M_R_FolderTable");

        raiseOn("refuse", c.trigger, "");
        const size_t mark = logMark();
        const ResultMsg rm = folder.addM_EntityTableDAO(table);
        sql("DROP TRIGGER refuse");
        EXPECT_EQ(rm.rCode, RUN_FAIL);
        EXPECT_EQ(rm.rMsg, c.message);
        const std::string start = filingStart(folder._name);
        EXPECT_EQ(folderEntries(mark),
                  (std::vector<std::string>{start, c.position,
                                            std::string("[ERROR Msg]:") + c.message,
                                            c.endText ? filingEnd(folder._name, table->_name)
                                                      : start}));
        if (c.newTable != nullptr) {
            EXPECT_EQ(fresh._ID > 0, c.tableRows == 1) << fresh._ID;
            EXPECT_EQ(count("T_M_EntityTable", std::string("Name = '") + c.newTable + "'"),
                      c.tableRows);
        }
        EXPECT_EQ(count("T_M_EntityTable"), tables + c.tableRows);
        EXPECT_EQ(count("T_M_R_ModelTable"), modelRows + c.modelRows);
        EXPECT_EQ(count("T_M_R_FolderTable"), folderRows);
        EXPECT_EQ(modelLinks(model->_ID, filed->_ID), 1);
        EXPECT_EQ(folderLinks(first->_ID, filed->_ID), 1);
        EXPECT_EQ(folderLinks(second->_ID, filed->_ID), 0);
    }
}

TEST_F(FolderModelOps, RemovingATableDeletesItsTwoRelationsOnly)
{
    auto model = newModel("M");
    auto folder = newFolder(*model, "F");
    auto table = newTable(*folder, "T");
    auto column = newColumn(*table, *model, "C");

    size_t mark = logMark();
    ResultMsg rm = folder->removeM_EntityTableDAO(table.get());
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(entriesSince(mark),
              (std::vector<std::string>{"[Msg]:RUN:M_FolderDAO::removeM_EntityTableDAO()"}));
    EXPECT_EQ(count("T_M_R_FolderTable"), 0);
    EXPECT_EQ(count("T_M_R_ModelTable"), 0);
    EXPECT_TRUE(rowExists("T_M_EntityTable", table->_ID));
    EXPECT_TRUE(rowExists("T_M_NormalColumn", column->_ID));

    // An unsaved table: nothing to do.
    auto kept = newTable(*folder, "Kept");
    M_EntityTableDAO unsaved;
    mark = logMark();
    rm = folder->removeM_EntityTableDAO(&unsaved);
    EXPECT_EQ(rm.rCode, RUN_SUCCESS);
    EXPECT_EQ(entriesSince(mark),
              (std::vector<std::string>{"[Msg]:RUN:M_FolderDAO::removeM_EntityTableDAO()"}));
    EXPECT_EQ(folderLinks(folder->_ID, kept->_ID), 1);
    EXPECT_EQ(modelLinks(model->_ID, kept->_ID), 1);

    rm = folder->removeM_EntityTableDAO(nullptr);
    EXPECT_EQ(rm.rCode, RUN_FAIL);
    EXPECT_EQ(rm.rMsg, "错误：待移除数据类指针为NULL,不可用。");
}

TEST_F(FolderModelOps, FailedRemovalsOfATable)
{
    auto model = newModel("M");
    auto folder = newFolder(*model, "F");
    auto gone = newModel("Gone");
    auto orphan = newFolder(*gone, "Orphan");
    M_FolderDAO unsaved;
    unsaved._t_M_EntityModelID = model->_ID;

    struct Case {
        const char* what;
        bool inGoneModel;     ///< the folder's model row is deleted first
        bool throughUnsaved;  ///< removed through an unsaved folder of the model
        const char* trigger;  ///< event of a raising trigger, or ""
        const char* message;  ///< exact, or "" for any message
        int folderRows, modelRows;  ///< relation rows of the table afterwards
    };
    const Case cases[] = {
        {"unsaved folder", false, true, "", "", 1, 1},
        {"folder relation not deleted", false, false, "BEFORE DELETE ON T_M_R_FolderTable",
         "错误：删除数据模块与数据类的关联信息失败。", 1, 1},
        {"model relation not deleted", false, false, "BEFORE DELETE ON T_M_R_ModelTable",
         "错误：删除数据模型与数据类的关联信息失败。", 0, 1},
        {"model row gone", true, false, "", kModelMissing, 0, 1},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        M_FolderDAO& home = c.inGoneModel ? *orphan : *folder;
        auto table = newTable(home, "T" + str(++round));
        if (c.inGoneModel) {
            sql("DELETE FROM T_M_EntityModel WHERE id = " + str(gone->_ID));
        }
        if (*c.trigger != '\0') {
            raiseOn("refuse", c.trigger, "");
        }
        M_FolderDAO& from = c.throughUnsaved ? unsaved : home;
        const ResultMsg rm = from.removeM_EntityTableDAO(table.get());
        if (*c.trigger != '\0') {
            sql("DROP TRIGGER refuse");
        }
        EXPECT_EQ(rm.rCode, RUN_FAIL);
        if (*c.message != '\0') {
            EXPECT_EQ(rm.rMsg, c.message);
        } else {
            EXPECT_FALSE(rm.rMsg.empty());
        }
        EXPECT_EQ(count("T_M_R_FolderTable", "T_M_EntityTableID = " + str(table->_ID)),
                  c.folderRows);
        EXPECT_EQ(count("T_M_R_ModelTable", "T_M_EntityTableID = " + str(table->_ID)),
                  c.modelRows);
        EXPECT_TRUE(rowExists("T_M_EntityTable", table->_ID));
    }
}

// ---------------------------------------------------------- sub-folders --

TEST_F(FolderModelOps, ASubFolderTakesItsParentsModelAndVersion)
{
    auto model = modelOfVersion("M", 2);
    auto parent = newFolder(*model, "P");
    auto elsewhere = newFolder(*model, "Elsewhere");

    M_FolderDAO sub;
    sub._name = "S";
    sub._t_M_EntityModelID = 99;
    sub._addVersion = 9;
    sub._t_M_FolderID = elsewhere->_ID;
    ResultMsg rm = parent->addM_SubFolderDAO(&sub, 0);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(sub._t_M_EntityModelID, model->_ID);
    EXPECT_EQ(sub._addVersion, 2);
    EXPECT_EQ(sub._t_M_FolderID, parent->_ID);
    EXPECT_EQ(value("T_M_Folder", "T_M_EntityModelID", sub._ID), str(model->_ID));
    EXPECT_EQ(value("T_M_Folder", "AddVersion", sub._ID), "2");
    EXPECT_EQ(value("T_M_Folder", "T_M_FolderID", sub._ID), str(parent->_ID));

    // Unlinking through an unsaved folder touches nothing.
    M_FolderDAO unsaved;
    rm = unsaved.removeSubFolderDAO(&sub, 0);
    EXPECT_EQ(rm.rCode, RUN_FAIL);
    EXPECT_FALSE(rm.rMsg.empty());
    EXPECT_EQ(sub._t_M_FolderID, parent->_ID);
    EXPECT_EQ(value("T_M_Folder", "T_M_FolderID", sub._ID), str(parent->_ID));

    rm = parent->removeSubFolderDAO(&sub, 0);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(sub._t_M_FolderID, 0);
    EXPECT_EQ(value("T_M_Folder", "T_M_FolderID", sub._ID), "0");
    EXPECT_EQ(value("T_M_Folder", "T_M_EntityModelID", sub._ID), str(model->_ID));

    const int folders = count("T_M_Folder");
    for (const ResultMsg& none :
         {parent->addM_SubFolderDAO(nullptr, 0), parent->removeSubFolderDAO(nullptr, 0)}) {
        EXPECT_EQ(none.rCode, RUN_FAIL);
        EXPECT_FALSE(none.rMsg.empty());
    }
    EXPECT_EQ(count("T_M_Folder"), folders);
}

TEST_F(FolderModelOps, AFolderCannotBeFiledUnderItselfOrItsDescendants)
{
    auto model = modelOfVersion("M", 2);
    auto a = newFolder(*model, "A");
    auto b = subFolder(*a, "B");
    auto c = subFolder(*b, "C");

    struct Case {
        const char* what;
        int parentID;
    };
    const Case cases[] = {{"itself", a->_ID}, {"its child", b->_ID}, {"its grandchild", c->_ID}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The parent as loaded, with another model and version in memory,
        // so that taking them over would show.
        auto parent = load<M_FolderDAO>(k.parentID);
        parent->_t_M_EntityModelID = 999;
        parent->_addVersion = 9;
        const ResultMsg rm = parent->addM_SubFolderDAO(a.get(), 0);
        EXPECT_EQ(rm.rCode, RUN_FAIL);
        EXPECT_FALSE(rm.rMsg.empty());
        EXPECT_EQ(a->_t_M_EntityModelID, model->_ID);
        EXPECT_EQ(a->_addVersion, 2);
        EXPECT_EQ(a->_t_M_FolderID, 0);
        EXPECT_EQ(value("T_M_Folder", "T_M_EntityModelID", a->_ID), str(model->_ID));
        EXPECT_EQ(value("T_M_Folder", "AddVersion", a->_ID), "2");
        EXPECT_EQ(value("T_M_Folder", "T_M_FolderID", a->_ID), "0");
    }
    // The same object as parent and child.
    const ResultMsg rm = a->addM_SubFolderDAO(a.get(), 0);
    EXPECT_EQ(rm.rCode, RUN_FAIL);
    EXPECT_EQ(a->_t_M_FolderID, 0);
    EXPECT_EQ(value("T_M_Folder", "T_M_FolderID", a->_ID), "0");
}

TEST_F(FolderModelOps, SceneInformationIsPlacedUnderTheFolder)
{
    auto model = newModel("M");
    auto folder = newFolder(*model, "F");
    M_SceneInfoDAO scene;
    scene._parentType = SCENE_KIND_TABLE;
    scene._parentID = 77;
    scene._entityModelID = model->_ID;
    scene._x = 12;
    ResultMsg rm = folder->addSceneInfo(&scene, 0);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(scene._parentType, SCENE_KIND_FOLDER);
    EXPECT_EQ(scene._parentID, folder->_ID);
    EXPECT_EQ(value("T_M_SceneInfo_2", "MParentType_2", scene._ID), "1");
    EXPECT_EQ(value("T_M_SceneInfo_2", "MParentID_2", scene._ID), str(folder->_ID));
    EXPECT_EQ(value("T_M_SceneInfo_2", "MX_2", scene._ID), "12");
    std::list<M_SceneInfoDAO*> listed;
    ASSERT_EQ(folder->getSceneInfoList(listed).rCode, RUN_SUCCESS);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed.front()->_ID, scene._ID);
    T_deletePtrList(listed);

    rm = folder->addSceneInfo(nullptr, 0);
    EXPECT_EQ(rm.rCode, RUN_FAIL);
    EXPECT_FALSE(rm.rMsg.empty());
    EXPECT_EQ(count("T_M_SceneInfo_2"), 1);
}

// ------------------------------------------------------ folder deletion --

/// A model with root F (tables T1 with a column, T2), its sub-folder S
/// (table T3), S's sub-folder SS (table T4) and a second root G (table T5);
/// scene information under F.
struct FolderTree {
    std::unique_ptr<M_EntityModelDAO> model;
    std::unique_ptr<M_FolderDAO> f, s, ss, g;
    std::unique_ptr<M_EntityTableDAO> t1, t2, t3, t4, t5;
    std::unique_ptr<M_NormalColumnDAO> c1;
    int fScene = 0;
};

class FolderDeletion : public FolderModelOps {
protected:
    FolderTree grow(const std::string& name)
    {
        FolderTree t;
        t.model = newModel(name);
        t.f = newFolder(*t.model, "F");
        t.g = newFolder(*t.model, "G");
        t.s = subFolder(*t.f, "S");
        t.ss = subFolder(*t.s, "SS");
        t.t1 = newTable(*t.f, name + "T1");
        t.t2 = newTable(*t.f, name + "T2");
        t.t3 = newTable(*t.s, name + "T3");
        t.t4 = newTable(*t.ss, name + "T4");
        t.t5 = newTable(*t.g, name + "T5");
        t.c1 = newColumn(*t.t1, *t.model, "C1");
        t.fScene = folderScene(*t.f, t.model->_ID);
        return t;
    }
};

TEST_F(FolderDeletion, AFolderGoesWithItsSubFoldersAndTheirTables)
{
    FolderTree t = grow("M");
    const ResultMsg rm = t.f->delself(0);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    for (int folder : {t.f->_ID, t.s->_ID, t.ss->_ID}) {
        EXPECT_FALSE(rowExists("T_M_Folder", folder)) << folder;
    }
    for (const M_EntityTableDAO* table : {t.t1.get(), t.t2.get(), t.t3.get(), t.t4.get()}) {
        EXPECT_FALSE(rowExists("T_M_EntityTable", table->_ID)) << table->_name;
    }
    EXPECT_FALSE(rowExists("T_M_NormalColumn", t.c1->_ID));
    EXPECT_EQ(ids("T_M_R_FolderTable", "1"), ids("T_M_R_FolderTable",
                                                 "T_M_EntityTableID = " + str(t.t5->_ID)));
    EXPECT_EQ(ids("T_M_R_ModelTable", "T_M_EntityTableID <> " + str(t.t5->_ID)), "");
    // Outside the tree nothing changes; the plain form keeps scene information.
    EXPECT_TRUE(rowExists("T_M_Folder", t.g->_ID));
    EXPECT_TRUE(rowExists("T_M_EntityTable", t.t5->_ID));
    EXPECT_EQ(folderLinks(t.g->_ID, t.t5->_ID), 1);
    EXPECT_TRUE(rowExists("T_M_SceneInfo_2", t.fScene));
}

TEST_F(FolderDeletion, AFolderWhoseModelRowIsGoneStillDeletesItsSubFolders)
{
    FolderTree t = grow("M");
    sql("DELETE FROM T_M_EntityModel WHERE id = " + str(t.model->_ID));
    for (bool withRecords : {false, true}) {
        SCOPED_TRACE(withRecords ? "records form" : "plain form");
        M_FolderDAO& root = withRecords ? *t.g : *t.f;
        std::string records = "2,1#";
        const ResultMsg rm = withRecords ? root.delself(records, 0) : root.delself(0);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        EXPECT_EQ(records, "2,1#");
        EXPECT_FALSE(rowExists("T_M_Folder", root._ID));
    }
    EXPECT_FALSE(rowExists("T_M_Folder", t.s->_ID));
    EXPECT_FALSE(rowExists("T_M_Folder", t.ss->_ID));
    for (const M_EntityTableDAO* table : {t.t1.get(), t.t3.get(), t.t4.get(), t.t5.get()}) {
        EXPECT_TRUE(rowExists("T_M_EntityTable", table->_ID)) << table->_name;
    }
}

TEST_F(FolderDeletion, DeletingAFolderStopsAtACycleMadeInTheFile)
{
    // Run in a child process of its own: a walk that never ends must not
    // take the other tests with it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto model = newModel("M");
    auto a = newFolder(*model, "A");
    auto b = subFolder(*a, "B");
    auto table = newTable(*b, "T");
    // A moves below its own child: A → B → A.
    sql("UPDATE T_M_Folder SET T_M_FolderID = " + str(b->_ID) + " WHERE id = " + str(a->_ID));

    // Returns a failure and keeps the folder.
    const auto failsAndKeeps = [this, &a](const ResultMsg& rm) {
        return rm.rCode != RUN_SUCCESS && rowExists("T_M_Folder", a->_ID);
    };
    EXPECT_EXIT(std::_Exit(failsAndKeeps(a->delself(0)) ? 0 : 1), ::testing::ExitedWithCode(0),
                "")
        << "plain form";
    EXPECT_EXIT(
        {
            std::string records;
            std::_Exit(failsAndKeeps(a->delself(records, 0)) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << "records form";
}

TEST_F(FolderDeletion, AFailedStepKeepsTheFolderAndTheWalkGoesOn)
{
    struct Case {
        const char* what;
        std::function<void(FolderTree&)> inject;
        std::function<void()> undo;
        bool walkGoesOn;    ///< the other tables and the sub-folders' tables go
        const char* cause;  ///< part of the message naming the first failure
    };
    const auto dropHold = [this] { sql("DROP TRIGGER hold"); };
    const Case cases[] = {
        {"a sub-folder's row is not deleted",
         [this](FolderTree& t) {
             raiseOn("hold", "BEFORE DELETE ON T_M_Folder", "OLD.id = " + str(t.ss->_ID));
         },
         dropHold, true, "injected"},
        {"a table is not removed",
         [this](FolderTree& t) {
             raiseOn("hold", "BEFORE DELETE ON T_M_EntityTable", "OLD.id = " + str(t.t1->_ID));
         },
         dropHold, true, "错误：删除数据类自身失败。"},
        {"the model lookup fails",
         [this](FolderTree&) { sql("ALTER TABLE T_M_EntityModel RENAME TO T_M_EntityModel_away"); },
         [this] { sql("ALTER TABLE T_M_EntityModel_away RENAME TO T_M_EntityModel"); }, false,
         "T_M_EntityModel"},
    };
    int round = 0;
    for (const Case& c : cases) {
        for (bool withRecords : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (withRecords ? ", records form" : ", plain form"));
            FolderTree t = grow("M" + str(++round));
            c.inject(t);
            std::string records;
            const ResultMsg rm = withRecords ? t.f->delself(records, 0) : t.f->delself(0);
            c.undo();
            EXPECT_NE(rm.rCode, RUN_SUCCESS);
            EXPECT_TRUE(startsWith(rm.rMsg, kFolderKept)) << rm.rMsg;
            EXPECT_TRUE(contains(rm.rMsg, c.cause)) << rm.rMsg;
            EXPECT_TRUE(rowExists("T_M_Folder", t.f->_ID));
            EXPECT_TRUE(rowExists("T_M_SceneInfo_2", t.fScene));
            if (c.walkGoesOn) {
                EXPECT_FALSE(rowExists("T_M_EntityTable", t.t2->_ID));
                EXPECT_FALSE(rowExists("T_M_EntityTable", t.t4->_ID));
                EXPECT_FALSE(rowExists("T_M_EntityTable", t.t3->_ID));
            } else {
                EXPECT_TRUE(rowExists("T_M_EntityTable", t.t1->_ID));
                EXPECT_EQ(folderLinks(t.f->_ID, t.t1->_ID), 1);
            }
            EXPECT_TRUE(rowExists("T_M_Folder", t.g->_ID));
            EXPECT_TRUE(rowExists("T_M_EntityTable", t.t5->_ID));
        }
    }
}

TEST_F(FolderDeletion, RecordsNameWhatTheRemovalsTookFromOutsideTheTree)
{
    // Root F holds A and its relation table TR_A2; its sub-folder S holds X
    // (with A's relation column) and the relation table TR_A1. Outside, root
    // G holds Y (with A's relation column) and the relation table B_A.
    for (bool withRecords : {true, false}) {
        SCOPED_TRACE(withRecords ? "records form" : "plain form");
        auto model = newModel(withRecords ? "Rel" : "Plain");
        auto f = newFolder(*model, "F");
        auto g = newFolder(*model, "G");
        auto s = subFolder(*f, "S");
        auto a = newTable(*f, "A");
        auto tra2 = newTable(*f, "TR_A2");
        auto x = newTable(*s, "X");
        auto tra1 = newTable(*s, "TR_A1");
        auto y = newTable(*g, "Y");
        auto ba = newTable(*g, "B_A");
        auto xc = newColumn(*x, *model, "CRAID");
        auto xKeep = newColumn(*x, *model, "Keep");
        auto yc = newColumn(*y, *model, "CRAID");
        auto yKeep = newColumn(*y, *model, "Own");
        const int aScene = tableScene(*a, *model);
        const int sScene = folderScene(*s, model->_ID);
        const int fScene = folderScene(*f, model->_ID);

        std::string records = "6,99#";
        const ResultMsg rm = withRecords ? f->delself(records, 0) : f->delself(0);
        ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        if (withRecords) {
            EXPECT_EQ(records, "6,99#3," + str(yc->_ID) + "#2," + str(ba->_ID) + "#6," +
                                   str(aScene) + "#6," + str(sScene) + "#6," + str(fScene) + "#");
            EXPECT_FALSE(rowExists("T_M_SceneInfo_2", sScene));
            EXPECT_FALSE(rowExists("T_M_SceneInfo_2", fScene));
        } else {
            EXPECT_EQ(records, "6,99#");
            EXPECT_TRUE(rowExists("T_M_SceneInfo_2", fScene));
        }
        for (const M_EntityTableDAO* table : {a.get(), tra2.get(), x.get(), tra1.get(), ba.get()}) {
            EXPECT_FALSE(rowExists("T_M_EntityTable", table->_ID)) << table->_name;
        }
        for (int column : {xc->_ID, xKeep->_ID, yc->_ID}) {
            EXPECT_FALSE(rowExists("T_M_NormalColumn", column)) << column;
        }
        EXPECT_FALSE(rowExists("T_M_Folder", f->_ID));
        EXPECT_FALSE(rowExists("T_M_Folder", s->_ID));
        EXPECT_TRUE(rowExists("T_M_Folder", g->_ID));
        EXPECT_TRUE(rowExists("T_M_EntityTable", y->_ID));
        EXPECT_TRUE(rowExists("T_M_NormalColumn", yKeep->_ID));
        EXPECT_EQ(folderLinks(g->_ID, y->_ID), 1);
        EXPECT_EQ(modelLinks(model->_ID, y->_ID), 1);
    }
}

TEST_F(FolderDeletion, RecordsLeaveOutWhatLiesInASiblingSubFolderOfTheTree)
{
    // F's sub-folder S1 holds B; its sibling S2 holds Z with B's relation
    // column and B's relation table TR_B1. Outside, root G holds W with
    // B's relation column. Only W's column lies outside the deleted tree.
    auto model = newModel("M");
    auto f = newFolder(*model, "F");
    auto g = newFolder(*model, "G");
    auto s1 = subFolder(*f, "S1");
    auto s2 = subFolder(*f, "S2");
    auto b = newTable(*s1, "B");
    auto z = newTable(*s2, "Z");
    auto trb1 = newTable(*s2, "TR_B1");
    auto w = newTable(*g, "W");
    auto zc = newColumn(*z, *model, "CRBID");
    auto wc = newColumn(*w, *model, "CRBID");

    std::string records;
    const ResultMsg rm = f->delself(records, 0);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(records, "3," + str(wc->_ID) + "#")
        << "Z's column is " << zc->_ID << ", TR_B1 is " << trb1->_ID;
    for (const M_EntityTableDAO* table : {b.get(), z.get(), trb1.get()}) {
        EXPECT_FALSE(rowExists("T_M_EntityTable", table->_ID)) << table->_name;
    }
    EXPECT_TRUE(rowExists("T_M_EntityTable", w->_ID));
}

TEST_F(FolderDeletion, EachDeletedSceneInformationOfAFolderIsRecorded)
{
    auto model = newModel("M");
    auto bare = newFolder(*model, "Bare");
    auto placed = newFolder(*model, "Placed");
    const int first = folderScene(*placed, model->_ID);
    const int second = folderScene(*placed, model->_ID);

    std::string records = "3,5#";
    ResultMsg rm = bare->delself(records, 0);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(records, "3,5#");
    EXPECT_FALSE(rowExists("T_M_Folder", bare->_ID));

    // The second cannot be deleted: nothing of this step is recorded and
    // the folder stays.
    raiseOn("hold", "BEFORE DELETE ON T_M_SceneInfo_2", "OLD.id = " + str(second));
    rm = placed->delself(records, 0);
    sql("DROP TRIGGER hold");
    EXPECT_EQ(rm.rCode, RUN_FAIL);
    EXPECT_TRUE(startsWith(rm.rMsg, "ERROR:M_SceneInfoDAO()->delself()失败:")) << rm.rMsg;
    EXPECT_TRUE(contains(rm.rMsg, "injected")) << rm.rMsg;
    EXPECT_EQ(records, "3,5#");
    EXPECT_TRUE(rowExists("T_M_Folder", placed->_ID));
    EXPECT_TRUE(rowExists("T_M_SceneInfo_2", second));

    rm = placed->delself(records, 0);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(records, "3,5#6," + str(second) + "#");
    EXPECT_FALSE(rowExists("T_M_SceneInfo_2", first));
    EXPECT_FALSE(rowExists("T_M_Folder", placed->_ID));
}

// ------------------------------------------------ removing a folder --

/// Removing folders from their model, with the model's temporary folder.
class FolderRemoval : public FolderModelOps {
protected:
    /// Where table `tableID` is filed ("folder", "temp", or the counts of
    /// both) and, after ":", the number of its relations to the model.
    std::string whereFiled(int tableID, int folderID, int tempID, int modelID)
    {
        const int inFolder = folderLinks(folderID, tableID);
        const int inTemp = folderLinks(tempID, tableID);
        return std::string(inFolder == 1 && inTemp == 0   ? "folder"
                           : inFolder == 0 && inTemp == 1 ? "temp"
                                                          : "folder " + str(inFolder) +
                                                                " temp " + str(inTemp)) +
               ":" + str(modelLinks(modelID, tableID));
    }

    int tempOf(M_EntityModelDAO& model)
    {
        M_FolderDAO* temp = nullptr;
        model.getTempFolder(temp);
        EXPECT_NE(temp, nullptr);
        const int id = temp != nullptr ? temp->_ID : 0;
        delete temp;
        return id;
    }
};

TEST_F(FolderRemoval, TheFoldersOwnTablesMoveToTheTemporaryFolder)
{
    auto model = newModel("M");
    const int temp = tempOf(*model);
    auto folder = newFolder(*model, "F");
    auto sub = subFolder(*folder, "S");
    auto t1 = newTable(*folder, "T1");
    auto t2 = newTable(*folder, "T2");
    auto t3 = newTable(*sub, "T3");
    auto empty = newFolder(*model, "Empty");

    ResultMsg rm = model->removeM_FolderDAO(folder.get(), 0);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(whereFiled(t1->_ID, folder->_ID, temp, model->_ID), "temp:1");
    EXPECT_EQ(whereFiled(t2->_ID, folder->_ID, temp, model->_ID), "temp:1");
    EXPECT_EQ(folderLinks(sub->_ID, t3->_ID), 1);
    EXPECT_EQ(value("T_M_Folder", "T_M_EntityModelID", folder->_ID), "0");
    EXPECT_EQ(value("T_M_Folder", "T_M_FolderID", sub->_ID), str(folder->_ID));

    rm = model->removeM_FolderDAO(empty.get(), 0);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(value("T_M_Folder", "T_M_EntityModelID", empty->_ID), "0");
    EXPECT_TRUE(rowExists("T_M_Folder", empty->_ID));

    // The temporary folder itself: its tables stay in it and it leaves.
    auto tempFolder = load<M_FolderDAO>(temp);
    rm = model->removeM_FolderDAO(tempFolder.get(), 0);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(whereFiled(t1->_ID, folder->_ID, temp, model->_ID), "temp:1");
    EXPECT_EQ(whereFiled(t2->_ID, folder->_ID, temp, model->_ID), "temp:1");
    EXPECT_EQ(value("T_M_Folder", "T_M_EntityModelID", temp), "0");
}

TEST_F(FolderRemoval, RefusedRemovalsChangeNothing)
{
    auto model = newModel("M");
    const int temp = tempOf(*model);
    auto folder = newFolder(*model, "F");
    auto t1 = newTable(*folder, "T1");

    ResultMsg rm = model->removeM_FolderDAO(nullptr, 0);
    EXPECT_EQ(rm.rCode, RUN_FAIL);
    EXPECT_FALSE(rm.rMsg.empty());

    const int folders = count("T_M_Folder");
    M_FolderDAO unsaved;
    unsaved._t_M_EntityModelID = model->_ID;
    rm = model->removeM_FolderDAO(&unsaved, 0);
    EXPECT_EQ(rm.rCode, RUN_FAIL);
    EXPECT_FALSE(rm.rMsg.empty());
    EXPECT_LT(unsaved._ID, 1);
    EXPECT_EQ(unsaved._t_M_EntityModelID, model->_ID);
    EXPECT_EQ(count("T_M_Folder"), folders);

    // The tables of the folder cannot be listed.
    sql("ALTER TABLE T_M_R_FolderTable RENAME TO T_M_R_FolderTable_away");
    rm = model->removeM_FolderDAO(folder.get(), 0);
    sql("ALTER TABLE T_M_R_FolderTable_away RENAME TO T_M_R_FolderTable");
    EXPECT_EQ(rm.rCode, RUN_FAIL);
    EXPECT_FALSE(rm.rMsg.empty());
    EXPECT_EQ(value("T_M_Folder", "T_M_EntityModelID", folder->_ID), str(model->_ID));
    EXPECT_EQ(folder->_t_M_EntityModelID, model->_ID);
    EXPECT_EQ(whereFiled(t1->_ID, folder->_ID, temp, model->_ID), "folder:1");

    // No temporary folder.
    sql("DELETE FROM T_M_Folder WHERE id = " + str(temp));
    rm = model->removeM_FolderDAO(folder.get(), 0);
    EXPECT_EQ(rm.rCode, RUN_FAIL);
    EXPECT_EQ(rm.rMsg, "Error:此数据模型的临时数据模块没有找到,无法继续移除Folder。");
    EXPECT_EQ(value("T_M_Folder", "T_M_EntityModelID", folder->_ID), str(model->_ID));
    EXPECT_EQ(whereFiled(t1->_ID, folder->_ID, temp, model->_ID), "folder:1");
}

TEST_F(FolderRemoval, AFailedMoveFilesEveryTableInTheFolderAgain)
{
    struct Case {
        const char* what;
        int failing;  ///< 1-based position of the table whose move fails
        const char* event;
        const char* when;  ///< "%t" stands for the failing table, "%f" for the temporary folder
        const char* message;
    };
    const Case cases[] = {
        {"filing the third in the temporary folder", 3, "BEFORE INSERT ON T_M_R_FolderTable",
         "NEW.T_M_FolderID = %f AND NEW.T_M_EntityTableID = %t",
         "ERROR：从待移除的数据模块中，移除数据类后添加至临时数据模块中失败。"
         "错误：保存数据模块与数据类的关联信息失败。"},
        {"taking the second out of the folder", 2, "BEFORE DELETE ON T_M_R_FolderTable",
         "OLD.T_M_EntityTableID = %t",
         "ERROR：从待移除的数据模块中，移除数据类失败。错误：删除数据模块与数据类的关联信息失败。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto model = newModel(std::string("M") + str(c.failing));
        const int temp = tempOf(*model);
        auto folder = newFolder(*model, "F");
        std::vector<std::unique_ptr<M_EntityTableDAO>> tables;
        for (int i = 1; i <= 3; ++i) {
            tables.push_back(newTable(*folder, "T" + str(i) + "_" + str(c.failing)));
        }
        std::string when = c.when;
        when.replace(when.find("%t"), 2, str(tables[c.failing - 1]->_ID));
        if (when.find("%f") != std::string::npos) {
            when.replace(when.find("%f"), 2, str(temp));
        }
        raiseOn("hold", c.event, when);
        const ResultMsg rm = model->removeM_FolderDAO(folder.get(), 0);
        sql("DROP TRIGGER hold");

        EXPECT_EQ(rm.rCode, RUN_FAIL);
        EXPECT_EQ(rm.rMsg, c.message);
        for (const auto& table : tables) {
            EXPECT_EQ(whereFiled(table->_ID, folder->_ID, temp, model->_ID), "folder:1")
                << table->_name;
        }
        EXPECT_EQ(count("T_M_R_FolderTable", "T_M_FolderID = " + str(temp)), 0);
        EXPECT_EQ(value("T_M_Folder", "T_M_EntityModelID", folder->_ID), str(model->_ID));
        EXPECT_EQ(folder->_t_M_EntityModelID, model->_ID);
    }
}

// ------------------------------------------------------ model deletion --

TEST_F(FolderModelOps, DeletingAModelDeletesItsFoldersTablesAndScene)
{
    auto model = newModel("M");
    auto f = newFolder(*model, "F");
    auto s = subFolder(*f, "S");
    auto t1 = newTable(*f, "T1");
    auto t2 = newTable(*s, "T2");
    auto c1 = newColumn(*t1, *model, "C1");
    tableScene(*t2, *model);
    folderScene(*s, model->_ID);
    M_SceneInfoDAO placement;  // F's place in the model's scene
    placement._entityModelID = model->_ID;
    placement._dataObjectId = f->_ID;
    placement._sceneType = SCENE_KIND_FOLDER;
    ASSERT_EQ(placement.save(0).rCode, RUN_SUCCESS);
    auto other = newModel("Other");
    auto kept = newTable(*newFolder(*other, "K"), "Kept");
    const int otherScene = tableScene(*kept, *other);

    const ResultMsg rm = model->delself(0);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_FALSE(rowExists("T_M_EntityModel", model->_ID));
    EXPECT_EQ(count("T_M_Folder", "T_M_EntityModelID = " + str(model->_ID)), 0);
    EXPECT_EQ(count("T_M_SceneInfo_2", "MEntityModelID_2 = " + str(model->_ID)), 0);
    EXPECT_EQ(ids("T_M_EntityTable"), str(kept->_ID));
    EXPECT_EQ(count("T_M_NormalColumn"), 0);
    EXPECT_EQ(ids("T_M_SceneInfo_2"), str(otherScene));
    EXPECT_EQ(count("T_M_R_ModelTable", "T_M_EntityModelID = " + str(model->_ID)), 0);
    (void)c1;
}

TEST_F(FolderModelOps, ModelDeletionTriesEveryRootFolderAndAddsUpTheFailures)
{
    auto model = newModel("M");
    auto r1 = newFolder(*model, "R1");
    auto r2 = newFolder(*model, "R2");
    auto r3 = newFolder(*model, "R3");
    auto t1 = newTable(*r1, "T1");
    auto t3 = newTable(*r3, "T3");
    raiseOn("hold1", "BEFORE DELETE ON T_M_Folder", "OLD.id = " + str(r1->_ID), "held-one");
    raiseOn("hold2", "BEFORE DELETE ON T_M_Folder", "OLD.id = " + str(r2->_ID), "held-two");

    ResultMsg rm = model->delself(0);
    EXPECT_EQ(rm.rCode, 2);
    EXPECT_TRUE(startsWith(rm.rMsg, "ERROR:M_EntityModelDAO::delself()")) << rm.rMsg;
    const size_t second = rm.rMsg.find("held-two");
    const size_t first = rm.rMsg.find("held-one");
    EXPECT_NE(second, std::string::npos) << rm.rMsg;
    EXPECT_NE(first, std::string::npos) << rm.rMsg;
    EXPECT_LT(second, first) << rm.rMsg;
    EXPECT_TRUE(rowExists("T_M_EntityModel", model->_ID));
    EXPECT_TRUE(rowExists("T_M_Folder", r1->_ID));
    EXPECT_TRUE(rowExists("T_M_Folder", r2->_ID));
    EXPECT_FALSE(rowExists("T_M_Folder", r3->_ID));
    EXPECT_EQ(count("T_M_Folder", "FolderType = 2"), 0);
    EXPECT_FALSE(rowExists("T_M_EntityTable", t1->_ID));
    EXPECT_FALSE(rowExists("T_M_EntityTable", t3->_ID));
    sql("DROP TRIGGER hold1");
    sql("DROP TRIGGER hold2");

    // Root folders that cannot be listed: the model stays.
    sql("ALTER TABLE T_M_Folder RENAME TO T_M_Folder_away");
    rm = model->delself(0);
    sql("ALTER TABLE T_M_Folder_away RENAME TO T_M_Folder");
    EXPECT_NE(rm.rCode, RUN_SUCCESS);
    EXPECT_TRUE(rowExists("T_M_EntityModel", model->_ID));

    rm = model->delself(0);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_FALSE(rowExists("T_M_EntityModel", model->_ID));
    EXPECT_EQ(count("T_M_Folder"), 0);
}

TEST_F(FolderModelOps, DeletingAProjectLeavesNoRowOfItsTree)
{
    // Another project's tree, which must stay as it is.
    M_ProjectDAO other;
    other._name = "Q";
    ASSERT_EQ(other.save(0).rCode, RUN_SUCCESS);
    M_EntityModelDAO otherModel;
    otherModel._name = "QM";
    ASSERT_EQ(other.addEntityModel(&otherModel, 0).rCode, RUN_SUCCESS);
    auto otherFolder = newFolder(otherModel, "QF");
    auto otherTable = newTable(*otherFolder, "QT");
    newColumn(*otherTable, otherModel, "QC");
    tableScene(*otherTable, otherModel);

    std::map<std::string, std::string> before;
    for (const std::string& table : kMetaTables) {
        before[table] = ids(table, table == "T_M_Project" ? "id <> " + str(project._ID) : "1");
    }

    // Version 1 of "Main": F > S > SS with tables, columns, interfaces and
    // scene information on tables and folders, and a second root G.
    auto v1 = newModel("Main");
    auto f = newFolder(*v1, "F");
    auto g = newFolder(*v1, "G");
    auto s = subFolder(*f, "S");
    auto ss = subFolder(*s, "SS");
    auto t1 = newTable(*f, "T1");
    auto t2 = newTable(*s, "T2");
    auto t3 = newTable(*ss, "T3");
    auto t4 = newTable(*g, "T4");
    auto c1 = newColumn(*t1, *v1, "C1");
    auto c2 = newColumn(*t1, *v1, "C2");
    newColumn(*t2, *v1, "C3");
    newColumn(*t4, *v1, "CRT1ID");  // a relation column of T1
    M_FindByInterfaceDAO find;
    find._name = "ByC1";
    find._paraList = str(c1->_ID) + ",=,and";
    ASSERT_EQ(t1->addFindByInterfaceDAO(&find, 0).rCode, RUN_SUCCESS);
    M_DelByInterfaceDAO del;
    del._name = "DelByC2";
    del._paraList = str(c2->_ID) + ",=,and";
    ASSERT_EQ(t1->addDelByInterfaceDAO(&del, 0).rCode, RUN_SUCCESS);
    tableScene(*t1, *v1);
    tableScene(*t3, *v1);
    folderScene(*f, v1->_ID);
    folderScene(*ss, v1->_ID);
    M_SceneInfoDAO placement;
    placement._entityModelID = v1->_ID;
    placement._dataObjectId = g->_ID;
    placement._sceneType = SCENE_KIND_FOLDER;
    ASSERT_EQ(placement.save(0).rCode, RUN_SUCCESS);

    // Version 2 holds T1 as well, and a table of its own.
    ASSERT_EQ(VantorNew::getCurrVtrConfigMDM()->lockEntityModelVersion(v1->_ID).rCode, RUN_SUCCESS);
    auto v2 = newModel("Main");
    ASSERT_EQ(v2->_version, 2);
    auto h = newFolder(*v2, "H");
    auto shared = load<M_EntityTableDAO>(t1->_ID);
    ASSERT_EQ(h->addM_EntityTableDAO(shared.get()).rCode, RUN_SUCCESS);
    auto t5 = newTable(*h, "T5");
    newColumn(*t5, *v2, "C5");
    folderScene(*h, v2->_ID);

    // A data-dictionary model.
    auto dict = newModel("Codes", ENTITY_MODEL_TYPE_DICTIONARY);
    auto d = newFolder(*dict, "D");
    auto area = newTable(*d, "Area");
    newColumn(*area, *dict, "Code");

    for (const char* table : {"T_M_Project", "T_M_EntityModel", "T_M_Folder", "T_M_EntityTable",
                              "T_M_NormalColumn", "T_M_R_FolderTable", "T_M_R_ModelTable",
                              "T_M_SceneInfo_2", "T_M_FindByInterface_2", "T_M_DelByInterface_2"}) {
        EXPECT_GT(count(table, before[table].empty() ? "1" : "id NOT IN (" + before[table] + ")"), 0)
            << table << " holds nothing of the project";
    }

    const ResultMsg rm = project.delself(0);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    for (const std::string& table : kMetaTables) {
        SCOPED_TRACE(table);
        const std::string& kept = before[table];
        EXPECT_EQ(count(table, kept.empty() ? "1" : "id NOT IN (" + kept + ")"), 0);
        EXPECT_EQ(ids(table), kept);
    }
}

}  // namespace
