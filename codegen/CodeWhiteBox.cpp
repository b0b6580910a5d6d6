// The white-box test header of a table: one test function that opens a
// sample project and runs every operation of the table's generated DAO
// class, in eight sections that the table's WhiteBoxType switches on.
#include "CodeCreator.h"

#include <map>
#include <string>
#include <vector>

#include "DAOFinderTools.h"
#include "M_DelByInterfaceDAO.h"
#include "M_EntityTableDAO.h"
#include "M_FindByInterfaceDAO.h"
#include "M_NormalColumnDAO.h"
#include "StringHelper.h"

namespace VantorSpace {

namespace {

/// Section numbers of the test function, in the order they are written.
enum WhiteBoxSection {
    SECTION_PROJECT = 1,  ///< opens the sample project
    SECTION_CREATE,       ///< p1, p2, p3 created and saved
    SECTION_UPDATE,       ///< values assigned again, saved again
    SECTION_FIND_BY_ID,   ///< p1 read back
    SECTION_FIND_ALL,     ///< every row read
    SECTION_FINDERS,      ///< find-key finders and find-by interfaces
    SECTION_DELETE_BY,    ///< delete-by interfaces
    SECTION_DELETE,       ///< p1 deleted
};

/// The section switches of a WhiteBoxType text ("1:1,2:0,..."): number to
/// flag; a later entry for a number replaces an earlier one, a piece
/// without ":" is passed over.
std::map<int, int> sectionSwitches(const std::string& setting)
{
    std::map<int, int> switches;
    for (const std::string& piece : StringHelper::splitString(setting, ",")) {
        const std::vector<std::string> parts = StringHelper::splitString(piece, ":");
        if (parts.size() < 2) {
            continue;
        }
        switches[StringHelper::string2int(parts[0])] = StringHelper::string2int(parts[1]);
    }
    return switches;
}

bool isOn(const std::map<int, int>& switches, int section)
{
    const auto found = switches.find(section);
    return found != switches.end() && found->second == 1;
}

/// The lines of the sample project: opened, and a message when it fails.
const char* const kProjectSection =
    "\tVantorNew myVantor;\n"
    "\tstring st = VantorNew::getCurrPlatformStatus();\n"
    " \n"
    "\tResultMsg rm;\n"
    " \n"
    "\tProjectDAO projectToCreate;\n"
    "\tprojectToCreate._folderPath = \"D:\\\\TEST_Vantor\\\\项目kqd0524.11\";\n"
    "\tprojectToCreate._name = \"测试项目xxx\";\n"
    "\tprojectToCreate._projectFileName = \"项目xxx.qvpj\";\n"
    "\t\n"
    "\trm = projectToCreate.open();\n"
    "\t//rm = projectToCreate.create();\n"
    "\t\n"
    "\tif (rm.rCode != RUN_SUCCESS)\n"
    "\t{\n"
    "\t\tcout << \"error!!\" << endl;\n"
    "\t}\n"
    "\n";

/// What the generator needs of one column: its texts in the test function.
struct ColumnTexts {
    std::string upper;    ///< Up(A): the name without its prefix letter, first upper-cased
    std::string lower;    ///< Lo(A): the same, first lower-cased
    std::string whole;    ///< L: the whole name lower-cased
    std::string type;     ///< T': the member type text without its leading blank
    std::string value;    ///< V: the default-value expression
};

}  // namespace

ResultMsg CodeCreator::Code_WhiteBoxTest_h(std::string folderPath, std::list<std::string>& files)
{
    const std::string dao = tableNameToDAOName(_pEntityTable->_name);
    const std::string day = StringHelper::currTimeStr(3);
    const std::map<int, int> switches = sectionSwitches(_pEntityTable->_whiteBoxType);

    std::ofstream out;
    const ResultMsg opened = openFile(folderPath, "Test_" + dao + "_" + day + ".h",
                                      "ERROR:建立DAO_Test_h文件失败。", out, files);
    if (opened.rCode != RUN_SUCCESS) {
        return opened;
    }

    auto textsOf = [this](const M_NormalColumnDAO& column) {
        ColumnTexts texts;
        const std::string rest = column._name.empty() ? "" : column._name.substr(1);
        texts.upper = StringHelper::strFirstUpper(rest);
        texts.lower = StringHelper::strFirstLower(rest);
        texts.whole = StringHelper::strToLower(column._name);
        const std::string type = dataTypeToTypeName(column._dataType);
        texts.type = type.empty() ? "" : type.substr(1);  // no type text: nothing
        texts.value = getDefaultValueStr(column._dataType, column._defaultValue);
        return texts;
    };
    auto ownColumn = [this](const M_NormalColumnDAO* column) {
        return column != nullptr && column->_t_M_EntityTableID == _pEntityTable->_ID;
    };

    // The parameters of an interface numbered `number`: `declarations` gets
    // one variable per column its conditions name, `arguments` the
    // variables separated by "," (one "," after every condition but the
    // last, whether or not its column was found).
    auto parameters = [&](const std::string& paraList, int number, std::string& declarations,
                          std::string& arguments) {
        const std::vector<std::string> groups = StringHelper::splitString(paraList, "#");
        for (size_t i = 0; i < groups.size(); ++i) {
            const std::vector<std::string> pieces = StringHelper::splitString(groups[i], ",");
            if (!pieces.empty()) {
                OwnedPtr<M_NormalColumnDAO> column;
                M_NormalColumnDAO::FindByID(StringHelper::string2int(pieces[0]), column.ptr);
                if (column.ptr != nullptr) {
                    const ColumnTexts texts = textsOf(*column.ptr);
                    const std::string variable = texts.whole + StringHelper::int2String(number);
                    declarations += "\t" + texts.type + variable + " = " + texts.value + ";\n";
                    arguments += variable;
                }
            }
            if (i + 1 < groups.size()) {
                arguments += ",";
            }
        }
    };

    // The value lines of object k: every column but the blobs, which the
    // class holds no member for.
    auto valueLines = [&](const std::string& object) {
        std::string text;
        for (const M_NormalColumnDAO* column : _columnList) {
            if (!ownColumn(column) || isBlobDataType(column->_dataType)) {
                continue;
            }
            const ColumnTexts texts = textsOf(*column);
            text += "\t" + object + "._" + texts.lower + " = " + texts.value + ";\n";
        }
        return text;
    };

    // Every row read back after a deletion, as section 5 declared them.
    std::string readBack;
    if (_pEntityTable->_countType == 0) {
        readBack = "\tpFindList.clear();\n\trm = " + dao + "::FindAll(pFindList);\n" +
                   "\tT_deletePtrList<" + dao + ">(pFindList);\n\n";
    } else if (_pEntityTable->_countType == 1) {
        readBack = "\trm = " + dao + "::FindAll(pnewdaoAll);\n\tDELETE_PRT(pnewdaoAll)\n\n";
    }

    std::string text = "// Create Time:  " + StringHelper::currTimeStr(0) + "\n\n";
    text += "#include \"" + dao + ".h\"\n";
    text += "void Test_" + dao + "_" + day + "()\n{\n";

    if (isOn(switches, SECTION_PROJECT)) {
        text += kProjectSection;
    }
    if (isOn(switches, SECTION_CREATE)) {
        for (int k = 1; k <= 3; ++k) {
            const std::string object = "p" + StringHelper::int2String(k);
            text += "\t" + dao + " " + object + ";\n";
            text += valueLines(object);
            text += "\trm = " + object + ".save();\n\n";
        }
    }
    if (isOn(switches, SECTION_UPDATE)) {
        for (int k = 1; k <= 3; ++k) {
            const std::string object = "p" + StringHelper::int2String(k);
            text += valueLines(object);
            text += "\trm = " + object + ".save();\n\n";
        }
    }
    if (isOn(switches, SECTION_FIND_BY_ID)) {
        text += "\t" + dao + "*  pFind" + " = NULL;\n\trm = " + dao +
                "::FindByID(p1._ID,pFind);\n\n";
    }
    if (isOn(switches, SECTION_FIND_ALL)) {
        if (_pEntityTable->_countType == 0) {
            text += "\tlist<" + dao + "*>  pFindList;\n\trm = " + dao +
                    "::FindAll(pFindList);\n\tT_deletePtrList<" + dao + ">(pFindList);\n\n";
        } else if (_pEntityTable->_countType == 1) {
            text += "\t" + dao + "*  pnewdaoAll = NULL;\n\trm = " + dao +
                    "::FindAll(pnewdaoAll);\n\tDELETE_PRT(pnewdaoAll)\n\n";
        }
    }
    if (isOn(switches, SECTION_FINDERS)) {
        int n = 0;
        for (const M_NormalColumnDAO* column : _columnList) {
            ++n;
            if (!ownColumn(column) || column->_isFindKey != 1) {
                continue;
            }
            const ColumnTexts texts = textsOf(*column);
            const std::string list = "newlist" + StringHelper::int2String(n);
            text += "\t" + texts.type + " " + texts.lower + " = " + texts.value + ";\n\tlist<" +
                    dao + "*> " + list + ";\n";
            text += "\trm = " + dao + "::FindBy" + texts.upper + "(" + " " + texts.lower + ", " +
                    list + ");\n";
            text += "\tT_deletePtrList<" + dao + ">(" + list + ");\n\n";
        }
        for (const M_FindByInterfaceDAO* face : _findByInterfaceList) {
            ++n;
            std::string declarations;
            std::string arguments;
            parameters(face->_paraList, n, declarations, arguments);
            const std::string list = "newlist" + StringHelper::int2String(n);
            text += declarations + "\tlist<" + dao + "*> " + list + ";\n";
            text += "\trm = " + dao + "::" + face->_name + "(" + arguments + ", " + list +
                    ");\n\tT_deletePtrList<" + dao + ">(" + list + ");\n\n";
        }
    }
    if (isOn(switches, SECTION_DELETE_BY)) {
        int m = 10;
        for (const M_DelByInterfaceDAO* face : _delByInterfaceList) {
            ++m;
            std::string declarations;
            std::string arguments;
            parameters(face->_paraList, m, declarations, arguments);
            text += declarations;
            text += "\t" + dao + "  delter" + face->_name + ";\n\trm = delter" + face->_name +
                    "." + face->_name + "(" + arguments + ");\n\n";
            text += readBack;
        }
    }
    if (isOn(switches, SECTION_DELETE)) {
        text += "\trm = p1.delself();\n\n";
        text += readBack;
    }
    text += "}\n";

    out << text;
    out.close();
    return ResultMsg();
}

}  // namespace VantorSpace
