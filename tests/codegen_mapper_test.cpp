// The generated Mapper header and source of a table, and the registration
// lines with their cleaned copy, compared byte for byte with texts written
// out here by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <memory>
#include <string>

#include "CodeCreator.h"
#include "M_EntityModelDAO.h"
#include "M_EntityTableDAO.h"
#include "M_FolderDAO.h"
#include "M_NormalColumnDAO.h"
#include "StringHelper.h"
#include "TestSupport.h"

using namespace VantorSpace;
namespace fs = std::filesystem;

namespace {

const char* const kStampLineHead = "// Create Time:  ";

/// `text` with the time stamp of its first line checked to lie between
/// `before` and `after` (both "%Y-%m-%d %H:%M:%S", which sorts as text) and
/// replaced by "<stamp>".
std::string withStampMarked(const std::string& text, const std::string& before,
                            const std::string& after)
{
    const size_t head = std::string(kStampLineHead).size();
    const size_t stampSize = before.size();
    if (text.compare(0, head, kStampLineHead) != 0 || text.size() < head + stampSize) {
        ADD_FAILURE() << "no time line at the start of:\n" << text;
        return text;
    }
    const std::string stamp = text.substr(head, stampSize);
    EXPECT_LE(before, stamp);
    EXPECT_LE(stamp, after);
    return kStampLineHead + std::string("<stamp>") + text.substr(head + stampSize);
}

const char* const kOrderMapperH =
    "// Create Time:  <stamp>\n"
    "\n"
    "#pragma once\n"
    "#include \"DAO.h\"\n"
    "#include \"Mapper.h\"\n"
    "namespace VantorSpace\n"
    "{\n"
    "\t//////////////////////////////////////////////////////////////////////////\n"
    "\tclass OrderMapper :\tpublic subDBMapper\n"
    "\t{\n"
    "\tpublic:\n"
    "\t\tOrderMapper();\n"
    "\t\t~OrderMapper();\n"
    "\n"
    "\t\tvirtual int doSave(ITableData& tableData, DAO* pdao);\n"
    "\n"
    "\t\tvirtual DAO* doLoad(ITableData& qd);\n"
    "\t};\n"
    "}\n";

const char* const kOrderMapperCpp =
    "// Create Time:  <stamp>\n"
    "\n"
    "#include \"VantorNew.h\"\n"
    "#include \"DAO.h\"\n"
    "#include \"OrderDAO.h\"\n"
    "#include \"OrderMapper.h\"\n"
    "#include \"ResultReturnCode.h\"\n"
    "\n"
    "using namespace std;\n"
    "using namespace VantorSpace;\n"
    "VantorSpace::OrderMapper::OrderMapper()\n"
    "{\n"
    "\t_entityInnerName = \"T_order_1\";\n"
    "}\n"
    "\n"
    "int VantorSpace::OrderMapper::doSave(ITableData & tableData, DAO * pdao)\n"
    "{\n"
    "\tif (pdao == NULL)\n"
    "\t\treturn RUN_FAIL;\n"
    "\n"
    "\tOrderDAO* p = dynamic_cast<OrderDAO*> (pdao);\n"
    "\ttableData._tableInnerName = _entityInnerName;\n"
    "\n"
    "\ttableData._colNum = 3;\n"
    "\n"
    "\ttableData._cloInnerName[0] = \"NQty_1\";\n"
    "\ttableData._colType[0] = COL_TYPE_INT;\n"
    "\ttableData._colValue[0] = StringHelper::int2String(p->_qty);\n"
    "\n"
    "\ttableData._cloInnerName[1] = \"SNote_1\";\n"
    "\ttableData._colType[1] = COL_TYPE_STRING;\n"
    "\ttableData._colValue[1] = p->_note;\n"
    "\n"
    "\ttableData._cloInnerName[2] = \"DPrice_1\";\n"
    "\ttableData._colType[2] = COL_TYPE_DOUBLE;\n"
    "\ttableData._colValue[2] = StringHelper::doubleTostring(p->_price);\n"
    "\n"
    "\treturn RUN_SUCCESS;\n"
    "}\n"
    "\n"
    "VantorSpace::DAO* VantorSpace::OrderMapper::doLoad(ITableData & qd)\n"
    "{\n"
    "\tOrderDAO* pnewdao = new OrderDAO();\n"
    "\n"
    "\tpnewdao->_ID = StringHelper::string2int(qd.getColValue(\"id\"));\n"
    "\tpnewdao->_qty = StringHelper::string2int(qd.getColValue(\"NQty_1\"));\n"
    "\tpnewdao->_note = qd.getColValue(\"SNote_1\");\n"
    "\tpnewdao->_price = StringHelper::stringTodouble(qd.getColValue(\"DPrice_1\"));\n"
    "\n"
    "\treturn pnewdao;\n"
    "}\n";

/// The registration lines of one DAO class.
std::string registrationOf(const std::string& dao)
{
    return "#include \"" + dao + ".h\"\n" + "_DAOTypeObjectMap[\"" + dao + "\"] = " + dao +
           "::createObject;\n";
}

class CodegenMapper : public vtrtest::ModelTreeTest {
protected:
    void SetUp() override
    {
        vtrtest::ModelTreeTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        out = dir.file("gen");
        fs::create_directory(out);
        outWin = vtrtest::winPath(out) + "\\";
        model = newModel("Shop");
        folder = newFolder(*model, "F_main");
    }

