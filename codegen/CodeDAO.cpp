// The DAO header and source of a table.
#include "CodeCreator.h"

namespace VantorSpace {

ResultMsg CodeCreator::Code_DAO_h(std::string, std::list<std::string>&)
{
    return failResult("ERROR:建立DAO_h文件失败。");
}

ResultMsg CodeCreator::Code_DAO_cpp(std::string, std::list<std::string>&)
{
    return failResult("ERROR:建立DAO_cpp文件失败。");
}

}  // namespace VantorSpace
