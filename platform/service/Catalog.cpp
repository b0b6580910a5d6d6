/*
 * Describes the meta tables as static data and derives from it both the SQL that creates them and
 * the test for names that outside callers may not use. Since both walk the same list, a table
 * added there is created and reserved at once. The key column is absent from the list because the
 * SQL builder puts it into each table itself.
 */
#include "Catalog.h"

#include <strings.h>

#include "InstanceDataModel.h"
#include "SqlText.h"

namespace VantorSpace {
namespace catalog {

namespace {
const int I = COL_TYPE_INT;
const int S = COL_TYPE_STRING;
}  // namespace

// Points at a string literal, so it is set before any dynamic initialisation and tables() can rely
// on it whenever it is first called.
const char* const kIdentityTable = "T_P_InstanceIdentity";

const std::vector<Table>& tables()
{
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference. A change here alters only the SQL for new databases; nothing in this code alters
    // tables that already exist.
    static const std::vector<Table> kTables = {
        {"T_M_Project",
         {{"Author", S}, {"CreateTime", S}, {"Focus", I}, {"Name", S}, {"OpenTime", S},
          {"Type", I}, {"UID", S}, {"UpdateTime", S}},
         {{"Name"}, {"UID"}, {"Type"}, {"Author"}, {"Focus"}, {"UpdateTime"}}},
        {"T_M_EntityModel",
         {{"CreateTime", S}, {"Description", S}, {"DisplayName", S}, {"IsDeleted", I},
          {"IsReleased", I}, {"IsVersionLocked", I}, {"Name", S}, {"RProjectID", I},
          {"Type", I}, {"UpdateTime", S}, {"Version", I}},
         {{"RProjectID", "Name", "Version"}, {"Name", "Version"}, {"Type"}}},
        {"T_M_Folder",
         {{"AddVersion", I}, {"Description", S}, {"DisplayName", S}, {"FolderType", I},
          {"IsGenerateDAO", I}, {"Name", S}, {"T_M_EntityModelID", I}, {"T_M_FolderID", I}},
         {{"T_M_EntityModelID", "T_M_FolderID"}, {"T_M_FolderID"}, {"Name"}}},
        {"T_M_EntityTable",
         {{"AddVersion", I}, {"CountType", I}, {"DelVersion", I}, {"Description", S},
          {"DisplayName", S}, {"InnerName", S}, {"IsDeleted", I}, {"Name", S}, {"Type", I},
          {"Version", I}, {"WhiteBoxType", S}},
         {{"Name"}, {"InnerName"}}},
        {"T_M_NormalColumn",
         {{"AddVersion", I}, {"DataType", I}, {"DefaultValue", S}, {"DelVersion", I},
          {"Description", S}, {"DisplayName", S}, {"FkTableID", I}, {"FkType", I},
          {"InnerName", S}, {"InterfaceAttrType", I}, {"IsAutoIncrement", I},
          {"IsDeleted", I}, {"IsFindKey", I}, {"IsIndex", I}, {"IsOnly", I}, {"MIsPk_2", I},
          {"MaxLength", I}, {"MinLength", I}, {"Name", S}, {"NumLength", I},
          {"NumPresision", I}, {"T_M_EntityTableID", I}, {"T_M_EntityViewID", I},
          {"Version", I}},
         {{"T_M_EntityTableID", "Name"}, {"Name"}, {"FkTableID"}}},
        {"T_M_R_FolderTable",
         {{"T_M_EntityTableID", I}, {"T_M_FolderID", I}},
         {{"T_M_FolderID", "T_M_EntityTableID"}, {"T_M_EntityTableID"}}},
        {"T_M_R_ModelTable",
         {{"T_M_EntityModelID", I}, {"T_M_EntityTableID", I}},
         {{"T_M_EntityModelID", "T_M_EntityTableID"}, {"T_M_EntityTableID"}}},
        {"T_M_SceneInfo_2",
         {{"MDataObjectId_2", I}, {"MSceneType_2", I}, {"MParentID_2", I},
          {"MParentType_2", I}, {"MX_2", I}, {"MY_2", I}, {"MEntityModelID_2", I},
          {"MHeight_3", I}, {"MWidth_3", I}},
         {{"MEntityModelID_2", "MParentType_2", "MParentID_2"},
          {"MDataObjectId_2", "MSceneType_2"},
          {"MParentID_2", "MParentType_2"}}},
        {"T_M_FindByInterface_2",
         {{"MBExport_2", I}, {"MDescription_2", S}, {"MName_2", S}, {"MParaList_2", S},
          {"MSortAttributeList_2", S}, {"MSortType_2", I}, {"MType_2", I},
          {"Mt_M_EntityTableID_2", I}},
         {{"Mt_M_EntityTableID_2"}}},
        {"T_M_DelByInterface_2",
         {{"MBExport_2", I}, {"MDescription_2", S}, {"MName_2", S}, {"MParaList_2", S},
          {"MType_2", I}, {"Mt_M_EntityTableID_2", I}},
         {{"Mt_M_EntityTableID_2"}}},
        {"T_M_DictItem_2",
         {{"MDictName_2", S}, {"MInnerName_2", S}},
         {{"MInnerName_2"}}},
        {"T_M_DictData_2",
         {{"MCode_2", I}, {"MDefault_2", S}, {"MInternalName_2", S}, {"MRDictItemID_2", I},
          {"MShowName_2", S}},
         {{"MRDictItemID_2", "MCode_2"}, {"MCode_2"}}},
        {"T_M_XMLTemplate_3",
         {{"MName_3", S}, {"MCreateTime_3", S}, {"MContent_3", S}, {"MProjectID_3", I},
          {"MModelID_3", I}, {"MIsDeleted_3", I}, {"MIsMain_3", I}},
         {{"MName_3"}, {"MProjectID_3"}, {"MModelID_3"}}},
        {kIdentityTable,
         {{"Name", S}, {"Version", I}, {"Type", S}, {"Description", S}, {"Reserved5", I},
          {"Reserved6", I}, {"Reserved7", I}, {"FilePath", S}, {"Reserved9", S},
          {"ProjectUID", S}, {"InstanceKind", S}},
         {}},
    };
    return kTables;
}

bool isReservedTableName(const std::string& name)
{
    // Seven characters are compared, the underscore included: "SQLite_sequence" is reserved, while
    // plain "sqlite" is not.
    if (strncasecmp(name.c_str(), "sqlite_", 7) == 0) {
        return true;
    }
    // SQLite matches table names without regard to case, so "t_m_project" would reach T_M_Project
    // and has to be caught as well.
    for (const Table& t : tables()) {
        if (strcasecmp(name.c_str(), t.name) == 0) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> creationSql()
{
    // The statements must run in the order given, because each table comes before its indexes and
    // an index needs its table.
    std::vector<std::string> out;
    for (const Table& t : tables()) {
        // With AUTOINCREMENT SQLite does not hand out the key of a deleted row again, so an old
        // reference cannot come to mean a newer row.
        std::string sql = "CREATE TABLE " + sqltext::quoteIdent(t.name) +
                          " (\"id\" INTEGER PRIMARY KEY AUTOINCREMENT";
        for (const Column& c : t.columns) {
            // NOT NULL together with a default lets an insert name just some of the columns: the
            // others read as 0 or as empty text, not as NULL.
            sql += ", " + sqltext::quoteIdent(c.name) +
                   (c.type == COL_TYPE_INT ? " INTEGER NOT NULL DEFAULT 0"
                                           : " TEXT NOT NULL DEFAULT ''");
        }
        sql += ")";
        out.push_back(sql);
        for (const auto& cols : t.indexes) {
            // Index names are shared by the whole database, so the name carries the table and its
            // columns: {"Name", "Version"} of T_M_EntityModel gives
            // IX_T_M_EntityModel_Name_Version. Listing the same columns twice for one table would
            // make two equal names and the second statement would fail.
            std::string idxName = std::string("IX_") + t.name;
            std::string list;
            for (const char* c : cols) {
                idxName += std::string("_") + c;
                list += (list.empty() ? "" : ", ") + sqltext::quoteIdent(c);
            }
            out.push_back("CREATE INDEX " + sqltext::quoteIdent(idxName) + " ON " +
                          sqltext::quoteIdent(t.name) + " (" + list + ")");
        }
    }
    return out;
}

}  // namespace catalog
}  // namespace VantorSpace