    std::string out;     ///< the target folder, native
    std::string outWin;  ///< the same as the driver hands it to the steps
    std::unique_ptr<M_EntityModelDAO> model;
    std::unique_ptr<M_FolderDAO> folder;
};

TEST_F(CodegenMapper, HeaderAndSourceMapThePlainColumnsInListOrder)
{
    auto table = newTable(*folder, "T_order");
    newColumn(*table, *model, "NQty", COLUMN_DATA_INT);
    newColumn(*table, *model, "SNote", COLUMN_DATA_STRING);
    newColumn(*table, *model, "BPhoto", COLUMN_DATA_DOUBLE_BLOB);
    newColumn(*table, *model, "DPrice", COLUMN_DATA_DOUBLE);
    ASSERT_EQ(table->_innerName, "T_order_1");
    // Older, longer files are emptied first.
    vtrtest::writeText(out + "/OrderMapper.h", std::string(4000, 'x'));
    vtrtest::writeText(out + "/OrderMapper.cpp", std::string(4000, 'x'));

    CodeCreator creator(model.get(), table.get());
    ASSERT_EQ(creator._columnList.size(), 4u);
    std::list<std::string> files{"earlier"};
    const std::string before = StringHelper::currTimeStr(0);
    const ResultMsg h = creator.Code_Mapper_h(outWin, files);
    const ResultMsg cpp = creator.Code_Mapper_cpp(outWin, files);
    const std::string after = StringHelper::currTimeStr(0);

    EXPECT_EQ(h.rCode, RUN_SUCCESS);
    EXPECT_EQ(h.rMsg, "");
    EXPECT_EQ(cpp.rCode, RUN_SUCCESS);
    EXPECT_EQ(cpp.rMsg, "");
    EXPECT_EQ(files, (std::list<std::string>{"earlier", outWin + "OrderMapper.h",
                                             outWin + "OrderMapper.cpp"}));
    EXPECT_EQ(withStampMarked(vtrtest::readTextMode(out + "/OrderMapper.h"), before, after),
              kOrderMapperH);
    EXPECT_EQ(withStampMarked(vtrtest::readTextMode(out + "/OrderMapper.cpp"), before, after),
              kOrderMapperCpp);
}

TEST_F(CodegenMapper, SourceOfATableWithoutPlainColumnsReadsOnlyTheKey)
{
    auto table = newTable(*folder, "T_order");
    newColumn(*table, *model, "BPhoto", COLUMN_DATA_CHAR_BLOB);
    CodeCreator creator(model.get(), table.get());
    std::list<std::string> files;
    const std::string before = StringHelper::currTimeStr(0);
    ASSERT_EQ(creator.Code_Mapper_cpp(outWin, files).rCode, RUN_SUCCESS);
    const std::string after = StringHelper::currTimeStr(0);

    EXPECT_EQ(withStampMarked(vtrtest::readTextMode(out + "/OrderMapper.cpp"), before, after),
              "// Create Time:  <stamp>\n"
              "\n"
              "#include \"VantorNew.h\"\n"
              "#include \"DAO.h\"\n"
              "#include \"OrderDAO.h\"\n"
              "#include \"OrderMapper.h\"\n"
              "#include \"ResultReturnCode.h\"\n"
              "\n"
              "using namespace std;\n"
              "using namespace VantorSpace;\n"
              "VantorSpace::OrderMapper::OrderMapper()\n"
              "{\n"
              "\t_entityInnerName = \"T_order_1\";\n"
              "}\n"
              "\n"
              "int VantorSpace::OrderMapper::doSave(ITableData & tableData, DAO * pdao)\n"
              "{\n"
              "\tif (pdao == NULL)\n"
              "\t\treturn RUN_FAIL;\n"
              "\n"
              "\tOrderDAO* p = dynamic_cast<OrderDAO*> (pdao);\n"
              "\ttableData._tableInnerName = _entityInnerName;\n"
              "\n"
              "\ttableData._colNum = 0;\n"
              "\n"
              "\treturn RUN_SUCCESS;\n"
              "}\n"
              "\n"
              "VantorSpace::DAO* VantorSpace::OrderMapper::doLoad(ITableData & qd)\n"
              "{\n"
              "\tOrderDAO* pnewdao = new OrderDAO();\n"
              "\n"
              "\tpnewdao->_ID = StringHelper::string2int(qd.getColValue(\"id\"));\n"
              "\n"
              "\treturn pnewdao;\n"
              "}\n");
}

// Physical names are metadata text and stand inside string literals; a
// column of another table in the list is no column of this mapper.
TEST_F(CodegenMapper, SourceEscapesPhysicalNamesAndSkipsOtherTablesColumns)
{
    auto table = newTable(*folder, "T_order");
    newColumn(*table, *model, "SNote", COLUMN_DATA_STRING);
    CodeCreator creator(model.get(), table.get());
    ASSERT_EQ(creator._columnList.size(), 1u);
    creator._columnList.front()->_innerName = "S\"n\\";
    auto* stranger = new M_NormalColumnDAO();  // freed by the generator
    stranger->_name = "NOther";
    stranger->_innerName = "NOther_1";
    stranger->_dataType = COLUMN_DATA_INT;
    stranger->_t_M_EntityTableID = table->_ID + 1;
    creator._columnList.push_front(stranger);
    table->_innerName = "T\"\\x\");system(\"y";

    std::list<std::string> files;
    ASSERT_EQ(creator.Code_Mapper_cpp(outWin, files).rCode, RUN_SUCCESS);
    std::string text = vtrtest::readTextMode(out + "/OrderMapper.cpp");
    const size_t body = text.find("VantorSpace::OrderMapper::OrderMapper()");
    ASSERT_NE(body, std::string::npos) << text;

    EXPECT_EQ(text.substr(body),
              "VantorSpace::OrderMapper::OrderMapper()\n"
              "{\n"
              "\t_entityInnerName = \"T\\\"\\\\x\\\");system(\\\"y\";\n"
              "}\n"
              "\n"
              "int VantorSpace::OrderMapper::doSave(ITableData & tableData, DAO * pdao)\n"
              "{\n"
              "\tif (pdao == NULL)\n"
              "\t\treturn RUN_FAIL;\n"
              "\n"
              "\tOrderDAO* p = dynamic_cast<OrderDAO*> (pdao);\n"
              "\ttableData._tableInnerName = _entityInnerName;\n"
              "\n"
              "\ttableData._colNum = 1;\n"
              "\n"
              "\ttableData._cloInnerName[0] = \"S\\\"n\\\\\";\n"
              "\ttableData._colType[0] = COL_TYPE_STRING;\n"
              "\ttableData._colValue[0] = p->_note;\n"
              "\n"
              "\treturn RUN_SUCCESS;\n"
              "}\n"
              "\n"
              "VantorSpace::DAO* VantorSpace::OrderMapper::doLoad(ITableData & qd)\n"
              "{\n"
              "\tOrderDAO* pnewdao = new OrderDAO();\n"
              "\n"
              "\tpnewdao->_ID = StringHelper::string2int(qd.getColValue(\"id\"));\n"
              "\tpnewdao->_note = qd.getColValue(\"S\\\"n\\\\\");\n"
              "\n"
              "\treturn pnewdao;\n"
              "}\n");
}

TEST_F(CodegenMapper, HeaderBaseFollowsTheModelName)
{
    auto table = newTable(*folder, "T_order");
    const struct {
        const char* model;
        const char* base;
    } cases[] = {
        {"M_ProjectManage", "totalMapper"},
        {"M_ProjectData", "subDBMapper"},
        {"M_DataDictionary", "subDBMapper"},
        {"M_TLX", "subDBMapper"},
        {"m_projectmanage", "subDBMapper"},
        {"M_ProjectManage ", "subDBMapper"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        model->_name = c.model;  // in memory only: the step reads the name
        CodeCreator creator(model.get(), table.get());
        std::list<std::string> files;
        ASSERT_EQ(creator.Code_Mapper_h(outWin, files).rCode, RUN_SUCCESS);
        const std::string text = vtrtest::readTextMode(out + "/OrderMapper.h");
        EXPECT_NE(text.find(std::string("\tclass OrderMapper :\tpublic ") + c.base + "\n\t{\n"),
                  std::string::npos)
            << text;
    }
}

TEST_F(CodegenMapper, StepsThatCannotOpenTheirFileWriteNothing)
{
    auto table = newTable(*folder, "T_order");
    CodeCreator creator(model.get(), table.get());
    const std::string missing = outWin + "missing\\";
    const struct {
        const char* step;
        ResultMsg (CodeCreator::*run)(std::string, std::list<std::string>&);
        const char* message;
    } cases[] = {
        {"Code_Mapper_h", &CodeCreator::Code_Mapper_h, "ERROR:建立Mapper_h文件失败。"},
        {"Code_Mapper_cpp", &CodeCreator::Code_Mapper_cpp, "ERROR:建立Mapper_cpp文件失败。"},
        {"Code_RegisterDAO", &CodeCreator::Code_RegisterDAO,
         "ERROR:建立/打开RegisterDAO_Code.txt文件失败。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        std::list<std::string> files{"earlier"};
        const ResultMsg rm = (creator.*c.run)(missing, files);
        EXPECT_EQ(rm.rCode, RUN_FAIL);
        EXPECT_EQ(rm.rMsg, c.message);
        EXPECT_EQ(files, std::list<std::string>{"earlier"});
    }
    EXPECT_FALSE(fs::exists(out + "/missing"));
    EXPECT_TRUE(fs::is_empty(out));
}

// ----------------------------------------------------------- registration --

TEST_F(CodegenMapper, RegistrationAppendsAndCleanedCopyPutsIncludesFirst)
{
    auto order = newTable(*folder, "T_order");
    auto item = newTable(*folder, "T_item");
    std::list<std::string> files;
    for (M_EntityTableDAO* table : {order.get(), item.get(), order.get()}) {
        CodeCreator creator(model.get(), table);
        const ResultMsg rm = creator.Code_RegisterDAO(outWin, files);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS);
        EXPECT_EQ(rm.rMsg, "");
    }

    const std::string path = outWin + "RegisterDAO_Code.txt";
    EXPECT_EQ(files, (std::list<std::string>{path, path, path}));
    EXPECT_EQ(vtrtest::readTextMode(out + "/RegisterDAO_Code.txt"),
              "#include \"OrderDAO.h\"\n"
              "_DAOTypeObjectMap[\"OrderDAO\"] = OrderDAO::createObject;\n"
              "#include \"ItemDAO.h\"\n"
              "_DAOTypeObjectMap[\"ItemDAO\"] = ItemDAO::createObject;\n"
              "#include \"OrderDAO.h\"\n"
              "_DAOTypeObjectMap[\"OrderDAO\"] = OrderDAO::createObject;\n");
    EXPECT_EQ(vtrtest::readTextMode(out + "/RegisterDAO_Code_cleaned.txt"),
              "#include \"OrderDAO.h\"\n"
              "#include \"ItemDAO.h\"\n"
              "#include \"OrderDAO.h\"\n"
              "_DAOTypeObjectMap[\"OrderDAO\"] = OrderDAO::createObject;\n"
              "_DAOTypeObjectMap[\"ItemDAO\"] = ItemDAO::createObject;\n"
              "_DAOTypeObjectMap[\"OrderDAO\"] = OrderDAO::createObject;\n");
}

// What the file held before: the new lines always start on a line of their
// own, and the cleaned copy sorts every line that was there.
TEST_F(CodegenMapper, RegistrationAfterEarlierContent)
{
    auto table = newTable(*folder, "T_order");
    const std::string lines = registrationOf("OrderDAO");
    const std::string include = "#include \"OrderDAO.h\"\n";
    const std::string map = "_DAOTypeObjectMap[\"OrderDAO\"] = OrderDAO::createObject;\n";
    const struct {
        const char* name;
        std::string earlier;
        std::string file;
        std::string cleaned;
    } cases[] = {
        {"empty file", "", lines, lines},
        {"last line ended", "#include \"X.h\"\n", "#include \"X.h\"\n" + lines,
         "#include \"X.h\"\n" + include + map},
        {"last line without its break", "#include \"X.h\"", "#include \"X.h\"\n" + lines,
         "#include \"X.h\"\n" + include + map},
        {"other last line without its break", "x();", "x();\n" + lines,
         include + "x();\n" + map},
        {"empty lines and a blank before #", "\n #pragma once\n\n",
         "\n #pragma once\n\n" + lines, include + "\n #pragma once\n\n" + map},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vtrtest::writeText(out + "/RegisterDAO_Code.txt", c.earlier);
        CodeCreator creator(model.get(), table.get());
        std::list<std::string> files;
        ASSERT_EQ(creator.Code_RegisterDAO(outWin, files).rCode, RUN_SUCCESS);
        EXPECT_EQ(vtrtest::readTextMode(out + "/RegisterDAO_Code.txt"), c.file);
        EXPECT_EQ(vtrtest::readTextMode(out + "/RegisterDAO_Code_cleaned.txt"), c.cleaned);
    }
}

// Every ".txt" of the path is replaced, the folder's own included.
TEST_F(CodegenMapper, CleanedCopyOfAFolderNamedLikeATextFile)
{
    auto table = newTable(*folder, "T_order");
    fs::create_directory(out + "/a.txt");
    const std::string target = outWin + "a.txt\\";
    const std::string lines = registrationOf("OrderDAO");

    // Its folder is missing: only the console says so.
    {
        CodeCreator creator(model.get(), table.get());
        std::list<std::string> files;
        testing::internal::CaptureStdout();
        const ResultMsg rm = creator.Code_RegisterDAO(target, files);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "ERROR:建立/打开RegisterDAO_Code.txt文件失败。");
        EXPECT_EQ(rm.rCode, RUN_SUCCESS);
        EXPECT_EQ(rm.rMsg, "");
        EXPECT_EQ(files, std::list<std::string>{target + "RegisterDAO_Code.txt"});
        EXPECT_EQ(vtrtest::readTextMode(out + "/a.txt/RegisterDAO_Code.txt"), lines);
        EXPECT_FALSE(fs::exists(out + "/a.txt/RegisterDAO_Code_cleaned.txt"));
    }
    // Its folder exists: the copy goes there.
    fs::create_directory(out + "/a_cleaned.txt");
    {
        CodeCreator creator(model.get(), table.get());
        std::list<std::string> files;
        testing::internal::CaptureStdout();
        EXPECT_EQ(creator.Code_RegisterDAO(target, files).rCode, RUN_SUCCESS);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(vtrtest::readTextMode(out + "/a_cleaned.txt/RegisterDAO_Code_cleaned.txt"),
                  "#include \"OrderDAO.h\"\n#include \"OrderDAO.h\"\n"
                  "_DAOTypeObjectMap[\"OrderDAO\"] = OrderDAO::createObject;\n"
                  "_DAOTypeObjectMap[\"OrderDAO\"] = OrderDAO::createObject;\n");
        EXPECT_FALSE(fs::exists(out + "/a.txt/RegisterDAO_Code_cleaned.txt"));
    }
}

}  // namespace
