// The generic finder: builds objects of a registered class from the rows of
// its mapper's table that match conditions on its members.

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>
#include <typeindex>
#include <typeinfo>

#include "DAO.h"
#include "DataManager.h"
#include "Mapper.h"

namespace VantorSpace {

namespace {

std::string trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) {
        return "";
    }
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

std::string lowerFirst(std::string s)
{
    if (!s.empty()) {
        s[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
    }
    return s;
}

/// What the prototype of a class once showed of its mapper: the table and
/// the columns, "id" first. A class is learnt once and known again as long
/// as its registered factory, its object's and its mapper's types and its
/// mapper's table stay the ones it was learnt with.
struct ClassShape {
    DAO* (*factory)() = nullptr;
    std::type_index daoType = typeid(void);
    std::type_index mapperType = typeid(void);
    std::string mapperTable;         ///< the mapper's _entityInnerName
    std::string table;               ///< the table its rows live in
    std::vector<RowColumn> columns;  ///< the mapper's columns, "id" first
    /// For each column, the member name that stands for it: "_" and the
    /// name with its first letter in lower case ("_author" for "Author").
    std::vector<std::string> members;
    /// For each column that ends in "_" and a version number, the member
    /// name without its one-letter prefix and that suffix ("_code" for
    /// "MCode_2"); "" for every other column.
    std::vector<std::string> versionedMembers;
};

/// The member name of a versioned column (see ClassShape), "" for another.
std::string versionedMember(const std::string& n)
{
    size_t us = n.rfind('_');
    if (us == std::string::npos || us + 1 >= n.size() || us < 2) {
        return "";
    }
    for (size_t i = us + 1; i < n.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(n[i]))) {
            return "";
        }
    }
    return "_" + lowerFirst(n.substr(1, us - 1));
}

std::mutex g_shapesMutex;
std::map<std::string, std::shared_ptr<const ClassShape>> g_shapes;  ///< by class name

/// What a finder knows of a class: a prototype object, its mapper, the
/// shape of its rows, and the manager of the database that holds them.
struct ClassInfo {
    std::unique_ptr<DAO> proto;
    Mapper* mapper = nullptr;
    std::shared_ptr<const ClassShape> shape;
    InstanceDataManager* idm = nullptr;

    const std::string& table() const { return shape->table; }
    const std::vector<RowColumn>& columns() const { return shape->columns; }

    ~ClassInfo() { releaseMapper(mapper); }
};

/// The shape of `className` as learnt before, when it still fits.
std::shared_ptr<const ClassShape> knownShape(const std::string& className, DAO* (*factory)(),
                                             const DAO& proto, const Mapper& mapper)
{
    std::lock_guard<std::mutex> lock(g_shapesMutex);
    auto it = g_shapes.find(className);
    if (it == g_shapes.end()) {
        return nullptr;
    }
    const ClassShape& s = *it->second;
    const bool fits = s.factory == factory && s.daoType == std::type_index(typeid(proto)) &&
                      s.mapperType == std::type_index(typeid(mapper)) &&
                      s.mapperTable == mapper._entityInnerName;
    return fits ? it->second : nullptr;
}

/// Learns the shape of `className` from a fresh prototype's row.
ResultMsg learnShape(const std::string& className, DAO* (*factory)(), ClassInfo& info)
{
    ITableData row;
    if (info.mapper->doSave(row, info.proto.get()) != RUN_SUCCESS) {
        return failResult("ERROR: DAO类 " + className + " 的 Mapper::doSave() 失败。");
    }
    auto shape = std::make_shared<ClassShape>();
    shape->factory = factory;
    const DAO& proto = *info.proto;
    const Mapper& mapper = *info.mapper;
    shape->daoType = typeid(proto);
    shape->mapperType = typeid(mapper);
    shape->mapperTable = info.mapper->_entityInnerName;
    shape->table = shape->mapperTable.empty() ? row._tableInnerName : shape->mapperTable;
    shape->columns.reserve(static_cast<size_t>(std::max(row._colNum, 0)) + 1);
    shape->columns.push_back({"id", COL_TYPE_INT});
    for (int i = 0; i < row._colNum; ++i) {
        shape->columns.push_back({row._cloInnerName[i], row._colType[i]});
    }
    for (const RowColumn& c : shape->columns) {
        shape->members.push_back("_" + lowerFirst(c.name));
        shape->versionedMembers.push_back(versionedMember(c.name));
    }
    info.shape = shape;
    std::lock_guard<std::mutex> lock(g_shapesMutex);
    g_shapes[className] = std::move(shape);
    return ResultMsg();
}

