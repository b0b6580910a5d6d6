/*
 * Turns a data table or a folder of an entity model into C++ source text, and holds the naming,
 * default-value and escaping rules for that text. An entry point builds a CodeCreator for one of
 * two modes, told apart by whether the folder pointer is set. The constructor loads what the mode
 * needs. CreateCode then tests the pointers, checks the names, creates the target folder and runs
 * the mode's steps in table order. Names are checked first because they end up as identifiers and
 * file names, so a refused one leaves nothing on disk.
 */
#include "CodeCreator.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "DAO.h"
#include "DAOFinderTools.h"
#include "FolderHelper.h"
#include "InstanceDataModel.h"
#include "M_DelByInterfaceDAO.h"
#include "M_EntityModelDAO.h"
#include "M_EntityTableDAO.h"
#include "M_FindByInterfaceDAO.h"
#include "M_FolderDAO.h"
#include "M_NormalColumnDAO.h"
#include "StringHelper.h"
#include "VtrWinApi.h"

namespace VantorSpace {

// ---------------------------------------------------------- entry points --

std::string M_EntityTableDAO::tableNameToDAOName(std::string tableName)
{
    // Naming uses no member state, so a creator with all pointers null is enough here.
    return CodeCreator().tableNameToDAOName(tableName);
}

ResultMsg M_EntityTableDAO::CreateCode(M_EntityModelDAO* model, std::string folderPath,
                                       std::list<std::string>& files)
{
    // A null model is not tested here: the constructor then loads no lists and CreateCode reports
    // the error.
    CodeCreator creator(model, this);
    return creator.CreateCode(folderPath, files);
}

ResultMsg M_FolderDAO::CreateCode(std::string folderPath, std::list<std::string>& files)
{
    // Only a folder flagged with exactly 1 gets a class. The same test decides in
    // folderBaseClassName() and baseClassName() whether a folder may serve as a base class, so the
    // three have to agree, or generated classes would derive from one that is refused here.
    if (_isGenerateDAO != 1) {
        return failResult("ERROR:_isGenerateDAO == 0，不能生成接口代码");
    }
    CodeCreator creator(this);
    return creator.CreateCode(folderPath, files);
}

// ------------------------------------------------------------ the object --

CodeCreator::CodeCreator()
    : _pEntityModel(nullptr), _pEntityTable(nullptr), _pFolder(nullptr)
{
}

// Table mode: model and table stay the caller's and must outlive this object, while the three
// lists filled here belong to it and are freed in the destructor. With either pointer null the
// lists stay empty, and CreateCode refuses to run.
CodeCreator::CodeCreator(M_EntityModelDAO* model, M_EntityTableDAO* table)
    : _pEntityModel(model), _pEntityTable(table), _pFolder(nullptr)
{
    if (model != nullptr && table != nullptr) {
        table->getNormalColumnDAOList(model, _columnList);
        table->getFindByInterfaceDAOList(model, _findByInterfaceList);
        table->getDelByInterfaceDAOList(model, _delByInterfaceList);
    }
}

// Folder mode: the model is looked up from the folder's model ID and, unlike in table mode, is
// owned by this object. If the lookup leaves it null, CreateCode reports that the folder's model
// cannot be found.
CodeCreator::CodeCreator(M_FolderDAO* folder)
    : _pEntityModel(nullptr), _pEntityTable(nullptr), _pFolder(folder)
{
    if (folder != nullptr) {
        M_EntityModelDAO::FindByID(folder->_t_M_EntityModelID, _pEntityModel);
    }
}

CodeCreator::~CodeCreator()
{
    T_deletePtrList(_columnList);
    T_deletePtrList(_findByInterfaceList);
    T_deletePtrList(_delByInterfaceList);
    // The folder pointer doubles as the ownership mark for the model. In table mode the model was
    // passed in by the caller, and deleting it here would free an object still in use.
    if (_pFolder != nullptr) {
        delete _pEntityModel;  // loaded by the folder-mode constructor
    }
}

// ---------------------------------------------------------------- driver --

namespace {

/// The driver's text in front of a failing step's own message.
struct Step {
    // The steps share one signature, so that a single loop in CreateCode can run either table
    // through a member pointer.
    ResultMsg (CodeCreator::*run)(std::string, std::list<std::string>&);
    const char* failText;
};

// Run from top to bottom. A new step needs only a row here, as CreateCode takes the count from the
// array's size.
const Step kTableSteps[] = {
    {&CodeCreator::Code_DAO_h, "ERROR:Code_DAO_h()出错。"},
    {&CodeCreator::Code_DAO_cpp, " ERROR:Code_DAO_cpp()出错。"},
    {&CodeCreator::Code_Mapper_h, " ERROR:Code_Mapper_h()出错。"},
    {&CodeCreator::Code_Mapper_cpp, " ERROR:Code_Mapper_cpp()出错。"},
    {&CodeCreator::Code_RegisterDAO, " ERROR:Code_RegisterDAO()出错。"},
    {&CodeCreator::Code_WhiteBoxTest_h, " ERROR:Code_WhiteBoxTest_h()出错。"},
};

const Step kFolderSteps[] = {
    {&CodeCreator::Folder_Code_DAO_h, "ERROR:Folder_Code_DAO_h()出错。"},
    {&CodeCreator::Folder_Code_DAO_cpp, " ERROR:Folder_Code_DAO_cpp()出错。"},
};

/// A refusal of a name that is no identifier.
ResultMsg notAnIdentifier(const std::string& what, const std::string& name)
{
    return failResult("ERROR:CodeCreator::CreateCode():" + what + " \"" + name +
                      "\" 不能作为C++标识符，不生成代码。");
}

}  // namespace

// Returns early for a missing pointer, a refused name or a folder that cannot be created; from
// then on all the steps run, even after one has failed. So on an error `files` may still have
// gained the paths of files that were opened.
ResultMsg CodeCreator::CreateCode(std::string folderPath, std::list<std::string>& files)
{
    // These two tests must come before checkNames(), which dereferences the table, or the folder,
    // without testing it.
    if (_pFolder == nullptr && (_pEntityModel == nullptr || _pEntityTable == nullptr)) {
        return failResult("ERROR:CodeCreator::CreateCode():数据模型或数据类指针为NULL，不生成代码。");
    }
    if (_pFolder != nullptr && _pEntityModel == nullptr) {
        return failResult("ERROR:CodeCreator::CreateCode():找不到数据模块所属的数据模型，不生成代码。");
    }
    // Names become identifiers and file names: none is written unless all
    // of them are identifiers.
    const ResultMsg names = checkNames();
    if (names.rCode != RUN_SUCCESS) {
        return names;
    }
    ResultMsg result;
    FolderHelper::folderPathStrNormalize(folderPath);
    if (!FolderHelper::createDirs(folderPath)) {
        return failResult("ERROR: 建立源代码文件保存目录失败.");
    }

    const bool folderMode = _pFolder != nullptr;
    const Step* steps = folderMode ? kFolderSteps : kTableSteps;
    const size_t count = folderMode ? std::size(kFolderSteps) : std::size(kTableSteps);
    for (size_t i = 0; i < count; ++i) {
        const ResultMsg done = (this->*steps[i].run)(folderPath, files);
        if (done.rCode != RUN_SUCCESS) {
            // Each failing step overwrites the message, so the caller sees the text of the last
            // failure, while the codes of all steps are added up. With steps 2 and 5 failing, the
            // message is that of step 5.
            result.rMsg = steps[i].failText + done.rMsg;
        }
        result.rCode += done.rCode;
    }
    return result;
}

// Returns the first refusal found, or a default ResultMsg for success. It applies the same naming
// functions that produce the generated names, so a changed naming rule has to be reflected in
// these tests.
ResultMsg CodeCreator::checkNames()
{
    if (_pFolder != nullptr) {
        // A name of two characters would make the class "DAO" itself.
        const std::string dao = tableNameToDAOName(_pFolder->_name);
        if (_pFolder->_name.size() < 3 || !isIdentifier(dao)) {
            return notAnIdentifier("数据模块名称", _pFolder->_name);
        }
        // A parent that owns a class gives the base class its name.
        std::string parentName;
        // parentName is filled only if the base class comes from a parent folder; it lets the
        // message quote the folder's own name instead of the derived class name.
        const std::string base = folderBaseClassName(&parentName);
        if (!isIdentifier(base)) {
            return notAnIdentifier("上级数据模块名称", parentName);
        }
        // A class cannot derive from itself.
        if (base == dao) {
            return notAnIdentifier("基类名称", base);
        }
        return ResultMsg();
    }
    const std::string dao = tableNameToDAOName(_pEntityTable->_name);
    if (_pEntityTable->_name.size() < 3 || !isIdentifier(dao)) {
        return notAnIdentifier("数据类名称", _pEntityTable->_name);
    }
    // A row read back holds the key "id" besides the mapped columns.
    if (_columnList.size() + 1 > static_cast<size_t>(ITABLEDATA_MAX_COLS)) {
        return failResult("ERROR:CodeCreator::CreateCode():数据类的属性多于一行所能容纳的" +
                          StringHelper::int2String(ITABLEDATA_MAX_COLS - 1) + "个，不生成代码。");
    }
    // A column name becomes the member "_" + Lo(A), the variable Lo(A) and
    // the variable of the whole name lower-cased with a number.
    for (const M_NormalColumnDAO* column : _columnList) {
        const std::string member = NameToDAOAttriName(column->_name);
        // The order matters: substr(1) is reached only once `member` is known to be a non-empty
        // identifier. The forms are tested separately because the leading underscore hides
        // keywords: a column "Class" passes as a member, but its lower-cased form "class" is
        // refused.
        if (column->_name.size() < 2 || !isIdentifier(member) || !isIdentifier(member.substr(1)) ||
            !isIdentifier(StringHelper::strToLower(column->_name))) {
            return notAnIdentifier("数据属性名称", column->_name);
        }
    }
    for (const M_FindByInterfaceDAO* face : _findByInterfaceList) {
        if (!isIdentifier(face->_name)) {
            return notAnIdentifier("查询接口名称", face->_name);
        }
    }
    for (const M_DelByInterfaceDAO* face : _delByInterfaceList) {
        if (!isIdentifier(face->_name)) {
            return notAnIdentifier("删除接口名称", face->_name);
        }
    }
    // The fallback base is " DAO " with blanks around it, which isIdentifier() would refuse, so
    // the blanks go first.
    std::string base = baseClassName();
    StringHelper::TrimSpace(base);
    if (!isIdentifier(base) || base == dao) {
        return notAnIdentifier("基类名称", base);
    }
    return ResultMsg();
}

// ---------------------------------------------------------- naming rules --

std::string CodeCreator::tableNameToDAOName(std::string name)
{
    // The first two characters are dropped whatever they are: "M_Person" becomes "PersonDAO". A
    // name of two characters or fewer leaves only "DAO", which is why checkNames() demands at
    // least three.
    const std::string rest = name.size() > 2 ? name.substr(2) : "";
    return StringHelper::strFirstUpper(rest) + "DAO";
}

std::string CodeCreator::tableNameToMapperName(std::string name)
{
    const std::string rest = name.size() > 2 ? name.substr(2) : "";
    return StringHelper::strFirstUpper(rest) + "Mapper";
}

std::string CodeCreator::NameToDAOAttriName(std::string name)
{
    return M_NormalColumnDAO::NameToDAOAttriName(name);
}

// The names come with blanks on both sides, ready to be put between other tokens. An unknown type
// gives an empty string, not an error.
std::string CodeCreator::dataTypeToTypeName(int dataType)
{
    switch (dataType) {
    case COLUMN_DATA_INT:
        return " int ";
    case COLUMN_DATA_STRING:
        return " string ";
    case COLUMN_DATA_DOUBLE:
        return " double ";
    case COLUMN_DATA_CHAR_BLOB:
        return " char * ";
    case COLUMN_DATA_DOUBLE_BLOB:
        return " double * ";
    default:
        return "";
    }
}

// Only int, string and double have a column type name; the blob types, which dataTypeToTypeName()
// does know, give an empty string here.
std::string CodeCreator::dataTypeToColTypeName(int dataType)
{
    switch (dataType) {
    case COLUMN_DATA_INT:
        return "COL_TYPE_INT";
    case COLUMN_DATA_STRING:
        return "COL_TYPE_STRING";
    case COLUMN_DATA_DOUBLE:
        return "COL_TYPE_DOUBLE";
    default:
        return "";
    }
}

namespace {

/// Whether `text` is a decimal integer literal of an int: an optional sign,
/// digits without a leading zero (that would be octal), within range.
bool isIntegerLiteral(const std::string& text)
{
    // An empty text is covered as well: `first` is 0 and equals the size, so it is refused before
    // any digit is read. "0" and "-0" pass, "007" and a lone "-" do not.
    const size_t first = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (first == text.size() || (text[first] == '0' && text.size() > first + 1)) {
        return false;
    }
    for (size_t i = first; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            return false;
        }
    }
    // strtoll sets errno on overflow but never clears it, so an old value would refuse a good
    // number. The wider type lets the range test see values such as 2147483648, which is one above
    // INT_MAX.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return errno == 0 && value >= INT_MIN && value <= INT_MAX;
}

/// Whether `text` is a decimal floating literal of a finite double: digits
/// with a "." or an exponent (a bare integer must be one without a leading
/// zero), no hexadecimal, infinity or not-a-number.
bool isFloatingLiteral(const std::string& text)
{
    // strtod alone would also accept "inf", "nan", "0x1p3" and leading blanks. This filter keeps
    // them out, and a suffix as in "1.5f" too.
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)) && std::strchr("+-.eE", c) == nullptr) {
            return false;
        }
    }
    // A bare integer follows the rule for int, range included: "7" passes, while "007" and
    // "3000000000" are refused.
    if (text.find_first_of(".eE") == std::string::npos) {
        return isIntegerLiteral(text);
    }
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // `end` has to reach the end of the text, which refuses "1.0+2", where strtod stops at the
    // "+". errno refuses "1e999", which overflows.
    return end != text.c_str() && *end == '\0' && errno == 0 && std::isfinite(value) &&
           text.find_first_of("0123456789") != std::string::npos;
}

}  // namespace

