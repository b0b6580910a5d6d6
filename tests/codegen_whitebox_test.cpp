// The white-box test header that the generator writes for a table: the
// eight sections and their switches, the row-count kinds, the numbering of
// finders and delete-by interfaces and the parameters of interfaces, all
// compared byte for byte with texts written out by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "CodeCreator.h"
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

namespace {

const char* const kTimePrefix = "// Create Time:  ";

// The sections of the fixture's test function (table T_order, columns NAge
// int find key " 7 ", SCode string find key "abc", BPhoto double blob find
// key, DRate double; find-by FindByAgeAndCode on NAge and SCode; delete-by
// DelByCode on SCode and DelByAgeOrRate on NAge and DRate).

const char* const kSection1 =
    "\tVantorNew myVantor;\n"
    "\tstring st = VantorNew::getCurrPlatformStatus();\n"
    " \n"
    "\tResultMsg rm;\n"
    " \n"
    "\tProjectDAO projectToCreate;\n"
    "\tprojectToCreate._folderPath = \"D:\\\\TEST_Vantor\\\\项目kqd0524.11\";\n"
    "\tprojectToCreate._name = \"测试项目xxx\";\n"
    "\tprojectToCreate._projectFileName = \"项目xxx.qvpj\";\n"
    "\t\n"
    "\trm = projectToCreate.open();\n"
    "\t//rm = projectToCreate.create();\n"
    "\t\n"
    "\tif (rm.rCode != RUN_SUCCESS)\n"
    "\t{\n"
    "\t\tcout << \"error!!\" << endl;\n"
    "\t}\n"
    "\n";

const char* const kSection2 =
    "\tOrderDAO p1;\n"
    "\tp1._age = 7;\n"
    "\tp1._code = \"abc\";\n"
    "\tp1._rate = 0.0;\n"
    "\trm = p1.save();\n"
    "\n"
    "\tOrderDAO p2;\n"
    "\tp2._age = 7;\n"
    "\tp2._code = \"abc\";\n"
    "\tp2._rate = 0.0;\n"
    "\trm = p2.save();\n"
    "\n"
    "\tOrderDAO p3;\n"
    "\tp3._age = 7;\n"
    "\tp3._code = \"abc\";\n"
    "\tp3._rate = 0.0;\n"
    "\trm = p3.save();\n"
    "\n";

const char* const kSection3 =
    "\tp1._age = 7;\n"
    "\tp1._code = \"abc\";\n"
    "\tp1._rate = 0.0;\n"
    "\trm = p1.save();\n"
    "\n"
    "\tp2._age = 7;\n"
    "\tp2._code = \"abc\";\n"
    "\tp2._rate = 0.0;\n"
    "\trm = p2.save();\n"
    "\n"
    "\tp3._age = 7;\n"
    "\tp3._code = \"abc\";\n"
    "\tp3._rate = 0.0;\n"
    "\trm = p3.save();\n"
    "\n";

const char* const kSection4 =
    "\tOrderDAO*  pFind = NULL;\n"
    "\trm = OrderDAO::FindByID(p1._ID,pFind);\n"
    "\n";

const char* const kSection6 =
    "\tint  age = 7;\n"
    "\tlist<OrderDAO*> newlist1;\n"
    "\trm = OrderDAO::FindByAge( age, newlist1);\n"
    "\tT_deletePtrList<OrderDAO>(newlist1);\n"
    "\n"
    "\tstring  code = \"abc\";\n"
    "\tlist<OrderDAO*> newlist2;\n"
    "\trm = OrderDAO::FindByCode( code, newlist2);\n"
    "\tT_deletePtrList<OrderDAO>(newlist2);\n"
    "\n"
    "\tdouble *  photo =  NULL ;\n"
    "\tlist<OrderDAO*> newlist3;\n"
    "\trm = OrderDAO::FindByPhoto( photo, newlist3);\n"
    "\tT_deletePtrList<OrderDAO>(newlist3);\n"
    "\n"
    "\tint nage5 = 7;\n"
    "\tstring scode5 = \"abc\";\n"
    "\tlist<OrderDAO*> newlist5;\n"
    "\trm = OrderDAO::FindByAgeAndCode(nage5,scode5, newlist5);\n"
    "\tT_deletePtrList<OrderDAO>(newlist5);\n"
    "\n";

// Section 5 and the reading back after each deletion, by row-count kind.

const char* const kFindAllMany =
    "\tlist<OrderDAO*>  pFindList;\n"
    "\trm = OrderDAO::FindAll(pFindList);\n"
    "\tT_deletePtrList<OrderDAO>(pFindList);\n"
    "\n";
const char* const kReadBackMany =
    "\tpFindList.clear();\n"
    "\trm = OrderDAO::FindAll(pFindList);\n"
    "\tT_deletePtrList<OrderDAO>(pFindList);\n"
    "\n";
const char* const kFindAllSingle =
    "\tOrderDAO*  pnewdaoAll = NULL;\n"
    "\trm = OrderDAO::FindAll(pnewdaoAll);\n"
    "\tDELETE_PRT(pnewdaoAll)\n"
    "\n";
const char* const kReadBackSingle =
    "\trm = OrderDAO::FindAll(pnewdaoAll);\n"
    "\tDELETE_PRT(pnewdaoAll)\n"
    "\n";

const char* const kDelByCode =
    "\tstring scode11 = \"abc\";\n"
    "\tOrderDAO  delterDelByCode;\n"
    "\trm = delterDelByCode.DelByCode(scode11);\n"
    "\n";
const char* const kDelByAgeOrRate =
    "\tint nage12 = 7;\n"
    "\tdouble drate12 = 0.0;\n"
    "\tOrderDAO  delterDelByAgeOrRate;\n"
    "\trm = delterDelByAgeOrRate.DelByAgeOrRate(nage12,drate12);\n"
    "\n";
const char* const kDelSelf =
    "\trm = p1.delself();\n"
    "\n";

/// The sections 1 to 8 of the fixture for a row-count kind.
std::vector<std::string> sectionsOf(int countType)
{
    const std::string findAll = countType == 0 ? kFindAllMany : countType == 1 ? kFindAllSingle : "";
    const std::string back = countType == 0 ? kReadBackMany : countType == 1 ? kReadBackSingle : "";
    return {kSection1,
            kSection2,
            kSection3,
            kSection4,
            findAll,
            kSection6,
            kDelByCode + back + kDelByAgeOrRate + back,
            kDelSelf + back};
}

/// The file after its time line: the include and the test function of
/// `day` holding the given sections (numbers 1 to 8) in order.
std::string expectedBody(const std::string& day, const std::vector<int>& on, int countType = 0)
{
    const std::vector<std::string> sections = sectionsOf(countType);
    std::string text = "#include \"OrderDAO.h\"\nvoid Test_OrderDAO_" + day + "()\n{\n";
    for (int number : on) {
        text += sections[number - 1];
    }
    return text + "}\n";
}

class CodegenWhiteBox : public vtrtest::ModelTreeTest {
protected:
    void SetUp() override
    {
        vtrtest::ModelTreeTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        model = newModel("Shop");
        folder = newFolder(*model, "F_Shop");
        table = newTable(*folder, "T_order");
        age = addColumn("NAge", COLUMN_DATA_INT, " 7 ", 1);
        code = addColumn("SCode", COLUMN_DATA_STRING, "abc", 1);
        addColumn("BPhoto", COLUMN_DATA_DOUBLE_BLOB, "", 1);
        rate = addColumn("DRate", COLUMN_DATA_DOUBLE, "", 0);

        M_FindByInterfaceDAO find;
        find._name = "FindByAgeAndCode";
        find._paraList = id(age) + ",=,and#" + id(code) + ",like";
        ASSERT_EQ(table->addFindByInterfaceDAO(&find, 0).rCode, RUN_SUCCESS);
        M_DelByInterfaceDAO delByCode;
        delByCode._name = "DelByCode";
        delByCode._paraList = id(code) + ",=";
        ASSERT_EQ(table->addDelByInterfaceDAO(&delByCode, 0).rCode, RUN_SUCCESS);
        M_DelByInterfaceDAO delByAgeOrRate;
        delByAgeOrRate._name = "DelByAgeOrRate";
        delByAgeOrRate._paraList = id(age) + ",=,or#" + id(rate) + ",>";
        ASSERT_EQ(table->addDelByInterfaceDAO(&delByAgeOrRate, 0).rCode, RUN_SUCCESS);
    }

