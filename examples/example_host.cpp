// A small host of the metadata library: it prepares a configuration
// database, registers the DAO classes, and stores, finds, changes and lists
// projects, printing each step.
//
//   example_host [working-folder]
//
// Without an argument a new folder "example-work-<time stamp>" is made under
// the current directory. Exits 0 when every step succeeds, else 1.
#include <filesystem>
#include <iostream>
#include <list>
#include <memory>
#include <string>

#include "DAO.h"
#include "M_ProjectDAO.h"
#include "StringHelper.h"
#include "VantorNew.h"

using namespace VantorSpace;

namespace {

/// Reports a failed step and gives the exit code for it.
int fail(const std::string& step, const ResultMsg& result)
{
    std::cerr << "example_host: " << step << " failed (rCode " << result.rCode
              << "): " << result.rMsg << "\n";
    return 1;
}

int fail(const std::string& step)
{
    std::cerr << "example_host: " << step << " failed\n";
    return 1;
}

void printProject(const M_ProjectDAO& p)
{
    std::cout << "  #" << p._ID << " " << p._name << " (author " << p._author << ", type "
              << p._type << ", updated " << p._updateTime << ")\n";
}

/// "example-work-<time stamp>", with "-2", "-3"... added while that exists.
std::string newWorkFolderName()
{
    const std::string base = "example-work-" + StringHelper::currTimeStr(1);
    std::string name = base;
    for (int n = 2; std::filesystem::exists(name); ++n) {
        name = base + "-" + std::to_string(n);
    }
    return name;
}

int run(const std::string& folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        return fail("creating folder " + folder + ": " + ec.message());
    }
    const std::string db = (std::filesystem::path(folder) / "config.db").string();

    ResultMsg r = VantorNew::createVtrConfigDB(db);
    if (r.rCode != RUN_SUCCESS) {
        return fail("creating configuration database " + db, r);
    }
    r = VantorNew::setCurrVtrConfigDB(db);
    if (r.rCode != RUN_SUCCESS) {
        return fail("opening configuration database " + db, r);
    }
    std::cout << "configuration database: " << db << "\n";

    // The registry through which the common library builds objects by name.
    _DAOTypeObjectMap["M_ProjectDAO"] = M_ProjectDAO::createObject;

    M_ProjectDAO first;
    first._name = "Survey";
    first._author = "host";
    first._type = 1;
    first._createTime = StringHelper::currTimeStr(0);
    first._updateTime = "2000-01-01 00:00:00";  // an old project
    r = first.save(0);
    if (r.rCode != RUN_SUCCESS) {
        return fail("storing project Survey", r);
    }
    M_ProjectDAO second;
    second._name = "Harbour";
    second._author = "host";
    second._type = 2;
    second._createTime = StringHelper::currTimeStr(0);
    second._updateTime = StringHelper::currTimeStr(0);
    r = second.save(0);
    if (r.rCode != RUN_SUCCESS) {
        return fail("storing project Harbour", r);
    }
    std::cout << "stored projects #" << first._ID << " Survey and #" << second._ID
              << " Harbour\n";

    M_ProjectDAO* found = nullptr;
    r = M_ProjectDAO::FindByID(first._ID, found);
    std::unique_ptr<M_ProjectDAO> byID(found);
    if (r.rCode != RUN_SUCCESS) {
        return fail("finding project by ID", r);
    }
    if (byID == nullptr || byID->_name != "Survey") {
        return fail("finding project #" + std::to_string(first._ID) + " by ID");
    }
    std::cout << "found by ID:\n";
    printProject(*byID);

    std::list<M_ProjectDAO*> byName;
    r = M_ProjectDAO::FindByName("Harbour", byName);
    const size_t byNameCount = byName.size();
    const int byNameID = byNameCount == 1 ? byName.front()->_ID : 0;
    T_deletePtrList(byName);
    if (r.rCode != RUN_SUCCESS) {
        return fail("finding project by name", r);
    }
    if (byNameCount != 1 || byNameID != second._ID) {
        return fail("finding project Harbour by name (" + std::to_string(byNameCount) +
                    " found)");
    }
    std::cout << "found by name: #" << byNameID << " Harbour\n";

    byID->_author = "editor";
    byID->_updateTime = StringHelper::currTimeStr(0);
    r = byID->save(0);
    if (r.rCode != RUN_SUCCESS) {
        return fail("saving the changed project", r);
    }
    std::cout << "changed author of #" << byID->_ID << " to editor\n";

    std::list<M_ProjectDAO*> all;
    r = M_ProjectDAO::FindAll(all);
    if (r.rCode != RUN_SUCCESS) {
        T_deletePtrList(all);
        return fail("listing projects", r);
    }
    std::cout << "all projects, latest update first:\n";
    for (const M_ProjectDAO* p : all) {
        printProject(*p);
    }
    const size_t count = all.size();
    T_deletePtrList(all);
    if (count != 2) {
        return fail("listing projects (" + std::to_string(count) + " found, 2 expected)");
    }
    std::cout << "done\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 2) {
        std::cerr << "usage: example_host [working-folder]\n";
        return 2;
    }
    return run(argc == 2 ? argv[1] : newWorkFolderName());
}
