// The registration of the system's own DAO classes, as a host does it before
// it calls the system: each class's createObject under its class name in
// the common library's registry.
#pragma once

#include "DAO.h"
#include "M_DelByInterfaceDAO.h"
#include "M_DictDataDAO.h"
#include "M_DictItemDAO.h"
#include "M_EntityModelDAO.h"
#include "M_EntityTableDAO.h"
#include "M_FindByInterfaceDAO.h"
#include "M_FolderDAO.h"
#include "M_NormalColumnDAO.h"
#include "M_ProjectDAO.h"
#include "M_R_FolderTableDAO.h"
#include "M_R_ModelTableDAO.h"
#include "M_SceneInfoDAO.h"
#include "M_XMLTemplateDAO.h"

namespace VantorSpace {

/// Registers the thirteen meta DAO classes in _DAOTypeObjectMap.
inline void registerMetaDAOClasses()
{
    _DAOTypeObjectMap["M_ProjectDAO"] = M_ProjectDAO::createObject;
    _DAOTypeObjectMap["M_EntityModelDAO"] = M_EntityModelDAO::createObject;
    _DAOTypeObjectMap["M_FolderDAO"] = M_FolderDAO::createObject;
    _DAOTypeObjectMap["M_EntityTableDAO"] = M_EntityTableDAO::createObject;
    _DAOTypeObjectMap["M_FindByInterfaceDAO"] = M_FindByInterfaceDAO::createObject;
    _DAOTypeObjectMap["M_DelByInterfaceDAO"] = M_DelByInterfaceDAO::createObject;
    _DAOTypeObjectMap["M_SceneInfoDAO"] = M_SceneInfoDAO::createObject;
    _DAOTypeObjectMap["M_R_FolderTableDAO"] = M_R_FolderTableDAO::createObject;
    _DAOTypeObjectMap["M_R_ModelTableDAO"] = M_R_ModelTableDAO::createObject;
    _DAOTypeObjectMap["M_NormalColumnDAO"] = M_NormalColumnDAO::createObject;
    _DAOTypeObjectMap["M_XMLTemplateDAO"] = M_XMLTemplateDAO::createObject;
    _DAOTypeObjectMap["M_DictItemDAO"] = M_DictItemDAO::createObject;
    _DAOTypeObjectMap["M_DictDataDAO"] = M_DictDataDAO::createObject;
}

}  // namespace VantorSpace