    int addColumn(const std::string& name, int dataType, const std::string& defaultValue,
                  int findKey)
    {
        M_NormalColumnDAO column;
        column._name = name;
        column._dataType = dataType;
        column._defaultValue = defaultValue;
        column._isFindKey = findKey;
        const ResultMsg rm = table->addNormalColumnDAO(model.get(), &column, 0);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        return column._ID;
    }

    static std::string id(int value) { return std::to_string(value); }

    /// The folder given to the step: the working folder in Windows form,
    /// normalised as the driver hands it on.
    std::string target() const { return vtrtest::winPath(dir.path()) + "\\"; }

    /// Runs the step with `creator`; checks the result, the one path added
    /// to `files`, the file name and the time line. `day` gets the date in
    /// the file name, `body` the text after the time line.
    void run(CodeCreator& creator, std::string& day, std::string& body)
    {
        std::list<std::string> files = {"kept"};
        const std::string before = StringHelper::currTimeStr(0);
        const std::string dayBefore = StringHelper::currTimeStr(3);
        const ResultMsg rm = creator.Code_WhiteBoxTest_h(target(), files);
        const std::string dayAfter = StringHelper::currTimeStr(3);
        const std::string after = StringHelper::currTimeStr(0);
        ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        EXPECT_EQ(rm.rMsg, "");

        day = fs::exists(dir.file("Test_OrderDAO_" + dayBefore + ".h")) ? dayBefore : dayAfter;
        const std::string name = "Test_OrderDAO_" + day + ".h";
        EXPECT_EQ(files, (std::list<std::string>{"kept", target() + name}));
        const std::string text = vtrtest::readTextMode(dir.file(name));
        ASSERT_GE(text.size(), std::string(kTimePrefix).size() + 21) << text;
        ASSERT_EQ(text.compare(0, 17, kTimePrefix), 0) << text;
        const std::string stamp = text.substr(17, 19);
        EXPECT_GE(stamp, before);
        EXPECT_LE(stamp, after);
        ASSERT_EQ(text.substr(36, 2), "\n\n") << text;
        body = text.substr(38);
    }

