// The Mapper header and source of a table, and its registration lines.
#include "CodeCreator.h"

namespace VantorSpace {

ResultMsg CodeCreator::Code_Mapper_h(std::string, std::list<std::string>&)
{
    return failResult("ERROR:建立Mapper_h文件失败。");
}

ResultMsg CodeCreator::Code_Mapper_cpp(std::string, std::list<std::string>&)
{
    return failResult("ERROR:建立Mapper_cpp文件失败。");
}

ResultMsg CodeCreator::Code_RegisterDAO(std::string, std::list<std::string>&)
{
    return failResult("ERROR:建立/打开RegisterDAO_Code.txt文件失败。");
}

}  // namespace VantorSpace