// Gives the source text of an initial value. A default that is no valid literal of its type is
// dropped silently for the type's zero value: for an int, "42" stays "42" but "12abc" gives "0".
// This keeps free text from the model out of the generated code unless it is quoted and escaped.
std::string CodeCreator::getDefaultValueStr(int dataType, std::string defaultValue)
{
    StringHelper::TrimSpace(defaultValue);
    if (!defaultValue.empty()) {
        switch (dataType) {
        case COLUMN_DATA_STRING:
            return "\"" + literalText(defaultValue) + "\"";
        case COLUMN_DATA_INT:
            if (isIntegerLiteral(defaultValue)) {
                return defaultValue;
            }
            break;
        case COLUMN_DATA_DOUBLE:
            if (isFloatingLiteral(defaultValue)) {
                return defaultValue;
            }
            break;
        default:
            break;  // a blob or another type has no literal
        }
    }
    switch (dataType) {
    case COLUMN_DATA_INT:
        return "0";
    case COLUMN_DATA_STRING:
        return "\"\"";
    case COLUMN_DATA_DOUBLE:
        return "0.0";
    case COLUMN_DATA_CHAR_BLOB:
    case COLUMN_DATA_DOUBLE_BLOB:
        return " NULL ";
    default:
        return "";
    }
}

