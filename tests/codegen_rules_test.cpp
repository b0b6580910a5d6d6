// The generator's naming and type rules, the texts it may put into string
// literals and comments, and what its driver refuses before any file is
// written: names that cannot be identifiers, tables wider than a row, a
// missing model.
#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <memory>
#include <string>

#include "CodeCreator.h"
#include "DAO.h"
#include "M_DelByInterfaceDAO.h"
#include "M_EntityModelDAO.h"
#include "M_EntityTableDAO.h"
#include "M_FindByInterfaceDAO.h"
#include "M_FolderDAO.h"
#include "M_NormalColumnDAO.h"
#include "StringHelper.h"
#include "TestSupport.h"

using namespace VantorSpace;
namespace fs = std::filesystem;

TEST(CodegenRules, NamesOfClassesAndMembers)
{
    CodeCreator rules;
    const struct {
        const char* name;
        const char* dao;
        const char* mapper;
        const char* member;
    } cases[] = {
        {"T_order", "OrderDAO", "OrderMapper", "__order"},
        {"TXorder", "OrderDAO", "OrderMapper", "_xorder"},
        {"SOrderNo", "RderNoDAO", "RderNoMapper", "_orderNo"},
        {"T_", "DAO", "Mapper", "__"},
        {"X", "DAO", "Mapper", "_"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rules.tableNameToDAOName(c.name), c.dao);
        EXPECT_EQ(rules.tableNameToMapperName(c.name), c.mapper);
        EXPECT_EQ(rules.NameToDAOAttriName(c.name), c.member);
    }
    EXPECT_EQ(M_EntityTableDAO::tableNameToDAOName("T_"), "DAO");
    EXPECT_EQ(M_EntityTableDAO::tableNameToDAOName("M_person"), "PersonDAO");
}

TEST(CodegenRules, TypeTextsAndDefaultValues)
{
    CodeCreator rules;
    const char* const types[] = {"", " int ", " string ", " double ", " char * ", " double * ", ""};
    const char* const colTypes[] = {"", "COL_TYPE_INT", "COL_TYPE_STRING", "COL_TYPE_DOUBLE", "", "",
                                    ""};
    for (int type = 0; type <= 6; ++type) {
        EXPECT_EQ(rules.dataTypeToTypeName(type), types[type]) << type;
        EXPECT_EQ(rules.dataTypeToColTypeName(type), colTypes[type]) << type;
    }

    const struct {
        int type;
        const char* given;
        const char* written;
    } defaults[] = {
        {2, "  abc ", "\"abc\""},
        {3, "   ", "0.0"},
        {1, " 7 ", "7"},
        {1, "-12", "-12"},
        {4, "", " NULL "},
        {5, "x", " NULL "},
        {2, "", "\"\""},
        {1, "", "0"},
        {6, "anything", ""},
        {3, "2.5e3", "2.5e3"},
        // Not a literal of the type: left out, the type's zero instead.
        {1, "7; system(\"x\")", "0"},
        {1, "0x10", "0"},
        {3, "1.5)", "0.0"},
        {3, "nan", "0.0"},
        {1, "08", "0"},    // octal, and not even that
        {1, "010", "0"},   // octal 8, not ten
        {1, "99999999999", "0"},
        {3, "08", "0.0"},
        {3, "08.5", "08.5"},
        {3, "1e999", "0.0"},
        {1, "0", "0"},
        {1, "-0", "-0"},
        // Text is escaped, so it stays inside its literal.
        {2, "a\"b\\c", "\"a\\\"b\\\\c\""},
        {2, "line\nnext", "\"line\\nnext\""},
    };
    for (const auto& d : defaults) {
        SCOPED_TRACE(d.given);
        EXPECT_EQ(rules.getDefaultValueStr(d.type, d.given), d.written) << d.type;
    }
}

TEST(CodegenRules, LiteralAndCommentTexts)
{
    // A GBK character whose trail byte is "\" is one character, no escape.
    const std::string gbkBackslash = "\x81\x5C";
    EXPECT_EQ(CodeCreator::literalText("a\"b"), "a\\\"b");
    EXPECT_EQ(CodeCreator::literalText("c:\\x"), "c:\\\\x");
    EXPECT_EQ(CodeCreator::literalText(gbkBackslash + "\""), gbkBackslash + "\\\"");
    EXPECT_EQ(CodeCreator::literalText("项目名称"), "项目名称");
    // A lead byte before a byte that cannot trail it is no character: the
    // quote behind it is still escaped.
    EXPECT_EQ(CodeCreator::literalText("\xB0\"x"), "\xB0\\\"x");

    EXPECT_EQ(CodeCreator::commentText("one\ntwo\r\nthree"), "one two  three");
    EXPECT_EQ(CodeCreator::commentText("ends in \\"), "ends in \\.");
    EXPECT_EQ(CodeCreator::commentText("blanks after \\ \t "), "blanks after \\.");
    EXPECT_EQ(CodeCreator::commentText("GBK " + gbkBackslash), "GBK " + gbkBackslash + ".");
    EXPECT_EQ(CodeCreator::commentText("plain"), "plain");
    EXPECT_EQ(CodeCreator::commentText("feeds after \\\f\v"), "feeds after \\.");

    const struct {
        const char* text;
        bool identifier;
    } names[] = {{"OrderDAO", true}, {"_x1", true},   {"1x", false},      {"", false},
                 {"a b", false},     {"a-b", false},  {"x;y", false},     {"项目", false},
                 {"a/b", false},     {"..", false},   {"A_b_9", true},
                 {"class", false},   {"delete", false}, {"classes", true}};
    for (const auto& n : names) {
        EXPECT_EQ(CodeCreator::isIdentifier(n.text), n.identifier) << n.text;
    }
}

