// The base DAO class that a folder owns: its header and source as written
// through M_FolderDAO::CreateCode, the base class by model name and parent
// folder, the comment line, the refusal of a folder that owns no class, and
// a file that cannot be opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <memory>
#include <string>

#include "CodeCreator.h"
#include "M_EntityModelDAO.h"
#include "M_FolderDAO.h"
#include "StringHelper.h"
#include "TestSupport.h"

using namespace VantorSpace;
namespace fs = std::filesystem;

namespace {

const char* const kTimePrefix = "// Create Time:  ";

/// The header of ShopDAO derived from DAO, after its time line.
const char* const kShopHeader =
    "#pragma once\n"
    "#include \"DAO.h\"\n"
    "\n"
    "namespace VantorSpace\n"
    "{\n"
    "\t/// 商店\n"
    "\tclass ShopDAO :\tpublic DAO\n"
    "\t{\n"
    "\tpublic:\n"
    "\n"
    "\t\tZUM ShopDAO();\n"
    "\t\tvirtual ZUM ~ShopDAO();\n"
    "\n"
    "\t};\n"
    "}\n";

const char* const kShopSource =
    "#include \"ShopDAO.h\"\n"
    "#include \"FolderHelper.h\"\n"
    "#include \"ResultReturnCode.h\"\n"
    "#include \"VantorNew.h\"\n"
    "#include \"ShopMapper.h\"\n"
    "#include \"InstanceDataModel.h\"\n"
    "VantorSpace::ShopDAO::ShopDAO()\n"
    "{\n"
    "}\n"
    "\n"
    "VantorSpace::ShopDAO::~ShopDAO()\n"
    "{\n"
    "\n"
    "}\n"
    "\n";

/// The header of CartDAO, after its time line; @INCLUDE@ and @BASE@ stand
/// for the include name and the base class.
const char* const kCartHeader =
    "#pragma once\n"
    "#include \"@INCLUDE@\"\n"
    "\n"
    "namespace VantorSpace\n"
    "{\n"
    "\t/// Cart\n"
    "\tclass CartDAO :\tpublic @BASE@\n"
    "\t{\n"
    "\tpublic:\n"
    "\n"
    "\t\tZUM CartDAO();\n"
    "\t\tvirtual ZUM ~CartDAO();\n"
    "\n"
    "\t};\n"
    "}\n";

std::string filled(std::string text, const std::string& slot, const std::string& value)
{
    StringHelper::string_replace(text, slot, value);
    return text;
}

class CodegenFolder : public vtrtest::ModelTreeTest {
protected:
    /// A new root folder of `model` with the given flag.
    std::unique_ptr<M_FolderDAO> rootFolder(M_EntityModelDAO& model, const std::string& name,
                                            int generate)
    {
        auto folder = newFolder(model, name);
        folder->_isGenerateDAO = generate;
        const ResultMsg rm = folder->save(0);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        return folder;
    }

    /// A new folder filed under `parent` with the given flag.
    std::unique_ptr<M_FolderDAO> subFolder(M_FolderDAO& parent, const std::string& name,
                                           int generate)
    {
        auto folder = std::make_unique<M_FolderDAO>();
        folder->_name = name;
        folder->_isGenerateDAO = generate;
        const ResultMsg rm = parent.addM_SubFolderDAO(folder.get(), 0);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        return folder;
    }

    /// The target folder as the host gives it: Windows form, no final
    /// separator; the driver normalises it and creates it.
    std::string target(const std::string& sub) const { return vtrtest::winPath(dir.file(sub)); }
    /// The path of a file in the target folder as the steps list it.
    std::string listed(const std::string& sub, const std::string& name) const
    {
        return target(sub) + "\\" + name;
    }