ResultMsg loadClass(const std::string& className, ClassInfo& info)
{
    auto it = _DAOTypeObjectMap.find(className);
    if (it == _DAOTypeObjectMap.end() || it->second == nullptr) {
        return failResult("ERROR: DAO类未注册：" + className);
    }
    info.proto.reset(it->second());
    if (!info.proto) {
        return failResult("ERROR: DAO类 " + className + " 的 createObject() 返回空。");
    }
    info.mapper = info.proto->createMapper();
    if (info.mapper == nullptr) {
        return failResult("ERROR: DAO类 " + className + " 的 createMapper() 返回空。");
    }
    info.shape = knownShape(className, it->second, *info.proto, *info.mapper);
    if (!info.shape) {
        ResultMsg rm = learnShape(className, it->second, info);
        if (rm.rCode != RUN_SUCCESS) {
            return rm;
        }
    }
    info.idm = info.proto->getIDM();
    if (info.idm == nullptr) {
        return failResult("ERROR: DAO类 " + className + " 没有可用的数据库。");
    }
    return ResultMsg();
}

/// The column that a member name stands for: the column of that very name;
/// else "_" and the column name with its first letter in lower case
/// ("_author" for "Author", "_uID" for "UID"); else, for a column that ends
/// in "_" and a version number, the same without its one-letter prefix and
/// that suffix ("_code" for "MCode_2", "_t_M_EntityTableID" for
/// "Mt_M_EntityTableID_2"). "_ID" is the key "id".
std::string memberColumn(const ClassInfo& info, const std::string& member)
{
    if (member == "_ID" || member == "id") {
        return "id";
    }
    for (const RowColumn& c : info.columns()) {
        if (c.name == member) {
            return c.name;
        }
    }
    const ClassShape& shape = *info.shape;
    for (size_t i = 0; i < shape.columns.size(); ++i) {
        if (shape.members[i] == member) {
            return shape.columns[i].name;
        }
    }
    for (size_t i = 0; i < shape.columns.size(); ++i) {
        if (!shape.versionedMembers[i].empty() && shape.versionedMembers[i] == member) {
            return shape.columns[i].name;
        }
    }
    return "";
}

bool isDecimal(const std::string& v)
{
    size_t i = 0;
    if (i < v.size() && (v[i] == '+' || v[i] == '-')) {
        ++i;
    }
    size_t digits = 0;
    while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i]))) {
        ++i;
        ++digits;
    }
    if (i < v.size() && v[i] == '.') {
        ++i;
        while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i]))) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return false;
    }
    if (i < v.size() && (v[i] == 'e' || v[i] == 'E')) {
        ++i;
        if (i < v.size() && (v[i] == '+' || v[i] == '-')) {
            ++i;
        }
        size_t exp = 0;
        while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i]))) {
            ++i;
            ++exp;
        }
        if (exp == 0) {
            return false;
        }
    }
    return i == v.size();
}

/// The value that a finder's value text stands for: a decimal number as it
/// stands, or the inside of one single-quoted literal with its doubled
/// quotes made single. Anything else is refused.
ResultMsg parseValue(const std::string& text, std::string& value)
{
    std::string v = trim(text);
    if (isDecimal(v)) {
        value = v;
        return ResultMsg();
    }
    if (v.size() >= 2 && v.front() == '\'' && v.back() == '\'') {
        std::string out;
        for (size_t i = 1; i + 1 < v.size(); ++i) {
            if (v[i] == '\'') {
                if (i + 2 < v.size() && v[i + 1] == '\'') {
                    out += '\'';
                    ++i;
                    continue;
                }
                return failResult("ERROR: 查询值中的单引号未成对：" + text);
            }
            out += v[i];
        }
        value = out;
        return ResultMsg();
    }
    return failResult("ERROR: 查询值格式不正确（应为数字或单引号括起的文本）：" + text);
}

ResultMsg addCondition(const ClassInfo& info, const std::string& attribute,
                       const std::string& operation, const std::string& valueText,
                       RowQuery& query)
{
    IQueryCondition c;
    c.columnInnerName = memberColumn(info, trim(attribute));
    if (c.columnInnerName.empty()) {
        return failResult("ERROR: 数据表 " + info.table() + " 没有与属性对应的列：" + attribute);
    }
    // The service library checks the operator against its fixed set.
    c.operation = trim(operation);
    ResultMsg rm = parseValue(valueText, c.columValue);
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    query.conditions.push_back(c);
    return ResultMsg();
}

ResultMsg applyOrder(const ClassInfo& info, IOrderClause* order, RowQuery& query)
{
    if (order == nullptr) {
        return ResultMsg();
    }
    std::string type = trim(order->orderType);
    if (strcasecmp(type.c_str(), "DESC") == 0) {
        query.descending = true;
    } else if (!type.empty() && strcasecmp(type.c_str(), "ASC") != 0) {
        return failResult("ERROR: 不支持的排序方式：" + order->orderType);
    }
    std::string col = trim(order->orderColumn);
    if (col.empty()) {
        return ResultMsg();
    }
    // An order column is a member name, the same without its leading "_",
    // or a column name in any case.
    query.orderColumn = memberColumn(info, col);
    if (query.orderColumn.empty() && col[0] != '_') {
        query.orderColumn = memberColumn(info, "_" + col);
    }
    for (size_t i = 0; query.orderColumn.empty() && i < info.columns().size(); ++i) {
        if (strcasecmp(info.columns()[i].name.c_str(), col.c_str()) == 0) {
            query.orderColumn = info.columns()[i].name;
        }
    }
    if (query.orderColumn.empty()) {
        return failResult("ERROR: 数据表 " + info.table() + " 没有排序列：" + order->orderColumn);
    }
    return ResultMsg();
}

