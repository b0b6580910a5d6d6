// The white-box test header of a table.
#include "CodeCreator.h"

namespace VantorSpace {

ResultMsg CodeCreator::Code_WhiteBoxTest_h(std::string, std::list<std::string>&)
{
    return failResult("ERROR:建立DAO_Test_h文件失败。");
}

}  // namespace VantorSpace
