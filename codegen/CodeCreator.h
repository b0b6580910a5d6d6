// The DAO source-code generator: writes, for one entity table seen through
// one entity model version, the header and source of its DAO class and of
// its Mapper class, its registration lines and a white-box test header; or,
// for a folder that owns a class, the header and source of that base DAO
// class. Metadata is read through the DAO classes only; files are written
// with output file streams. Not exported: the host reaches it through
// M_EntityTableDAO::CreateCode, M_FolderDAO::CreateCode and
// M_EntityTableDAO::tableNameToDAOName.
#pragma once

#include <fstream>
#include <list>
#include <string>

#include "ResultReturnCode.h"

namespace VantorSpace {

class M_DelByInterfaceDAO;
class M_EntityModelDAO;
class M_EntityTableDAO;
class M_FindByInterfaceDAO;
class M_FolderDAO;
class M_NormalColumnDAO;

/// One generation: built on the caller's stack, run once, destroyed. The
/// lists are the generator's own and freed by its destructor; the caller's
/// model, table and folder are never freed (the model that folder mode
/// loads itself is).
class CodeCreator {
public:
    /// Nothing loaded: serves the naming rules only.
    CodeCreator();
    /// Table mode: loads the table's columns and interfaces of the model's
    /// version when both are given; failed loads are not reported.
    CodeCreator(M_EntityModelDAO* model, M_EntityTableDAO* table);
    /// Folder mode: loads the folder's model row.
    explicit CodeCreator(M_FolderDAO* folder);
    ~CodeCreator();
    CodeCreator(const CodeCreator&) = delete;
    CodeCreator& operator=(const CodeCreator&) = delete;

    /// Normalises and creates `folderPath`, checks that every name the
    /// files would carry is an identifier, then runs every step of the mode
    /// in order. rCode is the number of failed steps; rMsg names the last.
    /// Paths of the files opened are appended to `files`.
    ResultMsg CreateCode(std::string folderPath, std::list<std::string>& files);

    // The steps, each writing one file into the normalised folder path.
    ResultMsg Code_DAO_h(std::string folderPath, std::list<std::string>& files);
    ResultMsg Code_DAO_cpp(std::string folderPath, std::list<std::string>& files);
    ResultMsg Code_Mapper_h(std::string folderPath, std::list<std::string>& files);
    ResultMsg Code_Mapper_cpp(std::string folderPath, std::list<std::string>& files);
    ResultMsg Code_RegisterDAO(std::string folderPath, std::list<std::string>& files);
    ResultMsg Code_WhiteBoxTest_h(std::string folderPath, std::list<std::string>& files);
    ResultMsg Folder_Code_DAO_h(std::string folderPath, std::list<std::string>& files);
    ResultMsg Folder_Code_DAO_cpp(std::string folderPath, std::list<std::string>& files);

    // Naming and type rules; they read no member.

    /// The name without its first two characters, the first of the rest
    /// upper-cased, then "DAO" (T_order gives OrderDAO).
    std::string tableNameToDAOName(std::string name);
    /// The same with "Mapper".
    std::string tableNameToMapperName(std::string name);
    /// "_" and the name without its first character, that lower-cased.
    std::string NameToDAOAttriName(std::string name);
    /// " int ", " string ", " double ", " char * ", " double * ", or "".
    std::string dataTypeToTypeName(int dataType);
    /// "COL_TYPE_INT", "COL_TYPE_STRING", "COL_TYPE_DOUBLE", or "".
    std::string dataTypeToColTypeName(int dataType);
    /// The initial value of a member of the type: the trimmed default when
    /// it is a literal of the type (text in double quotes, escaped), else the
    /// type's zero ("0", "", "0.0", " NULL ").
    std::string getDefaultValueStr(int dataType, std::string defaultValue);

    // Shared by the steps.

    /// The class a generated DAO class derives from (table mode): by the
    /// model's reserved name, else the first owning folder that owns a
    /// class, else the first such parent of an owning folder, else " DAO ".
    std::string baseClassName();
    /// The class a folder's generated class derives from (folder mode): by
    /// the model's reserved name, else the class of the direct parent when
    /// that owns one (its name in `parentName`), else "DAO".
    std::string folderBaseClassName(std::string* parentName = nullptr);
    /// The base class that a reserved model name fixes ("M_ProjectManage":
    /// totalDAO, "M_ProjectData": subDBDAO, "M_DataDictionary":
    /// dataDictionaryDAO, "M_TLX": M_ObjectDAO), "" for any other model or
    /// none.
    static std::string reservedBaseClass(const M_EntityModelDAO* model);
    /// Whether `text` is a C++ identifier: a letter or "_", then letters,
    /// digits or "_" (ASCII only), and no keyword.
    static bool isIdentifier(const std::string& text);
    /// `text` as it may stand between the double quotes of a string
    /// literal: "\", the double quote and line breaks escaped.
    static std::string literalText(const std::string& text);
    /// `text` as it may stand in a "///" comment: one line (line breaks
    /// become blanks), never ending in a byte "\" (also before final
    /// blanks; such a text ends with "." instead), so the comment cannot run
    /// on into the next line.
    static std::string commentText(const std::string& text);
    /// Opens the step's file `name` in `folderPath` (emptied, or appended to
    /// with `append`); on success its path goes to `files`, else the step's
    /// failure `failMsg` comes back.
    ResultMsg openFile(const std::string& folderPath, const std::string& name,
                       const char* failMsg, std::ofstream& out, std::list<std::string>& files,
                       bool append = false);

    M_EntityModelDAO* _pEntityModel;                     ///< the model version; null when none
    M_EntityTableDAO* _pEntityTable;                     ///< table mode's table, the caller's
    std::list<M_NormalColumnDAO*> _columnList;           ///< owned: columns of the version
    std::list<M_FindByInterfaceDAO*> _findByInterfaceList;  ///< owned: find-by interfaces
    std::list<M_DelByInterfaceDAO*> _delByInterfaceList;    ///< owned: delete-by interfaces
    M_FolderDAO* _pFolder;                               ///< folder mode's folder, the caller's

private:
    /// Every name that the mode's files would make an identifier, a class
    /// name or a file name; the first that is not an identifier fails.
    ResultMsg checkNames();
};

}  // namespace VantorSpace