/// The record that the rows of a finder are read into, kept by each thread
/// between calls; a finder called while another one reads (from a mapper)
/// gets a record of its own.
class RowRecord {
public:
    RowRecord() : _shared(!sharedInUse()), _own(_shared ? nullptr : new ITableData())
    {
        if (_shared) {
            sharedInUse() = true;
        }
    }
    ~RowRecord()
    {
        if (_shared) {
            sharedInUse() = false;
        }
    }
    RowRecord(const RowRecord&) = delete;
    RowRecord& operator=(const RowRecord&) = delete;

    ITableData& get() { return _shared ? shared() : *_own; }

private:
    static ITableData& shared()
    {
        thread_local ITableData record;
        return record;
    }
    static bool& sharedInUse()
    {
        thread_local bool inUse = false;
        return inUse;
    }

    bool _shared;
    std::unique_ptr<ITableData> _own;
};

/// What the rows of one finder call are made into.
struct Loading {
    Mapper* mapper;
    std::list<DAO*> found;
    bool loaded = true;
};

/// Runs the query and appends a new object per row to `list`. The rows are
/// read one at a time into one record, each made into its object at once.
ResultMsg run(ClassInfo& info, RowQuery& query, std::list<DAO*>& list)
{
    query.table = info.table();
    query.columns = info.columns();
    Loading loading{info.mapper, {}};
    RowRecord record;
    Loading* into = &loading;
    ResultMsg rm = info.idm->eachRow(query, record.get(), [into](ITableData& r) {
        DAO* obj = into->mapper->doLoad(r);
        if (obj == nullptr) {
            into->loaded = false;
            return false;
        }
        into->found.push_back(obj);
        return true;
    });
    if (rm.rCode != RUN_SUCCESS || !loading.loaded) {
        for (DAO* d : loading.found) {
            delete d;
        }
        return rm.rCode != RUN_SUCCESS
                   ? rm
                   : failResult("ERROR: 数据表 " + info.table() + " 的 Mapper::doLoad() 返回空。");
    }
    list.splice(list.end(), loading.found);
    return rm;
}

ResultMsg findByMany(const std::string& className, const std::vector<std::string>& attributes,
                     const std::vector<std::string>& operations,
                     const std::vector<std::string>& values, std::list<DAO*>& list,
                     IOrderClause* order, bool anyOf)
{
    if (attributes.size() != operations.size() || attributes.size() != values.size()) {
        return failResult("ERROR: 属性、运算符与值的个数不一致。");
    }
    ClassInfo info;
    ResultMsg rm = loadClass(className, info);
    RowQuery query;
    query.anyOf = anyOf;
    for (size_t i = 0; rm.rCode == RUN_SUCCESS && i < attributes.size(); ++i) {
        rm = addCondition(info, attributes[i], operations[i], values[i], query);
    }
    if (rm.rCode == RUN_SUCCESS) {
        rm = applyOrder(info, order, query);
    }
    return rm.rCode == RUN_SUCCESS ? run(info, query, list) : rm;
}

}  // namespace

ResultMsg DAOFinder::findByID(std::string className, int id, DAO*& pdao)
{
    ClassInfo info;
    ResultMsg rm = loadClass(className, info);
    if (rm.rCode != RUN_SUCCESS) {
        return rm;
    }
    RowQuery query;
    IQueryCondition c;
    c.columnInnerName = "id";
    c.operation = "=";
    c.columValue = std::to_string(id);
    query.conditions.push_back(c);
    std::list<DAO*> found;
    rm = run(info, query, found);
    if (rm.rCode == RUN_SUCCESS && !found.empty()) {
        pdao = found.front();
    }
    return rm;
}

ResultMsg DAOFinder::findAll(std::string className, std::list<DAO*>& list, IOrderClause* order)
{
    return findByMany(className, {}, {}, {}, list, order, false);
}

ResultMsg DAOFinder::findByOneAttr(std::string className, std::string attribute,
                                   std::string operation, std::string value,
                                   std::list<DAO*>& list, IOrderClause* order)
{
    return findByMany(className, {attribute}, {operation}, {value}, list, order, false);
}

ResultMsg DAOFinder::findByManyAndAttr(std::string className, std::vector<std::string> attributes,
                                       std::vector<std::string> operations,
                                       std::vector<std::string> values, std::list<DAO*>& list,
                                       IOrderClause* order)
{
    return findByMany(className, attributes, operations, values, list, order, false);
}

ResultMsg DAOFinder::findByManyOrAttr(std::string className, std::vector<std::string> attributes,
                                      std::vector<std::string> operations,
                                      std::vector<std::string> values, std::list<DAO*>& list,
                                      IOrderClause* order)
{
    return findByMany(className, attributes, operations, values, list, order, true);
}

}  // namespace VantorSpace