    /// The header in `path` after its time line, which is checked to hold a
    /// time between `before` and `after`.
    static std::string headerBody(const std::string& path, const std::string& before,
                                  const std::string& after)
    {
        const std::string text = vtrtest::readTextMode(path);
        if (text.size() < 38 || text.compare(0, 17, kTimePrefix) != 0 ||
            text.compare(36, 2, "\n\n") != 0) {
            ADD_FAILURE() << "no time line in " << path << ":\n" << text;
            return text;
        }
        const std::string stamp = text.substr(17, 19);
        EXPECT_GE(stamp, before);
        EXPECT_LE(stamp, after);
        return text.substr(38);
    }
};

TEST_F(CodegenFolder, RootFolderGivesItsHeaderAndSource)
{
    auto model = newModel("Shop");
    auto shop = rootFolder(*model, "F_Shop", 1);
    shop->_displayName = "商店";
    // An older, longer source of the same name is emptied first.
    fs::create_directories(dir.file("gen"));
    vtrtest::writeText(dir.file("gen/ShopDAO.cpp"), std::string(5000, 'x'));

    std::list<std::string> files = {"kept"};
    const std::string before = StringHelper::currTimeStr(0);
    const ResultMsg rm = shop->CreateCode(target("gen"), files);
    const std::string after = StringHelper::currTimeStr(0);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(rm.rMsg, "");
    EXPECT_EQ(files, (std::list<std::string>{"kept", listed("gen", "ShopDAO.h"),
                                             listed("gen", "ShopDAO.cpp")}));
    EXPECT_EQ(headerBody(dir.file("gen/ShopDAO.h"), before, after), kShopHeader);
    EXPECT_EQ(vtrtest::readTextMode(dir.file("gen/ShopDAO.cpp")), kShopSource);
    // Written in text mode: the line ends are the system's own.
#ifdef _WIN32
    const std::string lineEnd = "\r\n";
#else
    const std::string lineEnd = "\n";
#endif
    std::string source;
    for (const char c : std::string(kShopSource)) {
        source += c == '\n' ? lineEnd : std::string(1, c);
    }
    EXPECT_EQ(vtrtest::readText(dir.file("gen/ShopDAO.cpp")), source);
    // 商店 in GBK.
    EXPECT_NE(vtrtest::readTextMode(dir.file("gen/ShopDAO.h")).find("/// \xC9\xCC\xB5\xEA\n"),
              std::string::npos);
}

TEST_F(CodegenFolder, BaseClassByModelNameAndDirectParent)
{
    // The tree Top / Shop / Cart; the class of Cart is written.
    const struct {
        const char* model;
        int shopFlag;
        int topFlag;
        const char* include;
        const char* base;
    } cases[] = {
        {"Plain", 0, 0, "DAO.h", "DAO"},
        {"ParentOwns", 1, 0, "DAO.h", "ShopDAO"},
        {"GrandparentOnly", 0, 1, "DAO.h", "DAO"},
        {"ParentFlagTwo", 2, 1, "DAO.h", "DAO"},
        {"M_TLX", 1, 1, "M_ObjectDAO.h", "M_ObjectDAO"},
        {"M_ProjectManage", 1, 0, "DAO.h", "totalDAO"},
        {"M_ProjectData", 0, 0, "DAO.h", "subDBDAO"},
        {"M_DataDictionary", 0, 0, "DAO.h", "dataDictionaryDAO"},
        {"m_projectmanage", 0, 0, "DAO.h", "DAO"},
        {"M_TLX ", 0, 0, "DAO.h", "DAO"},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("model \"") + c.model + "\"");
        auto model = newModel(c.model);
        auto top = rootFolder(*model, "F_Top", c.topFlag);
        auto shop = subFolder(*top, "F_Shop", c.shopFlag);
        auto cart = subFolder(*shop, "F_Cart", 1);
        cart->_displayName = "Cart";

        const std::string sub = "gen" + std::to_string(++i);
        std::list<std::string> files;
        const std::string before = StringHelper::currTimeStr(0);
        const ResultMsg rm = cart->CreateCode(target(sub), files);
        const std::string after = StringHelper::currTimeStr(0);
        ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        EXPECT_EQ(files, (std::list<std::string>{listed(sub, "CartDAO.h"),
                                                 listed(sub, "CartDAO.cpp")}));
        const std::string expected =
            filled(filled(kCartHeader, "@INCLUDE@", c.include), "@BASE@", c.base);
        EXPECT_EQ(headerBody(dir.file(sub + "/CartDAO.h"), before, after), expected);
    }
}

TEST_F(CodegenFolder, CommentLineIsTheDisplayNameOrElseTheDescription)
{
    const struct {
        const char* displayName;
        const char* description;
        const char* comment;       // as written after "/// "
        const char* displayAfter;  // the folder's display name afterwards
    } cases[] = {
        {"", "Goods", "Goods", "Goods"},
        {"商品", "Goods", "商品", "商品"},
        {"", "", "", ""},
        // A line break or a final "\" would carry the comment into code.
        {"", "Goods\nclass Evil {};", "Goods class Evil {};", "Goods\nclass Evil {};"},
        {"Goods\r\n#define X", "", "Goods  #define X", "Goods\r\n#define X"},
        {"Goods\\", "", "Goods\\.", "Goods\\"},
    };
    auto model = newModel("Shop");
    auto shop = rootFolder(*model, "F_Shop", 1);
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("display \"") + c.displayName + "\", description \"" +
                     c.description + "\"");
        shop->_displayName = c.displayName;
        shop->_description = c.description;
        const std::string sub = "gen" + std::to_string(++i);
        std::list<std::string> files;
        const std::string before = StringHelper::currTimeStr(0);
        const ResultMsg rm = shop->CreateCode(target(sub), files);
        const std::string after = StringHelper::currTimeStr(0);
        ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
        EXPECT_EQ(headerBody(dir.file(sub + "/ShopDAO.h"), before, after),
                  filled(kShopHeader, "商店", c.comment));
        EXPECT_EQ(shop->_displayName, c.displayAfter);
        EXPECT_EQ(vtrtest::readTextMode(dir.file(sub + "/ShopDAO.cpp")), kShopSource);
    }
}

