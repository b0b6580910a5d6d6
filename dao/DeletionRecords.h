// Deletion records: the text to which a cascading deletion appends one
// record for each dependent object that it removed besides the objects asked
// for: the type code, ",", the object's key and "#" ("3,57#").
#pragma once

#include <list>
#include <string>
#include <vector>

#include "ResultReturnCode.h"

namespace VantorSpace {

class M_SceneInfoDAO;

/// Type codes of deletion records.
const int RECORD_ENTITY_TABLE = 2;
const int RECORD_NORMAL_COLUMN = 3;
const int RECORD_SCENE_INFO = 6;

/// One record of a records text, as read back.
struct DeletionRecord {
    std::string piece;  ///< the record as written, without its "#"
    int type;           ///< its type code
    int id;             ///< its key
};

/// The record "type,ID#".
std::string deletionRecord(int type, int id);

/// The records of a records text, in order; empty pieces are passed over.
std::vector<DeletionRecord> readDeletionRecords(const std::string& text);

/// Deletes each scene information of `scenes` with commit type 0, adding a
/// record of type 6 for each to `records`. The first failed deletion stops
/// the walk and comes back with "ERROR:M_SceneInfoDAO()->delself()失败:" in
/// front; the records of the deletions before it stay in `records`.
ResultMsg deleteSceneInfos(const std::list<M_SceneInfoDAO*>& scenes, std::string& records);

}  // namespace VantorSpace
