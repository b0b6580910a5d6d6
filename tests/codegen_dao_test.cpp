// The generated DAO header and source of a table: their exact text for a
// small table that shows every kind of member, the base class that the generated
// class derives from, and the metadata texts that must stay inside the
// comments and string literals they are written into.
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

namespace {

const std::string kStampHead = "// Create Time:  ";
const std::string kStampMark = "<time>";

// ------------------------------------------------ expected text of ItemDAO --
// The table T_item (physical name T_item_1) of the model Shop, filed in a
// folder that owns no class: columns NAge (int, default 7), STitle (string,
// display name empty, description 标题), DPrice (double, display name with a
// line break), SCode (string, find key, default A1), BPhoto (double blob),
// BNote (character blob); the find-by interface FindByAgeOrCode over NAge
// "=" or SCode "like", exported; the delete-by interface DelByAge over
// NAge "<", not exported. The table's display name is empty, its
// description 商品.

const char* const kHeaderHead =
    "// Create Time:  <time>\n"
    "\n"
    "#pragma once\n"
    "#include \"DAO.h\"\n"
    "\n"
    "namespace VantorSpace\n"
    "{\n"
    "\t/// 商品\n"
    "\tclass ItemDAO :\tpublic  DAO \n"
    "\t{\n"
    "\tpublic:\n"
    "\t\t int \t\t_age;\t\t///<年龄\n"
    "\t\t string \t\t_title;\t\t///<标题\n"
    "\t\t double \t\t_price;\t\t///<单价 元\n"
    "\t\t string \t\t_code;\t\t///<编号\n"
    "\n"
    "\t\tZUM ItemDAO();\n"
    "\t\tvirtual ZUM ~ItemDAO();\n"
    "\n"
    "\n"
    "\t\tZUM virtual Mapper* createMapper();\n"
    "\t\tZUM static DAO* createObject();\n"
    "\n"
    "\n"
    "\t\tZUM ResultMsg savePhoto( double * pphoto,  int dataSize);\n"
    "\t\tZUM ResultMsg getPhoto( double *& pphoto,  int& dataSize);\n"
    "\n"
    "\n"
    "\t\tZUM ResultMsg saveNote( char * pnote,  int dataSize);\n"
    "\t\tZUM ResultMsg getNote( char *& pnote,  int& dataSize);\n"
    "\n";

const char* const kHeaderManyRows =
    "\n"
    "\t\tstatic ZUM ResultMsg FindAll(list<ItemDAO*> & pnewlist);\n";

const char* const kHeaderOneRow =
    "\n"
    "\t\tvirtual ZUM ResultMsg  save(int commitType = COMMIT_T_IMMEDIATELY);\n"
    "\t\tstatic ZUM ResultMsg FindAll(ItemDAO* & pnewdao);\n";

const char* const kHeaderTail =
    "\n"
    "\t\tstatic ZUM ResultMsg FindByID(int id, ItemDAO * &pnewdao);\n"
    "\n"
    "\t\tstatic ResultMsg ZUM FindByCode( string  code, list<ItemDAO*>&newlist);\n"
    "\n"
    "\t\tstatic ResultMsg  ZUM FindByAgeOrCode( int nage, string scode, list<ItemDAO*>&newlist);\n"
    "\n"
    "\t\tResultMsg  DelByAge( int nage, int commitType = COMMIT_T_IMMEDIATELY);\n"
    "\t};\n"
    "}\n";

const char* const kSourceHead =
    "// Create Time:  <time>\n"
    "\n"
    "#include \"ItemDAO.h\"\n"
    "#include \"FolderHelper.h\"\n"
    "#include \"ResultReturnCode.h\"\n"
    "#include \"VantorNew.h\"\n"
    "#include \"ItemMapper.h\"\n"
    "#include \"InstanceDataModel.h\"\n"
    "#include \"DataManager.h\"\n"
    "#include \"VtrSession.h\"\n"
    "\n"
    "#include \"DataManager.h\"\n"
    "#include \"VtrSession.h\"\n"
    "#include \"LogManager.h\"\n"
    "\n"
    "VantorSpace::ItemDAO::ItemDAO()\n"
    "{\n"
    "\t_age = 7;\n"
    "\t_title = \"\";\n"
    "\t_price = 0.0;\n"
    "\t_code = \"A1\";\n"
    "}\n"
    "\n"
    "VantorSpace::ItemDAO::~ItemDAO()\n"
    "{\n"
    "\n"
    "}\n"
    "\n"
    "Mapper* VantorSpace::ItemDAO::createMapper()\n"
    "{\n"
    "\treturn new ItemMapper;\n"
    "}\n"
    "\n"
    "DAO* VantorSpace::ItemDAO::createObject()\n"
    "{\n"
    "\treturn new ItemDAO;\n"
    "}\n"
    "\n"
    "ResultMsg VantorSpace::ItemDAO::savePhoto( double * pphoto, int dataSize)\n"
    "{\n"
    "\tVantorNew::LOGGER()->appendMsg(\"开始执行：ItemDAO::savePhoto()\" );\n"
    "\tResultMsg rm;\n"
    "\trm = VantorNew::getCurrentWorkDBIDM()->updateIBlobTableData(\"T_item_1\", \"BPhoto_1\",pphoto, dataSize, _ID);\n"
    "\tVantorNew::LOGGER()->appendMsg(\"执行结束：ItemDAO::savePhoto()\" );\n"
    "\treturn rm;\n"
    "}\n"
    "\n"
    "ResultMsg VantorSpace::ItemDAO::getPhoto(double*& pphoto, int& dataSize)\n"
    "{\n"
    "\tVantorNew::LOGGER()->appendMsg(\"开始执行：ItemDAO::getPhoto() \");\n"
    "\tResultMsg rm;\n"
    "\trm = VantorNew::getCurrentWorkDBIDM()->getIBlobTableData(\"T_item_1\", \"BPhoto_1\", _ID, pphoto, dataSize);\n"
    "\tVantorNew::LOGGER()->appendMsg(\"执行结束：ItemDAO::getPhoto() \");\n"
    "\treturn rm;\n"
    "}\n"
    "\n"
    "\n"
    "ResultMsg VantorSpace::ItemDAO::saveNote( char * pnote, int dataSize)\n"
    "{\n"
    "\tVantorNew::LOGGER()->appendMsg(\"开始执行：ItemDAO::saveNote()\" );\n"
    "\tResultMsg rm;\n"
    "\trm = VantorNew::getCurrentWorkDBIDM()->updateIBlobTableData(\"T_item_1\", \"BNote_1\",(double *)pnote, dataSize, _ID);\n"
    "\tVantorNew::LOGGER()->appendMsg(\"执行结束：ItemDAO::saveNote()\" );\n"
    "\treturn rm;\n"
    "}\n"
    "\n"
    "ResultMsg VantorSpace::ItemDAO::getNote(char*& pnote, int& dataSize)\n"
    "{\n"
    "\tVantorNew::LOGGER()->appendMsg(\"开始执行：ItemDAO::getNote() \");\n"
    "\tResultMsg rm;\n"
    "   double * ptemp = NULL;\trm = VantorNew::getCurrentWorkDBIDM()->getIBlobTableData(\"T_item_1\", \"BNote_1\", _ID,  ptemp, dataSize);\n"
    "   if(ptemp!=NULL)\n"
    "    pnote = (char*) ptemp;\n"
    "\tVantorNew::LOGGER()->appendMsg(\"执行结束：ItemDAO::getNote() \");\n"
    "\treturn rm;\n"
    "}\n"
    "\n"
    "\n"
    "ResultMsg VantorSpace::ItemDAO::FindByID(int id, ItemDAO * &pnewdao)\n"
    "{\n"
    "\tResultMsg rm;\n"
    "\tDAOFinder dfinder;\n"
    "\tDAO* pdao = NULL;\n"
    "\n"
    "\trm = dfinder.findByID(\"ItemDAO\", id, pdao);\n"
    "\tif (pdao != NULL)\n"
    "\t{\n"
    "\t\tpnewdao = dynamic_cast<ItemDAO*>(pdao);\n"
    "\t}\n"
    "\n"
    "\treturn rm;\n"
    "}\n";

const char* const kSourceManyRows =
    "ResultMsg VantorSpace::ItemDAO::FindAll(list<ItemDAO*>&newlist)\n"
    "{\n"
    "\tResultMsg rm;\n"
    "\tDAOFinder dfinder;\n"
    "\tlist<DAO*> daolist;\n"
    "\n"
    "\trm = dfinder.findAll(\"ItemDAO\", daolist);\n"
    "\n"
    "\tfor (auto pod : daolist)\n"
    "\t{\n"
    "\t\tnewlist.push_back(dynamic_cast<ItemDAO*>(pod));\n"
    "\t}\n"
    "\n"
    "\treturn rm;\n"
    "}\n";

// The rows found beyond the one handed back are freed, not leaked.
const char* const kSourceOneRow =
    "ResultMsg VantorSpace::ItemDAO::FindAll(ItemDAO* & pnewdao)\n"
    "{\n"
    "\tResultMsg rm;\n"
    "\tDAOFinder dfinder;\n"
    "\tlist<DAO*> daolist;\n"
    "\n"
    "\trm = dfinder.findAll(\"ItemDAO\", daolist);\n"
    "\n"
    "\tif (daolist.size()>0)\n"
    "\t{\n"
    "\t\tpnewdao = dynamic_cast<ItemDAO*>(*daolist.begin());\n"
    "\t}\n"
    "\tfor (auto pod : daolist)\n"
    "\t{\n"
    "\t\tif (pod != pnewdao)\n"
    "\t\t{\n"
    "\t\t\tdelete pod;\n"
    "\t\t}\n"
    "\t}\n"
    "\treturn rm;\n"
    "}\n"
    "\n"
    "ResultMsg VantorSpace::ItemDAO::save(int commitType /*= COMMIT_T_IMMEDIATELY*/)\n"
    "{\n"
    "\tItemDAO* pnewdao = NULL;\n"
    "\tFindAll(pnewdao);\n"
    "\tif (pnewdao != NULL)\n"
    "\t{\n"
    "\t\tthis->_ID = pnewdao->_ID;\n"
    "\t\n"
    "\t\tdelete pnewdao;\n"
    "\t\tpnewdao = NULL;\n"
    "\t}\n"
    "\n"
    "\treturn  DAO::save();\n"
    "}\n";

// The delete-by operation commits only a delete that succeeded, so a failed
// delete is what it returns, and it releases its mapper.
const char* const kSourceTail =
    "ResultMsg VantorSpace::ItemDAO::FindByCode( string  code, list<ItemDAO*>&newlist)\n"
    "{\n"
    "\tResultMsg rm;\n"
    "\tDAOFinder dfinder;\n"
    "\n"
    "\tlist<DAO*> daolist;\n"
    "\n"
    "\trm = dfinder.findByOneAttr(\"ItemDAO\", \"_code\", \"  like  \", [](std::string v) { StringHelper::string_replace(v, \"'\", \"''\"); return \"'\" + v + \"'\"; }(code), daolist);\n"
    "\n"
    "\tfor (auto pod : daolist)\n"
    "\t{\n"
    "\t\tnewlist.push_back(dynamic_cast<ItemDAO*>(pod));\n"
    "\t}\n"
    "\n"
    "\treturn rm;\n"
    "}\n"
    "ResultMsg VantorSpace::ItemDAO::FindByAgeOrCode( int nage, string scode, list<ItemDAO*>& newlist)\n"
    "{\n"
    "\tResultMsg rm;\n"
    "\tDAOFinder dfinder;\n"
    "\n"
    "\tlist<DAO*> daolist;\n"
    "\n"
    "\tvector<string> v_attrName, v_operation, v_attrValue;\n"
    "\tv_attrName.push_back(\"_age\");\n"
    "\tv_operation.push_back(\"= \");\n"
    "\tv_attrValue.push_back(StringHelper::int2String(nage));\n"
    "\n"
    "\tv_attrName.push_back(\"_code\");\n"
    "\tv_operation.push_back(\"like \");\n"
    "\tv_attrValue.push_back([](std::string v) { StringHelper::string_replace(v, \"'\", \"''\"); return \"'\" + v + \"'\"; }(scode));\n"
    "\n"
    "\trm = dfinder.findByManyOrAttr(\"ItemDAO\", v_attrName, v_operation, v_attrValue, daolist);\n"
    "\n"
    "\tfor (auto pod : daolist)\n"
    "\t{\n"
    "\t\tnewlist.push_back(dynamic_cast<ItemDAO*>(pod));\n"
    "\t}\n"
    "\n"
    "\treturn rm;\n"
    "}\n"
    "ResultMsg VantorSpace::ItemDAO::DelByAge( int nage , int commitType /*= COMMIT_T_IMMEDIATELY*/)\n"
    "{\n"
    "\tResultMsg rm;\n"
    "\tMapper* pmapper = NULL;\n"
    "\tpmapper = createMapper();\n"
    "\tif (pmapper == NULL)\n"
    "\t{\n"
    "\t\trm.rMsg = \"createMapper失败\";\n"
    "\t\trm.rCode = RUN_FAIL;\n"
    "\t\treturn rm;\n"
    "\t}\n"
    "\n"
    "\tlist< IQueryCondition> conList;\n"
    "\tIQueryCondition cond1;\n"
    "\tcond1.columnInnerName = \"NAge_1\";\n"
    "\tcond1.operation = \"< \";\n"
    "\tcond1.columValue = StringHelper::int2String(nage);\n"
    "\tconList.push_back(cond1);\n"
    "\n"
    "\trm = getIDM()->deleteITableDataByCondition(pmapper->_entityInnerName, conList);\n"
    "\n"
    "\tif (rm.rCode == RUN_SUCCESS && commitType == COMMIT_T_IMMEDIATELY)\n"
    "\t{\n"
    "\t\trm = getIDM()->getPSession()->commit();\n"
    "\t}\n"
    "\n"
    "\tif (rm.rCode != RUN_SUCCESS)\n"
    "\t{\n"
    "\t\tVantorNew::LOGGER()->appendError(pmapper->_entityInnerName + \"ItemDAO::DelByAge()\", rm.rMsg);\n"
    "\t}\n"
    "\n"
    "\tdelete pmapper;\n"
    "\treturn rm;\n"
    "}\n";

class CodeDAO : public vtrtest::ModelTreeTest {
protected:
    void SetUp() override
    {
        ModelTreeTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        std::filesystem::create_directory(outDir());
    }