TEST_F(CodegenFolder, SourceAloneLeavesTheDisplayNameEmpty)
{
    auto model = newModel("Shop");
    auto shop = rootFolder(*model, "F_Shop", 1);
    shop->_description = "Goods";
    CodeCreator creator(shop.get());
    std::list<std::string> files;
    const ResultMsg rm = creator.Folder_Code_DAO_cpp(vtrtest::winPath(dir.path()) + "\\", files);
    ASSERT_EQ(rm.rCode, RUN_SUCCESS) << rm.rMsg;
    EXPECT_EQ(vtrtest::readTextMode(dir.file("ShopDAO.cpp")), kShopSource);
    EXPECT_EQ(shop->_displayName, "");
}

TEST_F(CodegenFolder, FolderThatOwnsNoClassIsRefused)
{
    auto model = newModel("Shop");
    for (int flag : {0, 2, -1}) {
        SCOPED_TRACE("flag " + std::to_string(flag));
        auto shop = rootFolder(*model, "F_Shop" + std::to_string(flag + 1), flag);
        std::list<std::string> files = {"kept"};
        const ResultMsg rm = shop->CreateCode(target("gen"), files);
        EXPECT_EQ(rm.rCode, RUN_FAIL);
        EXPECT_EQ(rm.rMsg, "ERROR:_isGenerateDAO == 0，不能生成接口代码");
        EXPECT_EQ(files, std::list<std::string>{"kept"});
        EXPECT_FALSE(fs::exists(dir.file("gen")));
    }
}

TEST_F(CodegenFolder, AFileThatCannotBeOpenedFailsOnlyItsStep)
{
    const struct {
        const char* blocked;  // a folder of this name stands in the way
        const char* written;
        const char* message;
    } cases[] = {
        {"ShopDAO.h", "ShopDAO.cpp", "ERROR:Folder_Code_DAO_h()出错。ERROR:建立DAO_h文件失败。"},
        {"ShopDAO.cpp", "ShopDAO.h",
         " ERROR:Folder_Code_DAO_cpp()出错。ERROR:建立DAO_cpp文件失败。"},
    };
    auto model = newModel("Shop");
    auto shop = rootFolder(*model, "F_Shop", 1);
    shop->_displayName = "商店";
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocked);
        const std::string sub = "gen" + std::to_string(++i);
        fs::create_directories(dir.file(sub + "/" + c.blocked));
        std::list<std::string> files = {"kept"};
        const std::string before = StringHelper::currTimeStr(0);
        const ResultMsg rm = shop->CreateCode(target(sub), files);
        const std::string after = StringHelper::currTimeStr(0);
        EXPECT_EQ(rm.rCode, RUN_FAIL);
        EXPECT_EQ(rm.rMsg, c.message);
        EXPECT_EQ(files, (std::list<std::string>{"kept", listed(sub, c.written)}));
        EXPECT_TRUE(fs::is_directory(dir.file(sub + "/" + c.blocked)));
        const std::string written = dir.file(sub + "/" + c.written);
        if (std::string(c.written) == "ShopDAO.h") {
            EXPECT_EQ(headerBody(written, before, after), kShopHeader);
        } else {
            EXPECT_EQ(vtrtest::readTextMode(written), kShopSource);
        }
    }
}

TEST_F(CodegenFolder, ParentClassNameThatIsNoIdentifierIsNotWritten)
{
    auto model = newModel("Shop");
    auto top = rootFolder(*model, "F_Top {}; class Evil", 1);
    auto cart = subFolder(*top, "F_Cart", 1);
    std::list<std::string> files;
    const ResultMsg rm = cart->CreateCode(target("gen"), files);
    // Refused before any file is written.
    EXPECT_EQ(rm.rCode, RUN_FAIL);
    EXPECT_NE(rm.rMsg.find("上级数据模块名称"), std::string::npos) << rm.rMsg;
    EXPECT_NE(rm.rMsg.find("不能作为C++标识符"), std::string::npos) << rm.rMsg;
    EXPECT_FALSE(fs::exists(dir.file("gen")));
    EXPECT_TRUE(files.empty());
}

}  // namespace
