// The bases of the objects of the platform's own databases.
#include "DAO.h"
#include "VantorNew.h"

namespace VantorSpace {

totalDAO::~totalDAO() = default;

InstanceDataManager* totalDAO::getIDM() { return VantorNew::getCurrVtrConfigIDM(); }

subDBDAO::~subDBDAO() = default;

InstanceDataManager* subDBDAO::getIDM() { return VantorNew::getCurrentWorkDBIDM(); }

dataDictionaryDAO::~dataDictionaryDAO() = default;

InstanceDataManager* dataDictionaryDAO::getIDM() { return VantorNew::getCurrVtrConfigIDM(); }

}  // namespace VantorSpace
