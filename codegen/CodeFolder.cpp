// The header and source of a folder's base DAO class: the class from which
// the generated DAO classes of the folder's tables (and of its direct
// sub-folders' tables) derive. It declares a constructor and a destructor
// only.
#include "CodeCreator.h"

#include <string>

#include "DAOFinderTools.h"
#include "M_EntityModelDAO.h"
#include "M_FolderDAO.h"
#include "StringHelper.h"

namespace VantorSpace {

// Needs _pFolder set, while _pEntityModel may be null. The file is opened before anything else
// changes, so a failed open returns openFile's result and leaves the folder's _displayName as it
// was.
ResultMsg CodeCreator::Folder_Code_DAO_h(std::string folderPath, std::list<std::string>& files)
{
    const std::string dao = tableNameToDAOName(_pFolder->_name);

    const std::string base = folderBaseClassName();
    // Without an entity model the folder counts as not M_TLX, and the generated header includes
    // DAO.h.
    const bool tlx = _pEntityModel != nullptr && _pEntityModel->_name == "M_TLX";
    const std::string include = tlx ? "M_ObjectDAO.h" : "DAO.h";

    std::ofstream out;
    const ResultMsg opened = openFile(folderPath, dao + ".h", "ERROR:建立DAO_h文件失败。", out, files);
    if (opened.rCode != RUN_SUCCESS) {
        return opened;
    }
    // The description stands in for an empty display name. The folder object keeps it, so code
    // that reads _displayName later sees the description too.
    if (_pFolder->_displayName.empty()) {
        _pFolder->_displayName = _pFolder->_description;  // in memory only
    }

    std::string text = "// Create Time:  " + StringHelper::currTimeStr(0) + "\n\n";
    text += "#pragma once\n#include \"" + include + "\"\n\n";
    text += "namespace VantorSpace\n{\n\t/// " + commentText(_pFolder->_displayName) +
            "\n\tclass " + dao + " :\tpublic " + base + "\n\t{\n\tpublic:\n";
    text += "\n\t\tZUM " + dao + "();\n\t\tvirtual ZUM ~" + dao + "();\n\n";
    text += "\t};\n}\n";

    out << text;
    out.close();
    return ResultMsg();
}

// Takes the class name from _pFolder->_name just as Folder_Code_DAO_h does; the name must not
// change between the two calls, or the source includes a header that was not written.
ResultMsg CodeCreator::Folder_Code_DAO_cpp(std::string folderPath, std::list<std::string>& files)
{
    const std::string dao = tableNameToDAOName(_pFolder->_name);
    const std::string mapper = tableNameToMapperName(_pFolder->_name);

    std::ofstream out;
    const ResultMsg opened =
        openFile(folderPath, dao + ".cpp", "ERROR:建立DAO_cpp文件失败。", out, files);
    if (opened.rCode != RUN_SUCCESS) {
        return opened;
    }

    std::string text;
    // The first element is a std::string, so the literals are wrapped as well: a braced list in a
    // range-for needs one common element type.
    for (const std::string& name : {dao + ".h", std::string("FolderHelper.h"),
                                    std::string("ResultReturnCode.h"), std::string("VantorNew.h"),
                                    mapper + ".h", std::string("InstanceDataModel.h")}) {
        text += "#include \"" + name + "\"\n";
    }
    // The generated source opens no namespace, hence the full VantorSpace:: qualification on both
    // definitions.
    text += "VantorSpace::" + dao + "::" + dao + "()\n{\n}\n\nVantorSpace::" + dao + "::~" + dao +
            "()\n{\n\n}\n\n";

    out << text;
    out.close();
    return ResultMsg();
}

}  // namespace VantorSpace
