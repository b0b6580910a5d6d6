// The model-version section of the example host: a deep copy of a model
// version into a new model, and the upgrade of a model to its next version,
// which shares the table rows and differs by the version windows.
#include "model_versions.h"

#include <iostream>
#include <list>
#include <memory>
#include <string>

#include "DAO.h"
#include "M_EntityModelDAO.h"
#include "M_EntityTableDAO.h"
#include "M_FolderDAO.h"
#include "M_NormalColumnDAO.h"
#include "M_ProjectDAO.h"
#include "host_support.h"

using namespace VantorSpace;

namespace host {

namespace {

/// "Person (Person_1): Name, Age" for every table of the model version.
int printVersion(M_EntityModelDAO& model)
{
    // Only the value 1 counts as locked; any other value prints as open.
    std::cout << "   " << named(model) << " version " << model._version
              << (model._isVersionLocked == 1 ? " (locked)" : " (open)") << ", display name "
              << forTerminal(model._displayName) << "\n";
    // Holds the table objects that the call hands out, so the early returns below need no clean-up
    // of their own.
    Owned<M_EntityTableDAO> tables;
    ResultMsg r = model.getEntityTableList(tables.items);
    if (r.rCode != RUN_SUCCESS) {
        return fail("listing the tables of model " + model._name, r);
    }
    for (M_EntityTableDAO* table : tables.items) {
        Owned<M_NormalColumnDAO> columns;
        // The model goes along with the table because versions share table rows: the same table
        // can list different columns for version 1 and for version 2.
        r = table->getNormalColumnDAOList(&model, columns.items);
        if (r.rCode != RUN_SUCCESS) {
            return fail("listing the columns of table " + table->_name, r);
        }
        // The separator is put before a name only when one is already there: "Name" and "Age" give
        // "Name, Age", and a table without columns gives an empty text.
        std::string names;
        for (const M_NormalColumnDAO* column : columns.items) {
            names += (names.empty() ? "" : ", ") + forTerminal(column->_name);
        }
        std::cout << "     table " << named(*table) << " (physical "
                  << forTerminal(table->_innerName) << "): " << names << "\n";
    }
    return 0;
}

/// The model `name` of version 1 in project `projectName`, in `model`.
int findModel(const std::string& projectName, const std::string& name,
              std::unique_ptr<M_EntityModelDAO>& model)
{
    Owned<M_ProjectDAO> projects;
    ResultMsg r = M_ProjectDAO::FindByName(projectName, projects.items);
    // No match and several matches both end here, so front() below stands for exactly one project.
    if (r.rCode != RUN_SUCCESS || projects.items.size() != 1) {
        return fail("finding project " + projectName, r);
    }
    Owned<M_EntityModelDAO> versions;
    // The version is fixed at 1, so the model found is the starting point of the upgrade, even
    // when later versions exist. An empty list counts as a failure too.
    r = M_EntityModelDAO::FindByRProjectIDAndNameAndVersion(projects.items.front()->_ID, name, 1,
                                                           versions.items);
    if (r.rCode != RUN_SUCCESS || versions.items.empty()) {
        return fail("finding model " + name + " version 1", r);
    }
    model.reset(versions.items.front());
    // Ownership has moved to the caller's pointer; the slot is nulled so that the list and the
    // caller do not both hold the same object.
    versions.items.front() = nullptr;
    return 0;
}

}  // namespace

int runModelVersions(const std::string& projectName, const std::string& modelName)
{
    std::cout << "model copies and versions:\n";
    std::unique_ptr<M_EntityModelDAO> model;
    if (findModel(projectName, modelName, model) != 0) {
        return 1;
    }

    // The new names are set before copyTo, because the call gets no other word of what the new
    // model is to be called.
    auto* copy = new M_EntityModelDAO();
    copy->_name = modelName + "Copy";
    copy->_displayName = "副本";
    ResultMsg r = model->copyTo(copy);
    // Taken over before the result is checked, so the object is freed on the failure return as
    // well.
    const std::unique_ptr<M_EntityModelDAO> copied(copy);
    if (r.rCode != RUN_SUCCESS || copied == nullptr) {
        return fail("copying model " + modelName, r);
    }
    std::cout << "1. model " << named(*model) << " version " << model->_version
              << " copied into the new model " << forTerminal(copied->_name)
              << " of the same project\n";
    if (printVersion(*copied) != 0) {
        return 1;
    }
    std::cout << "   every folder, table, column and interface of the copy is a new row\n";

    // Starts as null, so a call that hands nothing out is caught by the null check below.
    M_EntityModelDAO* upgraded = nullptr;
    r = model->upgradeNewVersion(upgraded);
    // As with the copy, ownership is taken before the check, so an object handed out along with a
    // failure is still freed.
    const std::unique_ptr<M_EntityModelDAO> next(upgraded);
    if (r.rCode != RUN_SUCCESS || next == nullptr) {
        return fail("upgrading model " + modelName, r);
    }
    std::cout << "2. version " << model->_version << " locked and upgraded to version "
              << next->_version << " of the same model\n";

    Owned<M_EntityTableDAO> tables;
    // The tables are asked of the new version, not of the old one. front() is used below, so an
    // empty list has to stop here.
    r = next->getEntityTableList(tables.items);
    if (r.rCode != RUN_SUCCESS || tables.items.empty()) {
        return fail("listing the tables of version " + std::to_string(next->_version), r);
    }
    M_NormalColumnDAO email;
    email._name = "Email";
    email._displayName = "电子邮件";
    email._dataType = COLUMN_DATA_STRING;
    M_EntityTableDAO& table = *tables.items.front();
    // The new version is passed as the model, which ties the column to it. The address of a local
    // goes in, and the same object is read afterwards for its version window, which is not set
    // here.
    r = table.addNormalColumnDAO(next.get(), &email, 0);
    if (r.rCode != RUN_SUCCESS) {
        return fail("adding column Email to table " + table._name + " in version 2", r);
    }
    std::cout << "3. column " << named(email) << " added to " << forTerminal(table._name)
              << " in version " << next->_version << " (versions " << email._addVersion << " to "
              << email._delVersion << "); the table row is the same in both versions\n";
    // Each version is listed through its own model object, so the shared table appears twice and
    // its two column lists can be compared. A failure in the first listing skips the second.
    if (printVersion(*model) != 0 || printVersion(*next) != 0) {
        return 1;
    }
    return 0;
}

}  // namespace host