    /// The native folder the files are written into, and its normalised
    /// Windows form as the driver hands it to the steps.
    std::string outDir() const { return dir.file("out"); }
    std::string outPath() const { return vtrtest::winPath(outDir()) + "\\"; }

    /// A column added to `table` for the version of `model` with the given
    /// metadata, stored again after it got its physical name.
    std::unique_ptr<M_NormalColumnDAO> column(M_EntityTableDAO& table, M_EntityModelDAO& model,
                                              const std::string& name, int dataType,
                                              const std::string& displayName,
                                              const std::string& defaultValue = "",
                                              int findKey = 0)
    {
        std::unique_ptr<M_NormalColumnDAO> c = newColumn(table, model, name, dataType);
        c->_displayName = displayName;
        c->_defaultValue = defaultValue;
        c->_isFindKey = findKey;
        EXPECT_EQ(c->save(0).rCode, RUN_SUCCESS);
        return c;
    }

    /// Builds the model Shop with the table T_item described above.
    void buildItemTable()
    {
        model = newModel("Shop");
        folder = newFolder(*model, "F_Goods");
        table = newTable(*folder, "T_item");
        table->_description = "商品";
        ASSERT_EQ(table->save(0).rCode, RUN_SUCCESS);
        const auto age = column(*table, *model, "NAge", COLUMN_DATA_INT, "年龄", "7");
        auto title = column(*table, *model, "STitle", COLUMN_DATA_STRING, "");
        title->_description = "标题";
        ASSERT_EQ(title->save(0).rCode, RUN_SUCCESS);
        column(*table, *model, "DPrice", COLUMN_DATA_DOUBLE, "单价\n元");
        const auto code = column(*table, *model, "SCode", COLUMN_DATA_STRING, "编号", "A1", 1);
        column(*table, *model, "BPhoto", COLUMN_DATA_DOUBLE_BLOB, "照片");
        column(*table, *model, "BNote", COLUMN_DATA_CHAR_BLOB, "备注");

        M_FindByInterfaceDAO findBy;
        findBy._name = "FindByAgeOrCode";
        findBy._bExport = 1;
        findBy._paraList = StringHelper::int2String(age->_ID) + ",=,or#" +
                           StringHelper::int2String(code->_ID) + ",like";
        ASSERT_EQ(table->addFindByInterfaceDAO(&findBy, 0).rCode, RUN_SUCCESS);
        M_DelByInterfaceDAO delBy;
        delBy._name = "DelByAge";
        delBy._bExport = 0;
        delBy._paraList = StringHelper::int2String(age->_ID) + ",<";
        ASSERT_EQ(table->addDelByInterfaceDAO(&delBy, 0).rCode, RUN_SUCCESS);
    }

