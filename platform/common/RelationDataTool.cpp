/*
 * Links a child record to its parent by writing the parent's key, or 0 for none, into a foreign
 * key and then saving the child.
 */
#include "DAO.h"

namespace VantorSpace {

RelationDataTool::RelationDataTool(DAO* parent) : _parent(parent) {}

ResultMsg RelationDataTool::add1N(DAO* child, int& foreignKey, int commitType)
{
    if (child == nullptr) {
        return failResult("ERROR: RelationDataTool::add1N() 子对象为空。");
    }
    if (_parent == nullptr || _parent->_ID < 1) {
        return failResult("ERROR: RelationDataTool::add1N() 父对象尚未保存。");
    }
    // Must refer to the child's own field: save() is given nothing but the commit type.
    foreignKey = _parent->_ID;
    return child->save(commitType);
}

ResultMsg RelationDataTool::remove1N(DAO* child, int& foreignKey, int commitType)
{
    if (child == nullptr) {
        return failResult("ERROR: RelationDataTool::remove1N() 子对象为空。");
    }
    foreignKey = 0;
    return child->save(commitType);
}

}  // namespace VantorSpace