// ------------------------------------------------------------ base class --

std::string CodeCreator::reservedBaseClass(const M_EntityModelDAO* model)
{
    // An empty result means "no reserved base"; both callers then go on to look at the folders.
    if (model == nullptr) {
        return "";
    }
    if (model->_name == "M_ProjectManage") {
        return "totalDAO";
    }
    if (model->_name == "M_ProjectData") {
        return "subDBDAO";
    }
    if (model->_name == "M_DataDictionary") {
        return "dataDictionaryDAO";
    }
    if (model->_name == "M_TLX") {
        return "M_ObjectDAO";
    }
    return "";
}

// A reserved base of the model wins over the folder tree. Otherwise only the direct parent counts:
// if it is not flagged for generation the base is "DAO", even if a folder further up is flagged.
std::string CodeCreator::folderBaseClassName(std::string* parentName)
{
    const std::string reserved = reservedBaseClass(_pEntityModel);
    if (!reserved.empty()) {
        return reserved;
    }
    OwnedPtr<M_FolderDAO> parent;
    _pFolder->getParentFolder(parent.ptr);
    if (parent.ptr == nullptr || parent.ptr->_isGenerateDAO != 1) {
        return "DAO";
    }
    if (parentName != nullptr) {
        *parentName = parent.ptr->_name;
    }
    return tableNameToDAOName(parent.ptr->_name);
}