    std::unique_ptr<M_EntityModelDAO> model;
    std::unique_ptr<M_FolderDAO> folder;
    std::unique_ptr<M_EntityTableDAO> table;
    int age = 0;
    int code = 0;
    int rate = 0;
};

TEST_F(CodegenWhiteBox, EverySectionByRowCountKind)
{
    const struct {
        int countType;
    } cases[] = {{0}, {1}, {2}};
    for (const auto& c : cases) {
        SCOPED_TRACE("countType " + std::to_string(c.countType));
        table->_countType = c.countType;
        // An older, longer file of the same name is emptied first.
        vtrtest::writeText(dir.file("Test_OrderDAO_" + StringHelper::currTimeStr(3) + ".h"),
                           std::string(5000, 'x'));
        CodeCreator creator(model.get(), table.get());
        std::string day;
        std::string body;
        run(creator, day, body);
        EXPECT_EQ(body, expectedBody(day, {1, 2, 3, 4, 5, 6, 7, 8}, c.countType));
    }
}

TEST_F(CodegenWhiteBox, SampleProjectTextsAreGBK)
{
    CodeCreator creator(model.get(), table.get());
    std::string day;
    std::string body;
    run(creator, day, body);
    // 项目 and 测试 in GBK.
    EXPECT_NE(body.find("\\\\\xCF\xEE\xC4\xBFkqd0524.11\";\n"), std::string::npos);
    EXPECT_NE(body.find("\"\xB2\xE2\xCA\xD4\xCF\xEE\xC4\xBFxxx\";\n"), std::string::npos);
}

TEST_F(CodegenWhiteBox, SwitchesChooseTheSections)
{
    const struct {
        const char* setting;
        std::vector<int> on;
    } cases[] = {
        {"", {}},
        {"1:1,2:1,3:1,4:1,5:1,6:1,7:1,8:1", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"8:1,1:1,3:1", {1, 3, 8}},
        {"2:1,4:1,2:0", {4}},
        {"2:0,2:1", {2}},
        {"4:2,4,9:1,0:1", {}},
        {":1,6,7:", {}},
        {"5:1:0,6: 1", {5, 6}},
        {"1:0,2:0,3:0,4:0,5:0,6:0,7:0,8:0", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("setting \"") + c.setting + "\"");
        table->_whiteBoxType = c.setting;
        CodeCreator creator(model.get(), table.get());
        std::string day;
        std::string body;
        run(creator, day, body);
        EXPECT_EQ(body, expectedBody(day, c.on));
    }
}

TEST_F(CodegenWhiteBox, ParameterGroupsWithoutAColumnKeepTheirCommas)
{
    table->_whiteBoxType = "6:1,7:1";
    table->_countType = 2;
    CodeCreator creator(model.get(), table.get());
    // Interfaces whose conditions name a missing column or hold no field.
    auto find = new M_FindByInterfaceDAO();
    find->_name = "FindByGap";
    find->_paraList = "999999,=#,,#" + id(age) + ",=";
    creator._findByInterfaceList.push_back(find);
    auto del = new M_DelByInterfaceDAO();
    del->_name = "DelByGap";
    del->_paraList = id(rate) + ",>#999999,=";
    creator._delByInterfaceList.push_back(del);

    std::string day;
    std::string body;
    run(creator, day, body);
    const std::string expected = "#include \"OrderDAO.h\"\nvoid Test_OrderDAO_" + day +
                                 "()\n{\n" + kSection6 +
                                 "\tint nage6 = 7;\n"
                                 "\tlist<OrderDAO*> newlist6;\n"
                                 "\trm = OrderDAO::FindByGap(,,nage6, newlist6);\n"
                                 "\tT_deletePtrList<OrderDAO>(newlist6);\n"
                                 "\n" +
                                 kDelByCode + kDelByAgeOrRate +
                                 "\tdouble drate13 = 0.0;\n"
                                 "\tOrderDAO  delterDelByGap;\n"
                                 "\trm = delterDelByGap.DelByGap(drate13,);\n"
                                 "\n"
                                 "}\n";
    EXPECT_EQ(body, expected);
}

TEST_F(CodegenWhiteBox, AFileThatCannotBeOpenedIsReported)
{
    const std::string day = StringHelper::currTimeStr(3);
    fs::create_directory(dir.file("Test_OrderDAO_" + day + ".h"));
    CodeCreator creator(model.get(), table.get());
    std::list<std::string> files = {"kept"};
    const ResultMsg rm = creator.Code_WhiteBoxTest_h(target(), files);
    if (StringHelper::currTimeStr(3) != day) {
        GTEST_SKIP() << "the date changed during the call";
    }
    EXPECT_EQ(rm.rCode, RUN_FAIL);
    EXPECT_EQ(rm.rMsg, "ERROR:建立DAO_Test_h文件失败。");
    EXPECT_EQ(files, std::list<std::string>{"kept"});
    EXPECT_TRUE(fs::is_directory(dir.file("Test_OrderDAO_" + day + ".h")));
}

}  // namespace
