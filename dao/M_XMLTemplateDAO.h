// An XML template: a named XML text with its creation time, project, entity
// model and two flags, one row of "T_M_XMLTemplate_3". The system keeps these
// records for the host and never reads the XML itself.
#pragma once

#include <list>
#include <string>

#include "M_ObjectDAO.h"
#include "ResultReturnCode.h"
#include "VtrExport.h"

namespace VantorSpace {

class Mapper;

/// One XML template. Its own _name hides DAO::_name: the template's name is
/// the own member, stored in "MName_3"; the base member is never set or
/// stored, so code that reaches the object as a DAO* sees the DAO default.
class ZUM M_XMLTemplateDAO : public M_ObjectDAO {
public:
    M_XMLTemplateDAO();
    ~M_XMLTemplateDAO() override;

    /// A new default template; registered by the host as "M_XMLTemplateDAO".
    static DAO* createObject();
    /// A new M_XMLTemplateMapper, owned by the caller.
    Mapper* createMapper() override;

    static ResultMsg FindAll(std::list<M_XMLTemplateDAO*>& newlist);
    static ResultMsg FindByID(int id, M_XMLTemplateDAO*& pdao);
    // Text finders match the whole text with SQL like; no wildcard is added.
    static ResultMsg FindByName(std::string name, std::list<M_XMLTemplateDAO*>& newlist);
    static ResultMsg FindByCreateTime(std::string createTime,
                                      std::list<M_XMLTemplateDAO*>& newlist);
    static ResultMsg FindByContent(std::string content, std::list<M_XMLTemplateDAO*>& newlist);
    static ResultMsg FindByProjectID(int projectID, std::list<M_XMLTemplateDAO*>& newlist);
    static ResultMsg FindByModelID(int modelID, std::list<M_XMLTemplateDAO*>& newlist);
    static ResultMsg FindByIsDeleted(int isDeleted, std::list<M_XMLTemplateDAO*>& newlist);
    static ResultMsg FindByIsMain(int isMain, std::list<M_XMLTemplateDAO*>& newlist);

    std::string _name;        ///< "MName_3": name of the template
    std::string _createTime;  ///< "MCreateTime_3": creation time as text
    std::string _content;     ///< "MContent_3": the XML text
    int _projectID;           ///< "MProjectID_3"
    int _modelID;             ///< "MModelID_3"
    int _isDeleted;           ///< "MIsDeleted_3": deleted flag
    int _isMain;              ///< "MIsMain_3": main flag
};

}  // namespace VantorSpace