namespace {

class CodegenDriver : public vtrtest::ModelTreeTest {
protected:
    std::string out() const { return vtrtest::winPath(dir.file("gen")); }
};

}  // namespace

TEST_F(CodegenDriver, NamesThatAreNoIdentifiersAreRefusedBeforeAnyFile)
{
    auto model = newModel("M");
    auto folder = newFolder(*model, "Main");
    struct Case {
        const char* what;
        const char* table;
        const char* column;
        const char* findBy;
        const char* delBy;
    };
    const Case cases[] = {
        {"table", "T_or/der", "SCode", "FindByCode", "DelByCode"},
        {"table into a path", "T_..\\..\\evil", "SCode", "FindByCode", "DelByCode"},
        {"table starting with a digit", "T_1st", "SCode", "FindByCode", "DelByCode"},
        {"column", "T_order", "Sco de", "FindByCode", "DelByCode"},
        {"column with code", "T_order", "S);system(\"x\");//", "FindByCode", "DelByCode"},
        {"find-by interface", "T_order", "SCode", "Find By", "DelByCode"},
        {"delete-by interface", "T_order", "SCode", "FindByCode", "Del\nBy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto table = newTable(*folder, c.table);
        auto column = newColumn(*table, *model, c.column);
        M_FindByInterfaceDAO find;
        find._name = c.findBy;
        find._paraList = std::to_string(column->_ID) + ",=";
        ASSERT_EQ(table->addFindByInterfaceDAO(&find, 0).rCode, RUN_SUCCESS);
        M_DelByInterfaceDAO del;
        del._name = c.delBy;
        del._paraList = std::to_string(column->_ID) + ",=";
        ASSERT_EQ(table->addDelByInterfaceDAO(&del, 0).rCode, RUN_SUCCESS);

        std::list<std::string> files = {"kept"};
        const ResultMsg rm = table->CreateCode(model.get(), out(), files);
        EXPECT_EQ(rm.rCode, RUN_FAIL);
        EXPECT_NE(rm.rMsg.find("不能作为C++标识符"), std::string::npos) << rm.rMsg;
        EXPECT_EQ(files, std::list<std::string>{"kept"});
        EXPECT_FALSE(fs::exists(dir.file("gen")));
    }
}

TEST_F(CodegenDriver, AFolderOrBaseClassNameThatIsNoIdentifierIsRefused)
{
    auto model = newModel("M");
    auto folder = newFolder(*model, "F_bad name");
    folder->_isGenerateDAO = 1;
    ASSERT_EQ(folder->save(0).rCode, RUN_SUCCESS);
    auto table = newTable(*folder, "T_order");

    std::list<std::string> files;
    ResultMsg rm = folder->CreateCode(out(), files);
    EXPECT_EQ(rm.rCode, RUN_FAIL);
    EXPECT_NE(rm.rMsg.find("不能作为C++标识符"), std::string::npos) << rm.rMsg;
    rm = table->CreateCode(model.get(), out(), files);
    EXPECT_EQ(rm.rCode, RUN_FAIL) << "the table's base class would be the folder's";
    EXPECT_TRUE(files.empty());
    EXPECT_FALSE(fs::exists(dir.file("gen")));
}

TEST_F(CodegenDriver, ATableWiderThanARowOrWithoutAModelIsRefused)
{
    auto model = newModel("M");
    auto folder = newFolder(*model, "Main");
    auto table = newTable(*folder, "T_wide");
    for (int i = 0; i < ITABLEDATA_MAX_COLS - 1; ++i) {
        newColumn(*table, *model, "SC" + std::to_string(i));
    }
    std::list<std::string> files;
    // 79 columns and the key fill a row.
    {
        CodeCreator fits(model.get(), table.get());
        ResultMsg rm = fits.CreateCode(out(), files);
        EXPECT_EQ(rm.rMsg.find("多于一行所能容纳"), std::string::npos) << rm.rMsg;
    }
    newColumn(*table, *model, "SC79");
    files.clear();
    ResultMsg rm = table->CreateCode(model.get(), out() + "2", files);
    EXPECT_EQ(rm.rCode, RUN_FAIL);
    EXPECT_NE(rm.rMsg.find("多于一行所能容纳"), std::string::npos) << rm.rMsg;
    EXPECT_TRUE(files.empty());

    rm = table->CreateCode(nullptr, out() + "3", files);
    EXPECT_EQ(rm.rCode, RUN_FAIL);
    EXPECT_TRUE(files.empty());
    M_FolderDAO orphan;
    orphan._name = "F_orphan";
    orphan._isGenerateDAO = 1;
    orphan._t_M_EntityModelID = 4711;
    rm = orphan.CreateCode(out() + "4", files);
    EXPECT_EQ(rm.rCode, RUN_FAIL);
    EXPECT_TRUE(files.empty());
}

TEST_F(CodegenDriver, AFolderWithoutItsOwnClassIsRefused)
{
    auto model = newModel("M");
    for (const int flag : {0, 2}) {
        auto folder = newFolder(*model, "F_main");
        folder->_isGenerateDAO = flag;
        std::list<std::string> files;
        const ResultMsg rm = folder->CreateCode(out(), files);
        EXPECT_EQ(rm.rCode, RUN_FAIL);
        EXPECT_EQ(rm.rMsg, "ERROR:_isGenerateDAO == 0，不能生成接口代码");
        EXPECT_TRUE(files.empty());
    }
}

TEST_F(CodegenDriver, EveryStepRunsAndTheLastFailureIsNamed)
{
    auto model = newModel("M");
    auto folder = newFolder(*model, "Main");
    auto table = newTable(*folder, "T_order");
    newColumn(*table, *model, "SCode", COLUMN_DATA_STRING);

    // Forward slashes and a doubled separator are normalised, the folder made.
    std::string slashes = vtrtest::winPath(dir.file("gen"));
    for (char& c : slashes) {
        c = c == '\\' ? '/' : c;
    }
    std::list<std::string> files = {"kept"};
    ResultMsg rm = table->CreateCode(model.get(), slashes + "//out", files);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(rm.rMsg, "");
    const std::string out = vtrtest::winPath(dir.file("gen")) + "\\out\\";
    const std::string test = "Test_OrderDAO_" + StringHelper::currTimeStr(3) + ".h";
    EXPECT_EQ(files, (std::list<std::string>{"kept", out + "OrderDAO.h", out + "OrderDAO.cpp",
                                             out + "OrderMapper.h", out + "OrderMapper.cpp",
                                             out + "RegisterDAO_Code.txt", out + test}));

    // Two files cannot be written: the others still are, rCode counts both.
    fs::create_directories(dir.file("gen2/OrderMapper.cpp"));
    fs::create_directories(dir.file("gen2/" + test));
    files.clear();
    rm = table->CreateCode(model.get(), vtrtest::winPath(dir.file("gen2")), files);
    EXPECT_EQ(rm.rCode, 2);
    EXPECT_EQ(rm.rMsg, " ERROR:Code_WhiteBoxTest_h()出错。ERROR:建立DAO_Test_h文件失败。");
    EXPECT_EQ(files.size(), 4u);

    // A target that cannot be a folder.
    vtrtest::writeText(dir.file("plain"), "x");
    files.clear();
    rm = table->CreateCode(model.get(), vtrtest::winPath(dir.file("plain")), files);
    EXPECT_EQ(rm.rCode, RUN_FAIL);
    EXPECT_EQ(rm.rMsg, "ERROR: 建立源代码文件保存目录失败.");
    EXPECT_TRUE(files.empty());
}

TEST_F(CodegenDriver, KeywordsShortFolderNamesAndSelfBasesAreRefused)
{
    auto model = newModel("M");
    auto plain = newFolder(*model, "Main");
    auto keyword = newTable(*plain, "T_order");
    newColumn(*keyword, *model, "SClass", COLUMN_DATA_STRING);  // a parameter named class

    auto shortFolder = newFolder(*model, "F_");
    shortFolder->_isGenerateDAO = 1;
    ASSERT_EQ(shortFolder->save(0).rCode, RUN_SUCCESS);

    auto same = newFolder(*model, "F_Item");  // owns ItemDAO, the table's own class
    same->_isGenerateDAO = 1;
    ASSERT_EQ(same->save(0).rCode, RUN_SUCCESS);
    auto item = newTable(*same, "T_item");
    // A sub-folder whose class is its parent's: ShopDAO : public ShopDAO.
    M_FolderDAO twin;
    twin._name = "G_Item";
    twin._isGenerateDAO = 1;
    ASSERT_EQ(same->addM_SubFolderDAO(&twin, 0).rCode, RUN_SUCCESS);

    std::list<std::string> files;
    EXPECT_EQ(keyword->CreateCode(model.get(), vtrtest::winPath(dir.file("a")), files).rCode,
              RUN_FAIL);
    EXPECT_EQ(shortFolder->CreateCode(vtrtest::winPath(dir.file("b")), files).rCode, RUN_FAIL);
    EXPECT_EQ(item->CreateCode(model.get(), vtrtest::winPath(dir.file("c")), files).rCode,
              RUN_FAIL);
    const ResultMsg self = twin.CreateCode(vtrtest::winPath(dir.file("d")), files);
    EXPECT_EQ(self.rCode, RUN_FAIL);
    EXPECT_NE(self.rMsg.find("\"ItemDAO\""), std::string::npos) << self.rMsg;
    EXPECT_FALSE(fs::exists(dir.file("d")));
    EXPECT_TRUE(files.empty());
}