std::string CodeCreator::baseClassName()
{
    const std::string reserved = reservedBaseClass(_pEntityModel);
    if (!reserved.empty()) {
        return reserved;
    }
    std::string base = " DAO ";
    OwnedList<M_FolderDAO> owners;
    _pEntityTable->getFolderOwner(_pEntityModel, owners.items);
    // Two passes, so that a flagged direct owner wins over a flagged parent whatever the order of
    // the list. If the first owner has only a flagged parent and the second is flagged itself, the
    // second gives the base class.
    for (const M_FolderDAO* folder : owners.items) {
        if (folder->_isGenerateDAO == 1) {
            return tableNameToDAOName(folder->_name);
        }
    }
    for (const M_FolderDAO* folder : owners.items) {
        OwnedPtr<M_FolderDAO> parent;
        M_FolderDAO::FindByID(folder->_t_M_FolderID, parent.ptr);
        if (parent.ptr != nullptr && parent.ptr->_isGenerateDAO == 1) {
            return tableNameToDAOName(parent.ptr->_name);
        }
    }
    return base;
}

// ----------------------------------------------------------- safe texts --

namespace {

/// The keywords of C++17 (and the alternative tokens): no identifier.
bool isKeyword(const std::string& text)
{
    static const char* const kKeywords[] = {
        "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break",
        "case", "catch", "char", "char16_t", "char32_t", "class", "compl", "const", "constexpr",
        "const_cast", "continue", "decltype", "default", "delete", "do", "double",
        "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float", "for",
        "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new",
        "noexcept", "not", "not_eq", "nullptr", "operator", "or", "or_eq", "private",
        "protected", "public", "register", "reinterpret_cast", "return", "short", "signed",
        "sizeof", "static", "static_assert", "static_cast", "struct", "switch", "template",
        "this", "thread_local", "throw", "true", "try", "typedef", "typeid", "typename", "union",
        "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq"};
    for (const char* keyword : kKeywords) {
        // The comparison is case-sensitive, as C++ is: "class" is a keyword, "Class" is not.
        if (text == keyword) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool CodeCreator::isIdentifier(const std::string& text)
{
    if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0])) || isKeyword(text)) {
        return false;
    }
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up are refused before isalnum() is asked, because its answer for them
        // depends on the locale and GBK letters could pass. Separators, dots and blanks fail too,
        // which matters because names also become file names.
        if (u >= 0x80 || !(std::isalnum(u) || c == '_')) {
            return false;
        }
    }
    return true;
}