    /// Runs one step on `table` seen through `model`.
    ResultMsg run(ResultMsg (CodeCreator::*step)(std::string, std::list<std::string>&),
                  M_EntityModelDAO& m, M_EntityTableDAO& t, std::list<std::string>& files,
                  const std::string& path)
    {
        CodeCreator creator(&m, &t);
        return (creator.*step)(path, files);
    }

    /// The file's text with the time stamp of its first line replaced by
    /// "<time>", after checking that the stamp lies between `before` and
    /// `after` (both in the form of StringHelper::currTimeStr(0)).
    static std::string unstamped(const std::string& text, const std::string& before,
                                 const std::string& after)
    {
        if (text.compare(0, kStampHead.size(), kStampHead) != 0 ||
            text.size() < kStampHead.size() + before.size()) {
            ADD_FAILURE() << "no time stamp line: " << text.substr(0, 40);
            return text;
        }
        const std::string stamp = text.substr(kStampHead.size(), before.size());
        EXPECT_LE(before, stamp);
        EXPECT_LE(stamp, after);
        return kStampHead + kStampMark + text.substr(kStampHead.size() + before.size());
    }

    std::unique_ptr<M_EntityModelDAO> model;
    std::unique_ptr<M_FolderDAO> folder;
    std::unique_ptr<M_EntityTableDAO> table;
};

TEST_F(CodeDAO, HeaderAndSourceOfATableAreExactlyTheirTextForEachRowCount)
{
    buildItemTable();
    ASSERT_FALSE(HasFatalFailure());
    struct Case {
        int countType;
        const char* header;  ///< what stands between the blob accessors and FindByID
        const char* source;  ///< what stands between FindByID and the find-key finders
    };
    const Case cases[] = {
        {0, kHeaderManyRows, kSourceManyRows},
        {1, kHeaderOneRow, kSourceOneRow},
        {2, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("_countType " + std::to_string(c.countType));
        table->_countType = c.countType;
        table->_displayName.clear();  // filled again from the description
        std::list<std::string> files{"kept"};
        const std::string before = StringHelper::currTimeStr(0);
        const ResultMsg h = run(&CodeCreator::Code_DAO_h, *model, *table, files, outPath());
        const ResultMsg s = run(&CodeCreator::Code_DAO_cpp, *model, *table, files, outPath());
        const std::string after = StringHelper::currTimeStr(0);
        EXPECT_EQ(h.rCode, RUN_SUCCESS) << h.rMsg;
        EXPECT_EQ(h.rMsg, "");
        EXPECT_EQ(s.rCode, RUN_SUCCESS) << s.rMsg;
        EXPECT_EQ(s.rMsg, "");
        EXPECT_EQ(files, (std::list<std::string>{"kept", outPath() + "ItemDAO.h",
                                                  outPath() + "ItemDAO.cpp"}));
        EXPECT_EQ(unstamped(vtrtest::readTextMode(outDir() + "/ItemDAO.h"), before, after),
                  std::string(kHeaderHead) + c.header + kHeaderTail);
        EXPECT_EQ(unstamped(vtrtest::readTextMode(outDir() + "/ItemDAO.cpp"), before, after),
                  std::string(kSourceHead) + c.source + kSourceTail);
        EXPECT_EQ(table->_displayName, "商品") << "the header step fills the display name";
    }
}

TEST_F(CodeDAO, AFileThatCannotBeOpenedIsReportedAndChangesNothing)
{
    buildItemTable();
    ASSERT_FALSE(HasFatalFailure());
    struct Case {
        const char* name;
        ResultMsg (CodeCreator::*step)(std::string, std::list<std::string>&);
        const char* message;
    };
    const Case cases[] = {
        {"Code_DAO_h", &CodeCreator::Code_DAO_h, "ERROR:建立DAO_h文件失败。"},
        {"Code_DAO_cpp", &CodeCreator::Code_DAO_cpp, "ERROR:建立DAO_cpp文件失败。"},
    };
    const std::string missing = vtrtest::winPath(dir.file("missing")) + "\\";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table->_displayName.clear();
        std::list<std::string> files;
        const ResultMsg rm = run(c.step, *model, *table, files, missing);
        EXPECT_EQ(rm.rCode, RUN_FAIL);
        EXPECT_EQ(rm.rMsg, c.message);
        EXPECT_TRUE(files.empty());
        EXPECT_EQ(table->_displayName, "");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

TEST_F(CodeDAO, TheBaseClassFollowsTheReservedModelNamesBeforeAnyFolder)
{
    // Each table is filed in a folder that owns the class BoxDAO: a reserved
    // model name wins over it, any other name leaves it to the folder.
    struct Case {
        const char* model;
        const char* include;     ///< the header's one include
        const char* base;        ///< the base in the header's class line
    };
    const Case cases[] = {
        {"M_ProjectManage", "DAO.h", "totalDAO"},
        {"M_ProjectData", "DAO.h", "subDBDAO"},
        {"M_DataDictionary", "DAO.h", "dataDictionaryDAO"},
        {"M_TLX", "M_ObjectDAO.h", "M_ObjectDAO"},
        {"m_projectmanage", "DAO.h", "BoxDAO"},  // compared case and all
        {"Shop", "DAO.h", "BoxDAO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        auto m = newModel(c.model);
        auto f = newFolder(*m, "F_Box");
        f->_isGenerateDAO = 1;
        ASSERT_EQ(f->save(0).rCode, RUN_SUCCESS);
        auto t = newTable(*f, "T_item");
        t->_countType = 1;
        std::list<std::string> files;
        run(&CodeCreator::Code_DAO_h, *m, *t, files, outPath());
        run(&CodeCreator::Code_DAO_cpp, *m, *t, files, outPath());
        const std::string header = vtrtest::readTextMode(outDir() + "/ItemDAO.h");
        const std::string source = vtrtest::readTextMode(outDir() + "/ItemDAO.cpp");
        EXPECT_NE(header.find(std::string("\n#pragma once\n#include \"") + c.include + "\"\n\n"),
                  std::string::npos)
            << header;
        EXPECT_NE(header.find(std::string("\tclass ItemDAO :\tpublic ") + c.base + "\n\t{\n"),
                  std::string::npos)
            << header;
        EXPECT_NE(source.find(std::string("\treturn ") + c.base + "::save();\n"),
                  std::string::npos)
            << source;
    }
}

TEST_F(CodeDAO, TheBaseClassIsTheClassOfTheFolderOrOfItsParent)
{
    // Shop: F_Shop (owns a class) > F_Sub > F_Deep, one table in each, and
    // a table in the root folder F_Plain that owns none.
    auto m = newModel("Shop");
    auto shop = newFolder(*m, "F_Shop");
    shop->_isGenerateDAO = 1;
    ASSERT_EQ(shop->save(0).rCode, RUN_SUCCESS);
    M_FolderDAO sub;
    sub._name = "F_Sub";
    ASSERT_EQ(shop->addM_SubFolderDAO(&sub, 0).rCode, RUN_SUCCESS);
    M_FolderDAO deep;
    deep._name = "F_Deep";
    ASSERT_EQ(sub.addM_SubFolderDAO(&deep, 0).rCode, RUN_SUCCESS);
    auto plain = newFolder(*m, "F_Plain");

    struct Case {
        const char* where;
        M_FolderDAO* folder;
        const char* base;
        const char* sourceBase;
    };
    const Case cases[] = {
        {"a folder that owns a class", shop.get(), "ShopDAO", "ShopDAO"},
        {"a sub-folder of it", &sub, "ShopDAO", "ShopDAO"},
        {"a sub-folder of that sub-folder: one level only", &deep, " DAO ", " DAO"},
        {"a folder without a class", plain.get(), " DAO ", " DAO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const std::string name = "T_in" + c.folder->_name.substr(2);
        auto t = newTable(*c.folder, name);
        t->_countType = 1;
        std::list<std::string> files;
        run(&CodeCreator::Code_DAO_h, *m, *t, files, outPath());
        run(&CodeCreator::Code_DAO_cpp, *m, *t, files, outPath());
        const std::string dao = CodeCreator().tableNameToDAOName(name);
        const std::string header = vtrtest::readTextMode(outDir() + "/" + dao + ".h");
        const std::string source = vtrtest::readTextMode(outDir() + "/" + dao + ".cpp");
        EXPECT_NE(header.find("\tclass " + dao + " :\tpublic " + c.base + "\n\t{\n"),
                  std::string::npos)
            << header;
        EXPECT_NE(header.find("\n#pragma once\n#include \"DAO.h\"\n\n"), std::string::npos);
        EXPECT_NE(source.find(std::string("\treturn ") + c.sourceBase + "::save();\n"),
                  std::string::npos)
            << source;
    }
}

TEST_F(CodeDAO, MetadataTextsStayInsideTheirCommentsAndLiterals)
{
    // Display names that would end a comment's line or carry it on into the
    // next; physical names and an operator that would end a literal.
    auto m = newModel("Shop");
    auto f = newFolder(*m, "F_Box");
    auto t = newTable(*f, "T_raw");
    t->_displayName = "表\r\nint x; \\";
    auto blob = newColumn(*t, *m, "BData", COLUMN_DATA_DOUBLE_BLOB);
    auto plain = newColumn(*t, *m, "NSize", COLUMN_DATA_INT);
    plain->_displayName = "尺寸\\";
    ASSERT_EQ(plain->save(0).rCode, RUN_SUCCESS);
    sql("UPDATE T_M_NormalColumn SET InnerName = 'B\"); x(\"\\' WHERE ID = " +
        std::to_string(blob->_ID));
    sql("UPDATE T_M_NormalColumn SET InnerName = 'N\"\\' WHERE ID = " +
        std::to_string(plain->_ID));
    t->_innerName = "T\"\\n";
    M_DelByInterfaceDAO delBy;
    delBy._name = "DelBySize";
    delBy._paraList = std::to_string(plain->_ID) + ",=\"\\";
    ASSERT_EQ(t->addDelByInterfaceDAO(&delBy, 0).rCode, RUN_SUCCESS);
    M_FindByInterfaceDAO findBy;
    findBy._name = "FindBySize";
    findBy._paraList = delBy._paraList;
    ASSERT_EQ(t->addFindByInterfaceDAO(&findBy, 0).rCode, RUN_SUCCESS);

    std::list<std::string> files;
    run(&CodeCreator::Code_DAO_h, *m, *t, files, outPath());
    run(&CodeCreator::Code_DAO_cpp, *m, *t, files, outPath());
    const std::string header = vtrtest::readTextMode(outDir() + "/RawDAO.h");
    const std::string source = vtrtest::readTextMode(outDir() + "/RawDAO.cpp");

    EXPECT_NE(header.find("\t/// 表  int x; \\.\n\tclass RawDAO"), std::string::npos) << header;
    EXPECT_NE(header.find("\t\t_size;\t\t///<尺寸\\.\n"), std::string::npos) << header;
    EXPECT_NE(source.find("updateIBlobTableData(\"T\\\"\\\\n\", \"B\\\"); x(\\\"\\\\\",pdata"),
              std::string::npos)
        << source;
    EXPECT_NE(source.find("\tv_operation.push_back(\"=\\\"\\\\ \");\n"), std::string::npos)
        << source;
    EXPECT_NE(source.find("\tcond1.columnInnerName = \"N\\\"\\\\\";\n"), std::string::npos)
        << source;
    EXPECT_NE(source.find("\tcond1.operation = \"=\\\"\\\\ \";\n"), std::string::npos) << source;
}

}  // namespace
