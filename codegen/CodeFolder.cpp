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

namespace {

/// The base of a folder's class by its model's reserved name, or "" when
/// the model has none (a missing model has none).
std::string reservedBase(const M_EntityModelDAO* model)
{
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

}  // namespace

ResultMsg CodeCreator::Folder_Code_DAO_h(std::string folderPath, std::list<std::string>& files)
{
    const std::string dao = tableNameToDAOName(_pFolder->_name);

    // The base: the model's reserved one, else the class of the direct
    // parent when that owns one, else DAO.
    std::string base = reservedBase(_pEntityModel);
    if (base.empty()) {
        base = "DAO";
        OwnedPtr<M_FolderDAO> parent;
        _pFolder->getParentFolder(parent.ptr);
        if (parent.ptr != nullptr && parent.ptr->_isGenerateDAO == 1) {
            base = tableNameToDAOName(parent.ptr->_name);
            // The parent's name has not been checked as the folder's own
            // was: a name that is no identifier would become code.
            if (!isIdentifier(base)) {
                return failResult("ERROR:Folder_Code_DAO_h():上级数据模块名称\"" +
                                  parent.ptr->_name + "\"不能作为C++标识符，不生成代码。");
            }
        }
    }
    const bool tlx = _pEntityModel != nullptr && _pEntityModel->_name == "M_TLX";
    const std::string include = tlx ? "M_ObjectDAO.h" : "DAO.h";

    std::ofstream out;
    const ResultMsg opened = openFile(folderPath, dao + ".h", "ERROR:建立DAO_h文件失败。", out, files);
    if (opened.rCode != RUN_SUCCESS) {
        return opened;
    }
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
    for (const std::string& name : {dao + ".h", std::string("FolderHelper.h"),
                                    std::string("ResultReturnCode.h"), std::string("VantorNew.h"),
                                    mapper + ".h", std::string("InstanceDataModel.h")}) {
        text += "#include \"" + name + "\"\n";
    }
    text += "VantorSpace::" + dao + "::" + dao + "()\n{\n}\n\nVantorSpace::" + dao + "::~" + dao +
            "()\n{\n\n}\n\n";

    out << text;
    out.close();
    return ResultMsg();
}

}  // namespace VantorSpace
