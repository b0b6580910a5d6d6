/*
 * Writes the text in which a cascading deletion reports what it removed and reads it back, so the
 * separators in deletionRecord and readDeletionRecords must change together.
 */
#include "DeletionRecords.h"

#include "M_SceneInfoDAO.h"
#include "StringHelper.h"

namespace VantorSpace {

std::string deletionRecord(int type, int id)
{
    return StringHelper::int2String(type) + "," + StringHelper::int2String(id) + "#";
}

std::vector<DeletionRecord> readDeletionRecords(const std::string& text)
{
    std::vector<DeletionRecord> records;
    for (const std::string& piece : StringHelper::splitString(text, "#")) {
        const std::vector<std::string> fields = StringHelper::splitString(piece, ",");
        // A missing field reads as 0: the piece "6,12" gives type 6 and key 12, while "6" gives
        // type 6 and key 0.
        records.push_back({piece, fields.empty() ? 0 : StringHelper::string2int(fields[0]),
                           fields.size() < 2 ? 0 : StringHelper::string2int(fields[1])});
    }
    return records;
}

ResultMsg deleteSceneInfos(const std::list<M_SceneInfoDAO*>& scenes, std::string& records)
{
    ResultMsg rm;
    for (M_SceneInfoDAO* scene : scenes) {
        rm = scene->delself(0);
        if (rm.rCode != RUN_SUCCESS) {
            return failResult("ERROR:M_SceneInfoDAO()->delself()失败:" + rm.rMsg);
        }
        // Added only once the deletion has succeeded, so the text lists no scene whose deletion
        // failed.
        records += deletionRecord(RECORD_SCENE_INFO, scene->_ID);
    }
    return rm;
}

}  // namespace VantorSpace
