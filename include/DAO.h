// Common library: the base of every persistent object and the bases of the
// objects of the platform's own databases, the registry of DAO classes, the
// generic finder and the one-to-many relation tool.
#pragma once

#include <list>
#include <map>
#include <string>
#include <vector>

#include "InstanceDataModel.h"
#include "ProjectDAO.h"
#include "ResultReturnCode.h"
#include "VtrHostNames.h"

// A host, and the code generated for it, also gets the facade with this
// header, and through it the run log and the text helpers.
#ifndef VTR_BUILDING_SYSTEM
#include "VantorNew.h"
#endif

namespace VantorSpace {

class Mapper;
class InstanceDataManager;

/// Base of every persistent object: one row of one table. An object whose
/// _ID is below 1 is not stored yet.
class DAO {
public:
    DAO();
    virtual ~DAO();

    /// Stores the object through its mapper and getIDM(): a new row when _ID
    /// is below 1 (the new key is left in _ID), else an update of the row
    /// with that key, which fails when no such row exists.
    virtual ResultMsg save(int commitType = COMMIT_T_IMMEDIATELY);
    /// Deletes the object's own row; fails for an unsaved object or a key
    /// that no row has.
    virtual ResultMsg delself(int commitType = COMMIT_T_IMMEDIATELY);
    /// Deletes every row of the object's table.
    virtual ResultMsg delAll(int commitType = COMMIT_T_IMMEDIATELY);
    /// A new mapper of the object's class, owned by the caller; null here.
    virtual Mapper* createMapper();
    /// The data manager of the database that holds the object's table: the
    /// current work database unless a class says otherwise.
    virtual InstanceDataManager* getIDM();
    /// The object's columns by name, as its mapper writes them.
    virtual void toMapData(std::map<std::string, std::string>& data);
    /// A new object of the same class built from `data`, in `pdao`.
    virtual void transfromMapData(std::map<std::string, std::string>& data, DAO*& pdao);
    /// The class name under which the class is registered, "" when unknown.
    virtual std::string GetDAOClassName();

    int _ID;            ///< row key; below 1 while not stored
    std::string _name;  ///< the object's name
    int _daoKind;       ///< kind code, written by constructors only
};

/// Base of the objects of project-management data (the generated classes of
/// the model "M_ProjectManage"): their rows lie in the current configuration
/// database.
class totalDAO : public DAO {
public:
    totalDAO() {}
    ~totalDAO() override;

    /// VantorNew::getCurrVtrConfigIDM(): the configuration database.
    InstanceDataManager* getIDM() override;
};

/// Base of the objects of a project's sub-database (the generated classes of
/// the model "M_ProjectData"): their rows lie in the current work database.
class subDBDAO : public DAO {
public:
    subDBDAO() {}
    ~subDBDAO() override;

    /// VantorNew::getCurrentWorkDBIDM(): the work database.
    InstanceDataManager* getIDM() override;
};

/// Base of the objects of data dictionaries (the generated classes of the
/// model "M_DataDictionary"): their rows lie, with the dictionaries' base
/// data, in the current configuration database.
class dataDictionaryDAO : public DAO {
public:
    dataDictionaryDAO() {}
    ~dataDictionaryDAO() override;

    /// VantorNew::getCurrVtrConfigIDM(): the configuration database.
    InstanceDataManager* getIDM() override;
};

/// Registry of DAO classes by class name; the host fills it.
extern std::map<std::string, DAO* (*)()> _DAOTypeObjectMap;

/// Frees every non-null object of a list of owned pointers and sets each
/// entry to null; the list keeps its entries. Returns 0.
template <class T>
int T_deletePtrList(std::list<T*>& list)
{
    for (auto& p : list) {
        if (p != nullptr) {
            delete p;
            p = nullptr;
        }
    }
    return 0;
}

/// Finds stored objects of a registered class by key, all, or attributes.
/// Attributes are DAO member names ("_author", "_t_M_EntityTableID") or
/// column names; operators come from a fixed set (=, <>, !=, <, <=, >, >=,
/// like); a value is a decimal number or one single-quoted literal with
/// inner quotes doubled. Every object found is new and owned by the caller.
class DAOFinder {
public:
    DAOFinder() {}

    ResultMsg findByID(std::string className, int id, DAO*& pdao);
    ResultMsg findAll(std::string className, std::list<DAO*>& list,
                      IOrderClause* order = nullptr);
    ResultMsg findByOneAttr(std::string className, std::string attribute,
                            std::string operation, std::string value,
                            std::list<DAO*>& list, IOrderClause* order = nullptr);
    ResultMsg findByManyAndAttr(std::string className, std::vector<std::string> attributes,
                                std::vector<std::string> operations,
                                std::vector<std::string> values, std::list<DAO*>& list,
                                IOrderClause* order = nullptr);
    ResultMsg findByManyOrAttr(std::string className, std::vector<std::string> attributes,
                               std::vector<std::string> operations,
                               std::vector<std::string> values, std::list<DAO*>& list,
                               IOrderClause* order = nullptr);
};

/// One-to-many links between a stored parent and its children.
class RelationDataTool {
public:
    explicit RelationDataTool(DAO* parent);

    /// Sets the child's foreign key to the parent's _ID and stores the child
    /// through its own save. Fails on a null child or an unsaved parent.
    ResultMsg add1N(DAO* child, int& foreignKey, int commitType = COMMIT_T_IMMEDIATELY);
    /// Sets the child's foreign key to 0 and stores the child.
    ResultMsg remove1N(DAO* child, int& foreignKey, int commitType = COMMIT_T_IMMEDIATELY);

private:
    DAO* _parent;  ///< the parent, not owned
};

}  // namespace VantorSpace