// Escapes a text for use between double quotes; the quotes themselves are added by the caller. The
// text is walked by character rather than by byte, since escaping a trail byte of 0x5C would split
// a GBK character.
std::string CodeCreator::literalText(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (c >= 0x81 && c <= 0xFE && next >= 0x40 && next <= 0xFE && next != 0x7F) {
            // A double-byte GBK character: its trail byte may be "\" and is
            // no escape. A lead byte before a byte that cannot trail stands
            // alone, so a quote after it is still escaped.
            out += text[i];
            // Takes the trail byte here, so that the loop's own increment moves on to the next
            // character.
            out += text[++i];
            continue;
        }
        switch (text[i]) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += text[i];
        }
    }
    return out;
}

std::string CodeCreator::commentText(const std::string& text)
{
    std::string out = text;
    for (char& c : out) {
        if (c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            c = ' ';
        }
    }
    // A "\" before the line break, also with blanks between, joins the next
    // line to the comment: such a text ends with "." instead.
    size_t end = out.find_last_not_of(" \t");
    if (end != std::string::npos && out[end] == '\\') {
        out.erase(end + 1);
        out += '.';
    }
    return out;
}

// Folder and name are joined as they are, so folderPath must already end with a separator. The
// path is added to `files` only after a successful open, and in the form given, not the native
// one. Without `append` an existing file is emptied.
ResultMsg CodeCreator::openFile(const std::string& folderPath, const std::string& name,
                                const char* failMsg, std::ofstream& out,
                                std::list<std::string>& files, bool append)
{
    const std::string path = folderPath + name;
    out.open(vtrwin::nativePath(path), append ? std::ios::out | std::ios::app
                                              : std::ios::out | std::ios::trunc);
    if (!out.is_open()) {
        return failResult(failMsg);
    }
    files.push_back(path);
    return ResultMsg();
}

}  // namespace VantorSpace
