// The Mapper header and source of a table, and its registration lines.
#include "CodeCreator.h"

#include <iostream>
#include <vector>

#include "M_EntityModelDAO.h"
#include "M_EntityTableDAO.h"
#include "M_NormalColumnDAO.h"
#include "StringHelper.h"
#include "VtrWinApi.h"

namespace VantorSpace {

namespace {

const char* const kRegisterFileName = "RegisterDAO_Code.txt";
const char* const kRegisterFail = "ERROR:建立/打开RegisterDAO_Code.txt文件失败。";

/// The "// Create Time:  " line that every generated file begins with,
/// followed by an empty line.
std::string timeLine()
{
    return "// Create Time:  " + StringHelper::currTimeStr(0) + "\n\n";
}

/// The columns that the mapper stores, in list order: those of the table
/// `tableID` with a plain data type (blobs travel apart from the row).
std::vector<const M_NormalColumnDAO*> mappedColumns(const std::list<M_NormalColumnDAO*>& columns,
                                                    int tableID)
{
    std::vector<const M_NormalColumnDAO*> mapped;
    for (const M_NormalColumnDAO* column : columns) {
        if (column->_t_M_EntityTableID != tableID) {
            continue;
        }
        if (column->_dataType == COLUMN_DATA_INT || column->_dataType == COLUMN_DATA_STRING ||
            column->_dataType == COLUMN_DATA_DOUBLE) {
            mapped.push_back(column);
        }
    }
    return mapped;
}

/// Whether the file at `path` holds something and its last byte is no line
/// break; false also when it cannot be read.
bool endsInsideALine(const std::string& path)
{
    std::ifstream in(vtrwin::nativePath(path), std::ios::in | std::ios::binary);
    if (!in.is_open() || !in.seekg(0, std::ios::end) || in.tellg() <= 0) {
        return false;
    }
    char last = '\n';
    in.seekg(-1, std::ios::end);
    in.get(last);
    return in && last != '\n';
}

/// Writes the cleaned copy of the registration file at `path`: its lines
/// that begin with "#" first, then all others, both in file order. The copy
/// lies where every ".txt" of the path reads "_cleaned.txt". When it cannot
/// be written, only a line on the console says so.
void cleanRegisterDAOFile(std::string path)
{
    std::string cleanedPath = path;
    StringHelper::string_replace(cleanedPath, ".txt", "_cleaned.txt");

    std::list<std::string> includeLines;
    std::list<std::string> otherLines;
    std::ifstream in(vtrwin::nativePath(path));
    std::string line;
    while (std::getline(in, line)) {
        (!line.empty() && line[0] == '#' ? includeLines : otherLines).push_back(line);
    }
    in.close();

    std::ofstream out(vtrwin::nativePath(cleanedPath), std::ios::out | std::ios::trunc);
    if (!out.is_open()) {
        std::cout << kRegisterFail;
        return;
    }
    for (const std::string& text : includeLines) {
        out << text << "\n";
    }
    for (const std::string& text : otherLines) {
        out << text << "\n";
    }
    out.close();
}

}  // namespace

ResultMsg CodeCreator::Code_Mapper_h(std::string folderPath, std::list<std::string>& files)
{
    const std::string mapper = tableNameToMapperName(_pEntityTable->_name);
    const std::string base =
        _pEntityModel->_name == "M_ProjectManage" ? "totalMapper" : "subDBMapper";

    std::ofstream out;
    const ResultMsg opened =
        openFile(folderPath, mapper + ".h", "ERROR:建立Mapper_h文件失败。", out, files);
    if (opened.rCode != RUN_SUCCESS) {
        return opened;
    }
    out << timeLine();
    out << "#pragma once\n#include \"DAO.h\"\n#include \"Mapper.h\"\n";
    out << "namespace VantorSpace\n{\n"
           "\t//////////////////////////////////////////////////////////////////////////\n"
           "\tclass "
        << mapper << " :\tpublic " << base << "\n\t{\n\tpublic:\n\t\t" << mapper << "();\n\t\t~"
        << mapper
        << "();\n\n\t\tvirtual int doSave(ITableData& tableData, DAO* pdao);\n\n"
           "\t\tvirtual DAO* doLoad(ITableData& qd);\n\t};\n}\n";
    out.close();
    return ResultMsg();
}

ResultMsg CodeCreator::Code_Mapper_cpp(std::string folderPath, std::list<std::string>& files)
{
    const std::string dao = tableNameToDAOName(_pEntityTable->_name);
    const std::string mapper = tableNameToMapperName(_pEntityTable->_name);
    const std::vector<const M_NormalColumnDAO*> columns =
        mappedColumns(_columnList, _pEntityTable->_ID);

    std::ofstream out;
    const ResultMsg opened =
        openFile(folderPath, mapper + ".cpp", "ERROR:建立Mapper_cpp文件失败。", out, files);
    if (opened.rCode != RUN_SUCCESS) {
        return opened;
    }
    out << timeLine();
    for (const std::string& header :
         {std::string("VantorNew.h"), std::string("DAO.h"), dao + ".h", mapper + ".h",
          std::string("ResultReturnCode.h")}) {
        out << "#include \"" << header << "\"\n";
    }
    out << "\nusing namespace std;\nusing namespace VantorSpace;\n";

    // Constructor: the physical table.
    out << "VantorSpace::" << mapper << "::" << mapper << "()\n{\n\t_entityInnerName = \""
        << literalText(_pEntityTable->_innerName) << "\";\n}\n\n";

    // doSave: every mapped column into its slot, the key left out.
    out << "int VantorSpace::" << mapper
        << "::doSave(ITableData & tableData, DAO * pdao)\n{\n\tif (pdao == NULL)\n"
           "\t\treturn RUN_FAIL;\n\n\t"
        << dao << "* p = dynamic_cast<" << dao
        << "*> (pdao);\n\ttableData._tableInnerName = _entityInnerName;\n\n"
           "\ttableData._colNum = "
        << StringHelper::int2String(static_cast<int>(columns.size())) << ";\n\n";
    for (size_t i = 0; i < columns.size(); ++i) {
        const M_NormalColumnDAO& column = *columns[i];
        const std::string slot = StringHelper::int2String(static_cast<int>(i));
        const std::string member = NameToDAOAttriName(column._name);
        out << "\ttableData._cloInnerName[" << slot << "] = \"" << literalText(column._innerName)
            << "\";\n\ttableData._colType[" << slot
            << "] = " << dataTypeToColTypeName(column._dataType) << ";\n";
        out << "\ttableData._colValue[" << slot << "] = ";
        switch (column._dataType) {
        case COLUMN_DATA_INT:
            out << "StringHelper::int2String(p->" << member << ");\n\n";
            break;
        case COLUMN_DATA_STRING:
            out << "p->" << member << ";\n\n";
            break;
        default:  // COLUMN_DATA_DOUBLE: the only other mapped type
            out << "StringHelper::doubleTostring(p->" << member << ");\n\n";
            break;
        }
    }

    // doLoad: a new object from the key and every mapped column.
    out << "\treturn RUN_SUCCESS;\n}\n\nVantorSpace::DAO* VantorSpace::" << mapper
        << "::doLoad(ITableData & qd)\n{\n\t" << dao << "* pnewdao = new " << dao << "();\n\n";
    out << "\tpnewdao->_ID = StringHelper::string2int(qd.getColValue(\"id\"));\n";
    for (const M_NormalColumnDAO* column : columns) {
        const std::string member = NameToDAOAttriName(column->_name);
        const std::string name = literalText(column->_innerName);
        switch (column->_dataType) {
        case COLUMN_DATA_INT:
            out << "\tpnewdao->" << member << " = StringHelper::string2int(qd.getColValue(\""
                << name << "\"));\n";
            break;
        case COLUMN_DATA_STRING:
            out << "\tpnewdao->" << member << " = qd.getColValue(\"" << name << "\");\n";
            break;
        default:  // COLUMN_DATA_DOUBLE
            out << "\tpnewdao->" << member << " = StringHelper::stringTodouble(qd.getColValue(\""
                << name << "\"));\n";
            break;
        }
    }
    out << "\n\treturn pnewdao;\n}\n";
    out.close();
    return ResultMsg();
}

ResultMsg CodeCreator::Code_RegisterDAO(std::string folderPath, std::list<std::string>& files)
{
    const std::string dao = tableNameToDAOName(_pEntityTable->_name);

    std::ofstream out;
    const ResultMsg opened = openFile(folderPath, kRegisterFileName, kRegisterFail, out, files,
                                      true);
    if (opened.rCode != RUN_SUCCESS) {
        return opened;
    }
    const std::string path = folderPath + kRegisterFileName;
    // A host may have added a last line without its line break: the new
    // lines must not run on from it.
    if (endsInsideALine(path)) {
        out << "\n";
    }
    out << "#include \"" << dao << ".h\"\n";
    out << "_DAOTypeObjectMap[\"" << literalText(dao) << "\"] = " << dao << "::createObject;\n";
    out.close();

    cleanRegisterDAOFile(path);
    return ResultMsg();
}

}  // namespace VantorSpace
