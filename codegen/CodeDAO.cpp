// The DAO header and source of a table.
#include "CodeCreator.h"

#include <string>
#include <vector>

#include "DAO.h"
#include "DAOFinderTools.h"
#include "M_DelByInterfaceDAO.h"
#include "M_EntityModelDAO.h"
#include "M_EntityTableDAO.h"
#include "M_FindByInterfaceDAO.h"
#include "M_NormalColumnDAO.h"
#include "StringHelper.h"

namespace VantorSpace {

namespace {

/// One condition of an interface's parameter list, with what the generated
/// code needs of the column it names (the column itself is freed at once).
struct ParaGroup {
    // When this is false the three column fields keep their defaults, yet operation and connector
    // are still filled from the text. Test it before using name, dataType or innerName.
    bool found = false;     ///< whether the column of the condition exists
    std::string name;       ///< the column's _name
    int dataType = 0;       ///< the column's _dataType
    std::string innerName;  ///< the column's _innerName (physical name)
    std::string operation;  ///< second piece, "" when there is none
    std::string connector;  ///< third piece, "" when there is none
};

/// The conditions of `paraList` in order ("#" between conditions, "," between
/// the pieces of one; empty pieces dropped), each column looked up by ID.
std::vector<ParaGroup> readParaList(const std::string& paraList)
{
    // A list "12,=,and#15,>" gives two groups: column 12 with operation "=" and connector "and",
    // then column 15 with operation ">" and an empty connector. An empty list gives no groups.
    std::vector<ParaGroup> groups;
    for (const std::string& condition : StringHelper::splitString(paraList, "#")) {
        ParaGroup group;
        const std::vector<std::string> pieces = StringHelper::splitString(condition, ",");
        if (!pieces.empty()) {
            // The holder lives only inside this block, so the values needed later are copied into
            // the group before the column goes away. The result of the lookup is not examined; a
            // null pointer alone means that the column does not exist.
            OwnedPtr<M_NormalColumnDAO> column;
            M_NormalColumnDAO::FindByID(StringHelper::string2int(pieces[0]), column.ptr);
            if (column.ptr != nullptr) {
                group.found = true;
                group.name = column.ptr->_name;
                group.dataType = column.ptr->_dataType;
                group.innerName = column.ptr->_innerName;
            }
        }
        // Positions count after empty pieces were dropped, so "12,,and" has two pieces and "and"
        // lands in operation, not in connector.
        if (pieces.size() > 1) {
            group.operation = pieces[1];
        }
        if (pieces.size() > 2) {
            group.connector = pieces[2];
        }
        // A group is pushed even when its column was not found. The index of a group therefore
        // stays its place among the conditions, which the callers use to place commas and to
        // number the delete conditions.
        groups.push_back(group);
    }
    return groups;
}

/// A column name without its first character ("A" of the naming rules).
std::string attrRest(const std::string& name)
{
    // The empty case needs its own answer, because substr(1) on an empty string throws
    // std::out_of_range.
    return name.empty() ? std::string() : name.substr(1);
}

// Gives the tail of generated method names: a column "CName" gives "Name", hence "FindByName".
// Header and source both build their names here, so a change reaches declaration and definition
// together.
std::string upperAttr(const std::string& name)
{
    return StringHelper::strFirstUpper(attrRest(name));
}

// Gives parameter names: "CName" becomes "name" in a find-key finder and "pname" in a blob
// accessor. Interface parameters follow another rule, the whole column name in lower case.
std::string lowerAttr(const std::string& name)
{
    return StringHelper::strFirstLower(attrRest(name));
}

/// The value expression of an interface parameter `param` of `dataType`:
/// numbers as text, every other type passed as the caller gives it.
std::string interfaceValue(int dataType, const std::string& param)
{
    // The result is C++ source text that runs in the generated class, not a value computed now: an
    // int parameter "cwidth" gives "StringHelper::int2String(cwidth)".
    if (dataType == COLUMN_DATA_INT) {
        return "StringHelper::int2String(" + param + ")";
    }
    if (dataType == COLUMN_DATA_DOUBLE) {
        return "StringHelper::doubleTostring(" + param + ")";
    }
    return param;
}

/// The value expression of a finder's parameter `param` (a find-key finder
/// or a find-by interface): a text in single quotes with every single quote
/// inside doubled, as the finders take it.
std::string findKeyValue(int dataType, const std::string& param)
{
    // The generated expression is a lambda called on the spot. It takes the text by value, so the
    // doubling of quotes works on a copy and leaves the caller's parameter as it was. At run time
    // O'Neil becomes 'O''Neil', with the outer quotes included.
    if (dataType == COLUMN_DATA_STRING) {
        return "[](std::string v) { StringHelper::string_replace(v, \"'\", \"''\"); "
               "return \"'\" + v + \"'\"; }(" +
               param + ")";
    }
    return interfaceValue(dataType, param);
}

}  // namespace

// Builds the whole header in one string and writes it at the end. Both the table and the model
// must be set, since they are dereferenced without a test. Each method declared here is defined by
// Code_DAO_cpp from the same lists and conditions, so a change to a name, a parameter or a branch
// has to be made in both.
ResultMsg CodeCreator::Code_DAO_h(std::string folderPath, std::list<std::string>& files)
{
    const std::string dao = tableNameToDAOName(_pEntityTable->_name);
    std::ofstream out;
    const ResultMsg opened = openFile(folderPath, dao + ".h", "ERROR:建立DAO_h文件失败。", out, files);
    if (opened.rCode != RUN_SUCCESS) {
        return opened;
    }
    // This one model name also switches the include to M_ObjectDAO.h, because the reserved base
    // class for it is M_ObjectDAO. The include and the base must change together.
    const bool tlx = _pEntityModel->_name == "M_TLX";
    const std::string base = baseClassName();

    // The parameter text of an interface: one parameter per condition whose
    // column exists, "," after every condition but the last.
    auto paramText = [this](const std::string& paraList) {
        // Parameters are named with the whole column name in lower case, so an int column "CWidth"
        // gives " int cwidth". The type text brings its own blanks, so none is added. Code_DAO_cpp
        // repeats this rule for the definitions.
        const std::vector<ParaGroup> groups = readParaList(paraList);
        std::string params;
        for (size_t i = 0; i < groups.size(); ++i) {
            if (groups[i].found) {
                params += dataTypeToTypeName(groups[i].dataType) +
                          StringHelper::strToLower(groups[i].name);
            }
            if (i + 1 < groups.size()) {
                params += ",";
            }
        }
        return params;
    };

    // Holds borrowed pointers to the columns that belong to this table; _columnList remains their
    // owner. Every member and accessor below is taken from this subset.
    std::list<M_NormalColumnDAO*> columns;
    for (M_NormalColumnDAO* column : _columnList) {
        if (column->_t_M_EntityTableID == _pEntityTable->_ID) {
            columns.push_back(column);
        }
    }

    // The fallback is stored in the caller's table object, not in a local copy, so it is still
    // there after this step has returned. The columns get the same treatment further down.
    if (_pEntityTable->_displayName.empty()) {
        _pEntityTable->_displayName = _pEntityTable->_description;
    }

    std::string text = "// Create Time:  " + StringHelper::currTimeStr(0) + "\n\n";
    text += std::string("#pragma once\n#include \"") + (tlx ? "M_ObjectDAO.h" : "DAO.h") + "\"\n\n";
    text += "namespace VantorSpace\n{\n\t/// " + commentText(_pEntityTable->_displayName) +
            "\n\tclass " + dao + " :\tpublic " + base + "\n\t{\n\tpublic:\n";

    for (M_NormalColumnDAO* column : columns) {
        // The comparison ignores case, so "cname" and "CNAME" are skipped as well. Declaring the
        // member here would hide the inherited one, and code reading through a base pointer would
        // then see a different value.
        if (StringHelper::strToUpper(column->_name) == "CNAME" || isBlobDataType(column->_dataType)) {
            continue;  // CName is the base's _name; blobs have their own accessors
        }
        if (column->_displayName.empty()) {
            column->_displayName = column->_description;
        }
        text += "\t\t" + dataTypeToTypeName(column->_dataType) + "\t\t" +
                NameToDAOAttriName(column->_name) + ";\t\t///<" + commentText(column->_displayName) +
                "\n";
    }

    text += "\n\t\tZUM " + dao + "();\n\t\tvirtual ZUM ~" + dao +
            "();\n\n\n\t\tZUM virtual Mapper* createMapper();\n\t\tZUM static DAO* createObject();\n\n";

    for (const M_NormalColumnDAO* column : columns) {
        if (!isBlobDataType(column->_dataType)) {
            continue;
        }
        // Blob accessors write their own pointer type instead of using dataTypeToTypeName. The
        // getter takes pointer and size by reference because it hands both back; the setter takes
        // them by value.
        const char* type = column->_dataType == COLUMN_DATA_DOUBLE_BLOB ? "double" : "char";
        const std::string up = upperAttr(column->_name);
        const std::string lo = lowerAttr(column->_name);
        text += "\n\t\tZUM ResultMsg save" + up + "( " + type + " * p" + lo +
                ",  int dataSize);\n\t\tZUM ResultMsg get" + up + "( " + type + " *& p" + lo +
                ",  int& dataSize);\n\n";
    }

    // Count type 0 gets a FindAll that fills a list. Count type 1 gets a FindAll that hands back
    // one object, together with its own save. Any other value gets neither, and the same test in
    // Code_DAO_cpp keeps the definitions in step.
    if (_pEntityTable->_countType == 0) {
        text += "\n\t\tstatic ZUM ResultMsg FindAll(list<" + dao + "*> & pnewlist);\n";
    } else if (_pEntityTable->_countType == 1) {
        text += "\n\t\tvirtual ZUM ResultMsg  save(int commitType = COMMIT_T_IMMEDIATELY);\n"
                "\t\tstatic ZUM ResultMsg FindAll(" +
                dao + "* & pnewdao);\n";
    }

    text += "\n\t\tstatic ZUM ResultMsg FindByID(int id, " + dao + " * &pnewdao);\n";

    for (const M_NormalColumnDAO* column : columns) {
        if (column->_isFindKey != 1) {
            continue;
        }
        text += "\n\t\tstatic ResultMsg ZUM FindBy" + upperAttr(column->_name) + "(" +
                dataTypeToTypeName(column->_dataType) + " " + lowerAttr(column->_name) +
                ", list<" + dao + "*>&newlist);\n";
    }

    // An interface whose _bExport is 0 is declared without ZUM; any other value adds it. The
    // finders are static and append to a list, while the delete methods below are members and take
    // a commit type.
    for (const M_FindByInterfaceDAO* face : _findByInterfaceList) {
        text += std::string("\n\t\tstatic ResultMsg ") + (face->_bExport == 0 ? " " : " ZUM ") +
                face->_name + "(" + paramText(face->_paraList) + ", list<" + dao +
                "*>&newlist);\n";
    }

    for (const M_DelByInterfaceDAO* face : _delByInterfaceList) {
        text += std::string("\n\t\tResultMsg ") + (face->_bExport == 0 ? " " : " ZUM ") +
                face->_name + "(" + paramText(face->_paraList) +
                ", int commitType = COMMIT_T_IMMEDIATELY);\n";
    }

    text += "\t};\n}\n";
    out << text;
    out.close();
    return ResultMsg();
}

// Opens the file first, so a failure returns before any text is generated. The includes go
// straight to the stream, while the definitions gather in one string that is written last. Only
// the table is dereferenced here; the model is reached through baseClassName.
ResultMsg CodeCreator::Code_DAO_cpp(std::string folderPath, std::list<std::string>& files)
{
    const std::string dao = tableNameToDAOName(_pEntityTable->_name);
    const std::string mapper = tableNameToMapperName(_pEntityTable->_name);
    std::ofstream out;
    const ResultMsg opened =
        openFile(folderPath, dao + ".cpp", "ERROR:建立DAO_cpp文件失败。", out, files);
    if (opened.rCode != RUN_SUCCESS) {
        return opened;
    }
    // In this file the fallback base is written without its final blank.
    std::string base = baseClassName();
    if (base == " DAO ") {
        base = " DAO";
    }
    const std::string tableInner = literalText(_pEntityTable->_innerName);

    // The blob flag is taken from every column in _columnList, before the test on the owning
    // table; the list itself keeps this table's columns only.
    std::list<const M_NormalColumnDAO*> columns;
    bool anyBlob = false;
    for (const M_NormalColumnDAO* column : _columnList) {
        anyBlob = anyBlob || isBlobDataType(column->_dataType);
        if (column->_t_M_EntityTableID == _pEntityTable->_ID) {
            columns.push_back(column);
        }
    }

    out << "// Create Time:  " << StringHelper::currTimeStr(0) << "\n\n";

    out << "#include \"" << dao
        << ".h\"\n#include \"FolderHelper.h\"\n#include \"ResultReturnCode.h\"\n"
           "#include \"VantorNew.h\"\n#include \""
        << mapper << ".h\"\n#include \"InstanceDataModel.h\"\n";
    if (anyBlob) {
        out << "#include \"DataManager.h\"\n#include \"VtrSession.h\"\n";
    }
    // The generated delete methods commit through the session and log their failures, so these
    // headers are added only when there is at least one delete interface.
    if (!_delByInterfaceList.empty()) {
        out << "\n#include \"DataManager.h\"\n#include \"VtrSession.h\"\n#include \"LogManager.h\"\n\n";
    }

    // The generated source opens no namespace, so each definition is fully qualified, as in
    // "VantorSpace::OrderDAO::FindByID". Names in the parameter list come after that qualifier and
    // are looked up in the class's scope, which is why the bare class name is enough there.
    const std::string cls = "VantorSpace::" + dao + "::";

    // Constructor, destructor, factories.
    std::string body = cls + dao + "()\n{\n";
    // Unlike the header, this loop does not skip CName. Its attribute name comes out as "_name",
    // so the constructor sets the inherited member to the column's default. Blobs are skipped
    // because they have no member.
    for (const M_NormalColumnDAO* column : columns) {
        if (isBlobDataType(column->_dataType)) {
            continue;
        }
        body += "\t" + NameToDAOAttriName(column->_name) + " = " +
                getDefaultValueStr(column->_dataType, column->_defaultValue) + ";\n";
    }
    body += "}\n\n" + cls + "~" + dao + "()\n{\n\n}\n\nMapper* " + cls +
            "createMapper()\n{\n\treturn new " + mapper + ";\n}\n\nDAO* " + cls +
            "createObject()\n{\n\treturn new " + dao + ";\n}\n";

    // Blob operations.
    for (const M_NormalColumnDAO* column : columns) {
        if (!isBlobDataType(column->_dataType)) {
            continue;
        }
        const std::string up = upperAttr(column->_name);
        const std::string lo = lowerAttr(column->_name);
        const std::string columnInner = literalText(column->_innerName);
        // The parenthesis is left open on purpose: each call below appends its remaining arguments
        // and closes it. Updates continue with pointer, size and _ID, reads with _ID, pointer and
        // size.
        const std::string place = "(\"" + tableInner + "\", \"" + columnInner + "\"";
        // Both message texts already carry the closing quote, parenthesis and semicolon, so they
        // complete the appendMsg call that was begun before them. Nothing may be appended to that
        // statement afterwards.
        const std::string saveMsg = dao + "::save" + up + "()\" );\n";
        const std::string getMsg = dao + "::get" + up + "() \");\n";
        // The data model call works with double pointers. A double blob passes its pointer
        // directly; any other blob casts, and its getter reads into a temporary first, so the
        // caller's pointer stays unchanged when nothing came back.
        if (column->_dataType == COLUMN_DATA_DOUBLE_BLOB) {
            body += "\nResultMsg " + cls + "save" + up + "( double * p" + lo +
                    ", int dataSize)\n{\n\tVantorNew::LOGGER()->appendMsg(\"开始执行：" + saveMsg +
                    "\tResultMsg rm;\n\trm = VantorNew::getCurrentWorkDBIDM()->updateIBlobTableData" +
                    place + ",p" + lo +
                    ", dataSize, _ID);\n\tVantorNew::LOGGER()->appendMsg(\"执行结束：" + saveMsg +
                    "\treturn rm;\n}\n\nResultMsg " + cls + "get" + up + "(double*& p" + lo +
                    ", int& dataSize)\n{\n\tVantorNew::LOGGER()->appendMsg(\"开始执行：" + getMsg +
                    "\tResultMsg rm;\n\trm = VantorNew::getCurrentWorkDBIDM()->getIBlobTableData" +
                    place + ", _ID, p" + lo +
                    ", dataSize);\n\tVantorNew::LOGGER()->appendMsg(\"执行结束：" + getMsg +
                    "\treturn rm;\n}\n\n";
        } else {
            body += "\nResultMsg " + cls + "save" + up + "( char * p" + lo +
                    ", int dataSize)\n{\n\tVantorNew::LOGGER()->appendMsg(\"开始执行：" + saveMsg +
                    "\tResultMsg rm;\n\trm = VantorNew::getCurrentWorkDBIDM()->updateIBlobTableData" +
                    place + ",(double *)p" + lo +
                    ", dataSize, _ID);\n\tVantorNew::LOGGER()->appendMsg(\"执行结束：" + saveMsg +
                    "\treturn rm;\n}\n\nResultMsg " + cls + "get" + up + "(char*& p" + lo +
                    ", int& dataSize)\n{\n\tVantorNew::LOGGER()->appendMsg(\"开始执行：" + getMsg +
                    "\tResultMsg rm;\n   double * ptemp = NULL;"
                    "\trm = VantorNew::getCurrentWorkDBIDM()->getIBlobTableData" +
                    place + ", _ID,  ptemp, dataSize);\n   if(ptemp!=NULL)\n    p" + lo +
                    " = (char*) ptemp;\n\tVantorNew::LOGGER()->appendMsg(\"执行结束：" + getMsg +
                    "\treturn rm;\n}\n\n\n";
        }
    }

    // The objects a finder hands back, as the class's own pointers.
    const std::string handOver = "\n\tfor (auto pod : daolist)\n\t{\n\t\tnewlist.push_back(dynamic_cast<" +
                                 dao + "*>(pod));\n\t}\n\n\treturn rm;\n}\n";

    // The generated finder looks the object up by the DAO class name. When none is found pnewdao
    // is left untouched, so its caller should set it to null beforehand.
    body += "ResultMsg " + cls + "FindByID(int id, " + dao +
            " * &pnewdao)\n{\n\tResultMsg rm;\n\tDAOFinder dfinder;\n\tDAO* pdao = NULL;\n\n"
            "\trm = dfinder.findByID(\"" +
            dao + "\", id, pdao);\n\tif (pdao != NULL)\n\t{\n\t\tpnewdao = dynamic_cast<" + dao +
            "*>(pdao);\n\t}\n\n\treturn rm;\n}\n";

    // The single-object FindAll leaves pnewdao alone when the table is empty, which is why the
    // generated save starts from NULL. If a row exists, save takes over its _ID, frees the object
    // found and then calls the base's save, which thus runs under the stored row's id.
    if (_pEntityTable->_countType == 0) {
        body += "ResultMsg " + cls + "FindAll(list<" + dao +
                "*>&newlist)\n{\n\tResultMsg rm;\n\tDAOFinder dfinder;\n\tlist<DAO*> daolist;\n\n"
                "\trm = dfinder.findAll(\"" +
                dao + "\", daolist);\n" + handOver;
    } else if (_pEntityTable->_countType == 1) {
        // The rows found beyond the one handed back are freed here.
        body += "ResultMsg " + cls + "FindAll(" + dao +
                "* & pnewdao)\n{\n\tResultMsg rm;\n\tDAOFinder dfinder;\n\tlist<DAO*> daolist;\n\n"
                "\trm = dfinder.findAll(\"" +
                dao + "\", daolist);\n\n\tif (daolist.size()>0)\n\t{\n\t\tpnewdao = dynamic_cast<" +
                dao +
                "*>(*daolist.begin());\n\t}\n"
                "\tfor (auto pod : daolist)\n\t{\n\t\tif (pod != pnewdao)\n\t\t{\n"
                "\t\t\tdelete pod;\n\t\t}\n\t}\n"
                "\treturn rm;\n}\n\nResultMsg " +
                cls + "save(int commitType /*= COMMIT_T_IMMEDIATELY*/)\n{\n\t" + dao +
                "* pnewdao = NULL;\n\tFindAll(pnewdao);\n\tif (pnewdao != NULL)\n\t{\n"
                "\t\tthis->_ID = pnewdao->_ID;\n\t\n\t\tdelete pnewdao;\n\t\tpnewdao = NULL;\n\t}\n\n"
                "\treturn " +
                base + "::save();\n}\n";
    }

    for (const M_NormalColumnDAO* column : columns) {
        if (column->_isFindKey != 1) {
            continue;
        }
        const std::string lo = lowerAttr(column->_name);
        // Text keys are compared with "like", all other types with "=". Only single quotes in the
        // value are altered, so other characters of the caller's text are passed on as given.
        const char* operation = column->_dataType == COLUMN_DATA_STRING ? " like " : " = ";
        body += "ResultMsg " + cls + "FindBy" + upperAttr(column->_name) + "(" +
                dataTypeToTypeName(column->_dataType) + " " + lo + ", list<" + dao +
                "*>&newlist)\n{\n\tResultMsg rm;\n\tDAOFinder dfinder;\n\n\tlist<DAO*> daolist;\n\n"
                "\trm = dfinder.findByOneAttr(\"" +
                dao + "\", \"" + NameToDAOAttriName(column->_name) + "\", \" " + operation +
                " \", " + findKeyValue(column->_dataType, lo) + ", daolist);\n" + handOver;
    }

    for (const M_FindByInterfaceDAO* face : _findByInterfaceList) {
        const std::vector<ParaGroup> groups = readParaList(face->_paraList);
        std::string params;
        std::string conditions;
        // One finder call serves all conditions, so the connectors cannot be mixed: the last one
        // that reads "and" or "or" decides for the whole list. With "and" after the first
        // condition and "or" after the second, findByManyOrAttr is called. Without any connector
        // the "and" finder stays.
        std::string finder = "findByManyAndAttr";
        for (size_t i = 0; i < groups.size(); ++i) {
            const ParaGroup& group = groups[i];
            if (group.found) {
                const std::string param = StringHelper::strToLower(group.name);
                params += dataTypeToTypeName(group.dataType) + param;
                // Finders receive the member name, such as "_width", whereas the delete methods
                // further down use the column's physical name. The three vectors are matched by
                // position, so each condition must push exactly one entry to each of them.
                conditions += "\tv_attrName.push_back(\"" + NameToDAOAttriName(group.name) +
                              "\");\n\tv_operation.push_back(\"" + literalText(group.operation) +
                              " \");\n\tv_attrValue.push_back(" +
                              findKeyValue(group.dataType, param) + ");\n\n";
            }
            if (i + 1 < groups.size()) {
                params += ",";
            }
            if (group.connector == "and") {
                finder = "findByManyAndAttr";
            } else if (group.connector == "or") {
                finder = "findByManyOrAttr";
            }
        }
        body += "ResultMsg " + cls + face->_name + "(" + params + ", list<" + dao +
                "*>& newlist)\n{\n\tResultMsg rm;\n\tDAOFinder dfinder;\n\n\tlist<DAO*> daolist;\n\n"
                "\tvector<string> v_attrName, v_operation, v_attrValue;\n" +
                conditions + "\trm = dfinder." + finder + "(\"" + dao +
                "\", v_attrName, v_operation, v_attrValue, daolist);\n" + handOver;
    }

    // Each generated delete turns its parameters into query conditions and deletes by the mapper's
    // entity name. With any commit type other than COMMIT_T_IMMEDIATELY the commit is left to the
    // caller. A commit's result replaces the delete's, so a failure of either one is logged and
    // returned.
    for (const M_DelByInterfaceDAO* face : _delByInterfaceList) {
        const std::vector<ParaGroup> groups = readParaList(face->_paraList);
        std::string params;
        std::string conditions;
        for (size_t i = 0; i < groups.size(); ++i) {
            const ParaGroup& group = groups[i];
            if (!group.found) {
                continue;  // its number is left out
            }
            const std::string param = StringHelper::strToLower(group.name);
            params += dataTypeToTypeName(group.dataType) + param;
            if (i + 1 < groups.size()) {
                params += ",";
            }
            // Numbering follows the place in the list, starting at 1. If the second of three
            // columns is missing, the variables are cond1 and cond3, which still are unique names
            // within the function.
            const std::string cond = "cond" + StringHelper::int2String(static_cast<int>(i) + 1);
            // The value comes from interfaceValue, so text goes in without the quotes that the
            // finders add. The physical name and the operation are escaped because they are placed
            // inside string literals.
            conditions += "\tIQueryCondition " + cond + ";\n\t" + cond + ".columnInnerName = \"" +
                          literalText(group.innerName) + "\";\n\t" + cond + ".operation = \"" +
                          literalText(group.operation) + " \";\n\t" + cond +
                          ".columValue = " + interfaceValue(group.dataType, param) +
                          ";\n\tconList.push_back(" + cond + ");\n\n";
        }
        // A failed delete is not committed, so its result stands; the mapper
        // is released on every path after it was made.
        body += "ResultMsg " + cls + face->_name + "(" + params +
                " , int commitType /*= COMMIT_T_IMMEDIATELY*/)\n{\n\tResultMsg rm;\n"
                "\tMapper* pmapper = NULL;\n\tpmapper = createMapper();\n\tif (pmapper == NULL)\n\t{\n"
                "\t\trm.rMsg = \"createMapper失败\";\n\t\trm.rCode = RUN_FAIL;\n\t\treturn rm;\n\t}\n"
                "\n\tlist< IQueryCondition> conList;\n" +
                conditions +
                "\trm = getIDM()->deleteITableDataByCondition(pmapper->_entityInnerName, conList);\n\n"
                "\tif (rm.rCode == RUN_SUCCESS && commitType == COMMIT_T_IMMEDIATELY)\n\t{\n"
                "\t\trm = getIDM()->getPSession()->commit();\n\t}\n\n"
                "\tif (rm.rCode != RUN_SUCCESS)\n\t{\n"
                "\t\tVantorNew::LOGGER()->appendError(pmapper->_entityInnerName + \"" +
                dao + "::" + face->_name +
                "()\", rm.rMsg);\n\t}\n\n\tdelete pmapper;\n\treturn rm;\n}\n";
    }

    out << body;
    out.close();
    return ResultMsg();
}

}  // namespace VantorSpace
