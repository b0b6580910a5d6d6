// Service library: the service that opens sessions on database files, and the
// session that hands out data managers on its database.
#pragma once

#include <memory>
#include <string>

#include "ResultReturnCode.h"
#include "VtrHostNames.h"

namespace VantorSpace {

class InstanceDataManager;
class MetaDataManager;
class VtrConnection;

/// A session on one existing database file. It owns nothing but its share of
/// the file's connection; the managers it creates belong to the caller and
/// keep the connection alive on their own, so they may outlive the session.
/// All sessions and managers of one file share one connection.
class VtrSession {
public:
    ~VtrSession();
    VtrSession(const VtrSession&) = delete;
    VtrSession& operator=(const VtrSession&) = delete;

    /// A new instance data manager on this session's database in `idm`,
    /// owned by the caller. `mode` is 0 to make instance files, 1 to read
    /// one; both give the same manager here.
    ResultMsg createInstanceDataManager(InstanceDataManager*& idm, int mode);

    /// A new metadata manager on this session's database, owned by the caller.
    ResultMsg createMetaDataManager(MetaDataManager*& mdm);

    /// Every write is applied when it is made; a commit only reports whether
    /// the session's database is still open and usable.
    ResultMsg commit();

    std::string getPath() const;  ///< the path the session was opened with

    /// The platform's own: the shared connection of the session's file.
    std::shared_ptr<VtrConnection> connection() const { return _conn; }

private:
    friend class VtrService;
    friend class dataManager;
    VtrSession(std::string path, std::shared_ptr<VtrConnection> conn);

    std::string _path;                     ///< path as the caller gave it
    std::shared_ptr<VtrConnection> _conn;  ///< the file's shared connection
};

/// Opens sessions on database files and creates new databases.
class VtrService {
public:
    /// A new session on the existing SQLite file `path` in `session`, owned
    /// by the caller; nothing is created. A missing or non-SQLite file fails.
    ResultMsg createSession(std::string path, VtrSession*& session);

    /// Creates a new database file at `path` holding the catalog of meta
    /// tables; an existing file is refused and left as it is.
    ResultMsg createDatabase(std::string path);

    /// Whether the file at `path` is a SQLite database holding the catalog.
    ResultMsg checkCatalog(std::string path);

    static VtrService* instance();  ///< the one service of the process
};

}  // namespace VantorSpace
