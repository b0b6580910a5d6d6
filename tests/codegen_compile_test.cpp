// The generated code compiled as a host compiles it: for a table of metadata
// cases (many rows and a single row, a plain table, tables in a folder that
// owns a class and in sub-folders of it, each reserved model name, blob and
// find-key columns, find-by and delete-by interfaces) the generator writes
// its files into a temporary folder, and the system's compiler checks every
// generated source and every generated header (through a translation unit
// of its own) against the platform headers. One generated DAO/Mapper pair
// is compiled with a small host (codegen_compile_host.cpp), linked with the
// library and run.
//
// Where a generated file relies on another being included first, the check
// includes it as a host would: a table in a folder that owns a class (and
// the class of a sub-folder) derives from the folder's class but includes
// only "DAO.h", so its translation units include the folder's header first;
// the source of a folder's class includes a Mapper header of the folder that
// the generator does not write, so a stand-in is given; the white-box header
// has no guard and defines a function, so it is included once.
//
// The generated files are GBK and are compiled as GBK; the header folders
// they include are compiled in GBK form too, as copies transcoded from our
// UTF-8 sources, since some of them hold non-ASCII text in comments.
//
// On Windows the test runs under Wine, and the compiler of the cross build
// is a program of the Linux side: its commands run in the Linux shell (see
// runCommand), on the Linux names of the files; the host it links is a
// Windows program and runs as one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CodeCreator.h"
#include "CodegenCompileConfig.h"
#include "M_DelByInterfaceDAO.h"
#include "M_EntityModelDAO.h"
#include "M_EntityTableDAO.h"
#include "M_FindByInterfaceDAO.h"
#include "M_FolderDAO.h"
#include "M_NormalColumnDAO.h"
#include "StringHelper.h"
#include "TestSupport.h"
#include "VtrNativeFiles.h"

#ifdef _WIN32
#include <windows.h>

#include <atomic>
#include <chrono>
#include <thread>
#else
#include <sys/wait.h>
#endif

using namespace VantorSpace;
namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- paths --
// The compiler's commands name files as the build machine does; CMake's
// paths are of that kind too. On Linux that is the native path; under Wine
// it is the Linux name that Wine gives a Windows path, and back.

#ifdef _WIN32
/// Wine's own calls between Windows paths and the Linux names of the files;
/// null outside Wine.
using UnixNameOf = char*(CDECL*)(const WCHAR*);
using DosNameOf = WCHAR*(CDECL*)(const char*);

UnixNameOf unixNameCall()
{
    return reinterpret_cast<UnixNameOf>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
}

DosNameOf dosNameCall()
{
    return reinterpret_cast<DosNameOf>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_dos_file_name")));
}

/// Whether the commands of the build machine can be run from here.
bool buildMachineReachable() { return unixNameCall() != nullptr && dosNameCall() != nullptr; }
#endif

/// The name the compiler knows the file `native` by.
std::string toolPath(const std::string& native)
{
#ifdef _WIN32
    const std::wstring wide = vtrwin::fsPath(native).wstring();
    char* name = unixNameCall()(wide.c_str());
    if (name == nullptr) {
        return native;
    }
    const std::string out = name;
    HeapFree(GetProcessHeap(), 0, name);
    return out;
#else
    return native;
#endif
}

/// The native path of a file the build machine names `tool` (a path CMake
/// gave).
std::string nativeOf(const std::string& tool)
{
#ifdef _WIN32
    WCHAR* dos = dosNameCall()(tool.c_str());
    if (dos == nullptr) {
        return tool;
    }
    const std::string out = vtrwin::fromFsPath(fs::path(dos));
    HeapFree(GetProcessHeap(), 0, dos);
    return out;
#else
    return tool;
#endif
}

// ------------------------------------------------------------- commands --

/// `text` as one word of a POSIX shell command.
std::string shellWord(const std::string& text)
{
    std::string out = "'";
    for (char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

/// The pieces of a CMake list.
std::vector<std::string> listItems(const std::string& list)
{
    std::vector<std::string> items;
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ';');) {
        if (!item.empty()) {
            items.push_back(item);
        }
    }
    return items;
}

/// What a command wrote (standard output and error) and how it ended.
struct Outcome {
    std::string command;
    int status = -1;  ///< exit code, -1 when it did not exit normally
    std::string output;
};

#ifdef _WIN32
/// The whole content of a file, and whether it exists.
bool readIfThere(const std::string& native, std::string& text)
{
    if (!vtrwin::pathPresent(native)) {
        return false;
    }
    text = vtrtest::readText(native);
    return true;
}

/// Runs a command of the Linux shell from under Wine. Wine starts a Linux
/// program without a process handle to wait for and cannot give it a
/// Windows pipe as its output, so the shell runs a script that sends the
/// command's output into a file and then writes its exit code into another,
/// which the test waits for.
Outcome runCommand(const std::string& command)
{
    static vtrtest::TempDir scratch;
    static std::atomic<int> serial{0};
    Outcome outcome;
    outcome.command = command;

    const std::string base = scratch.file("command" + std::to_string(++serial));
    vtrtest::writeText(base + ".sh", "( " + command + " ) >" + shellWord(toolPath(base) + ".out") +
                                         " 2>&1\necho $? >" + shellWord(toolPath(base) + ".part") +
                                         "\nmv " + shellWord(toolPath(base) + ".part") + " " +
                                         shellWord(toolPath(base) + ".rc") + "\n");
    std::string line = "\"" + nativeOf("/bin/sh") + "\" \"" + toolPath(base) + ".sh\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        outcome.output = "the shell could not be started: error " + std::to_string(GetLastError());
        return outcome;
    }
    // Wine hands back no handles for a Linux program; close any it gives.
    if (process.hProcess != nullptr) {
        CloseHandle(process.hProcess);
    }
    if (process.hThread != nullptr) {
        CloseHandle(process.hThread);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(15);
    std::string code;
    while (!readIfThere(base + ".rc", code)) {
        if (std::chrono::steady_clock::now() > deadline) {
            outcome.output = "no exit code after 15 minutes";
            return outcome;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    outcome.output = vtrtest::readText(base + ".out");
    outcome.status = code.empty() ? -1 : std::atoi(code.c_str());
    return outcome;
}

/// Runs the Windows program `exe` with the one argument `arg` in the folder
/// `work`, with the folders in `dllFolders` searched for its libraries.
Outcome runProgram(const std::string& exe, const std::string& arg, const std::string& work,
                   const std::vector<std::string>& dllFolders)
{
    Outcome outcome;
    std::string line = "\"" + exe + "\" \"" + arg + "\"";
    outcome.command = line + " (in " + work + ")";

    // The environment of this process with the folders in front of PATH.
    std::string path;
    for (const std::string& folder : dllFolders) {
        path += folder + ";";
    }
    std::string block;
    char* own = GetEnvironmentStringsA();
    for (const char* entry = own; *entry != '\0'; entry += std::strlen(entry) + 1) {
        const std::string text = entry;
        if (_strnicmp(entry, "PATH=", 5) == 0) {
            path += text.substr(5);
        } else {
            block += text + '\0';
        }
    }
    FreeEnvironmentStringsA(own);
    block += "PATH=" + path + '\0' + '\0';

    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
        outcome.output = "no pipe";
        return outcome;
    }
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION process = {};
    const BOOL started = CreateProcessA(nullptr, &line[0], nullptr, nullptr, TRUE, 0, &block[0],
                                        work.c_str(), &startup, &process);
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        outcome.output = "the program could not be started: error " +
                         std::to_string(GetLastError());
        return outcome;
    }
    char buffer[4096];
    for (DWORD n = 0; ReadFile(readEnd, buffer, sizeof buffer, &n, nullptr) && n > 0;) {
        outcome.output.append(buffer, n);
    }
    CloseHandle(readEnd);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    outcome.status = static_cast<int>(code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return outcome;
}
#else
Outcome runCommand(const std::string& command)
{
    Outcome outcome;
    outcome.command = command;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        outcome.output = "popen failed";
        return outcome;
    }
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        outcome.output.append(buffer, n);
    }
    const int rc = pclose(pipe);
    outcome.status = rc != -1 && WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return outcome;
}
#endif

std::string describe(const Outcome& outcome)
{
    return "command: " + outcome.command + "\nexit: " + std::to_string(outcome.status) +
           "\noutput:\n" + outcome.output;
}

/// The header folders of the platform and the system as a host whose
/// sources are GBK has them: a copy of each folder under `root` with every
/// header transcoded from UTF-8 to GBK. The copies' folders, in the order of
/// the originals; `transcoded` gets the headers that are not plain ASCII,
/// the only ones whose copy differs.
std::vector<std::string> gbkHeaderFolders(const std::string& root,
                                          std::vector<std::string>& transcoded)
{
    std::vector<std::string> folders;
    for (const std::string& source : listItems(VTR_HOST_INCLUDE_DIRS)) {
        const std::string target = root + "/" + std::to_string(folders.size());
        fs::create_directories(vtrwin::fsPath(target));
        const fs::path folder = vtrwin::fsPath(nativeOf(source));
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() != ".h") {
                continue;
            }
            const std::string text = vtrtest::readText(vtrwin::fromFsPath(entry.path()));
            const bool ascii = std::all_of(text.begin(), text.end(), [](char c) {
                return static_cast<unsigned char>(c) < 0x80;
            });
            if (!ascii) {
                transcoded.push_back(vtrwin::fromFsPath(entry.path()));
            }
            vtrtest::writeText(target + "/" + vtrwin::fromFsPath(entry.path().filename()),
                               ascii ? text : StringHelper::UTF8ToGBK(text));
        }
        folders.push_back(target);
    }
    return folders;
}

/// The compiler and the options every compilation of generated code takes:
/// C++17, GBK sources and narrow text, the case's folder, its stand-ins and
/// the GBK header folders.
std::string compiler(const std::string& caseDir, const std::vector<std::string>& headerFolders)
{
    std::string text = shellWord(VTR_HOST_CXX) +
                       " -std=c++17 -finput-charset=GBK -fexec-charset=GBK -I" +
                       shellWord(toolPath(caseDir)) + " -I" +
                       shellWord(toolPath(caseDir) + "/standin");
    for (const std::string& folder : headerFolders) {
        text += " -I" + shellWord(toolPath(folder));
    }
    return text;
}

// ------------------------------------------------------------- metadata --

struct ColumnSpec {
    const char* name;
    int dataType;
    const char* defaultValue;
    int findKey;  ///< _isFindKey
};

/// An interface; its lists name columns where the IDs go
/// ("NAge,=,and#STitle,like", "DPrice,NAge").
struct FaceSpec {
    const char* name;
    const char* paraList;
    const char* sortList;
    int exported;  ///< _bExport
};

struct FolderSpec {
    const char* name;
    int generate;  ///< _isGenerateDAO
};

struct CaseSpec {
    const char* label;                ///< the case's sub-folder of the output
    const char* model;                ///< the model's name
    std::vector<FolderSpec> folders;  ///< root first; the table lies in the last
    const char* table;
    int countType;
    std::vector<ColumnSpec> columns;
    std::vector<FaceSpec> finds;
    std::vector<FaceSpec> dels;
};

const int kInt = COLUMN_DATA_INT;
const int kText = COLUMN_DATA_STRING;
const int kDouble = COLUMN_DATA_DOUBLE;
const int kCharBlob = COLUMN_DATA_CHAR_BLOB;
const int kDoubleBlob = COLUMN_DATA_DOUBLE_BLOB;

/// The case that is also linked and run: its table, columns and interfaces
/// are those that codegen_compile_host.cpp builds and calls.
const char* const kLinkedCase = "many";

const std::vector<CaseSpec>& cases()
{
    static const std::vector<CaseSpec> all = {
        {"many",
         "Shop",
         {{"F_Plain", 0}},
         "T_item",
         0,
         {{"NAge", kInt, "7", 1},
          {"STitle", kText, "", 0},
          {"DPrice", kDouble, "", 0},
          {"SCode", kText, "A1", 1},
          {"BPhoto", kDoubleBlob, "", 0},
          {"BNote", kCharBlob, "", 0},
          {"CName", kText, "", 0}},
         {{"FindByAgeAndPrice", "NAge,=,and#DPrice,>", "DPrice,NAge", 1},
          {"FindByAgeOrPrice", "NAge,=,or#DPrice,<", "NAge", 0},
          {"FindByTitle", "STitle,like", "", 1}},
         {{"DelByAge", "NAge,=", "", 0}, {"DelByCodeAndAge", "SCode,=,and#NAge,<", "", 1}}},
        {"single",
         "Shop",
         {{"F_Plain", 0}},
         "T_setting",
         1,
         {{"NLevel", kInt, "3", 1},
          {"STheme", kText, "dark", 0},
          {"DScale", kDouble, "1.5", 1},
          {"BData", kDoubleBlob, "", 0}},
         {{"FindByLevelAndTheme", "NLevel,>=,and#STheme,like", "NLevel,DScale", 1}},
         {{"DelByTheme", "STheme,=", "", 1}}},
        {"folderClass",
         "Shop",
         {{"F_Store", 1}},
         "T_shelf",
         0,
         {{"NRow", kInt, "", 1}, {"SLabel", kText, "", 0}, {"BMark", kCharBlob, "", 0}},
         {{"FindByRowAndLabel", "NRow,>=,and#SLabel,like", "NRow", 1}},
         {{"DelByRow", "NRow,=", "", 0}}},
        {"subFolderClass",
         "Shop",
         {{"F_Store", 1}, {"F_Aisle", 1}},
         "T_bin",
         1,
         {{"NSlot", kInt, "", 1}, {"DWeight", kDouble, "0.25", 0}},
         {{"FindBySlotEqual", "NSlot,=", "NSlot", 1}},
         {{"DelByWeight", "DWeight,>", "", 1}}},
        {"subFolderPlain",
         "Shop",
         {{"F_Store", 1}, {"F_Misc", 0}},
         "T_crate",
         0,
         {{"SLot", kText, "", 1}, {"BScan", kDoubleBlob, "", 0}},
         {{"FindByLotLike", "SLot,like", "", 0}},
         {{"DelByLot", "SLot,=", "", 0}}},
        {"projectManage",
         "M_ProjectManage",
         {{"F_Pm", 1}},
         "T_task",
         0,
         {{"STopic", kText, "", 1}, {"NHours", kInt, "8", 0}, {"BPlan", kDoubleBlob, "", 0}},
         {{"FindByTopicOrHours", "STopic,like,or#NHours,>", "NHours", 1}},
         {{"DelByHours", "NHours,<", "", 1}}},
        {"projectData",
         "M_ProjectData",
         {{"F_Pd", 1}},
         "T_sample",
         1,
         {{"DDepth", kDouble, "", 1}, {"SWell", kText, "W-1", 0}, {"BTrace", kCharBlob, "", 0}},
         {{"FindByDepthOver", "DDepth,>", "DDepth", 0}},
         {{"DelByWell", "SWell,=", "", 0}}},
        {"dataDictionary",
         "M_DataDictionary",
         {{"F_Dd", 1}},
         "T_unit",
         0,
         {{"SSymbol", kText, "", 1}, {"DFactor", kDouble, "1.0", 0}},
         {{"FindBySymbolAndFactor", "SSymbol,like,and#DFactor,=", "", 1}},
         {{"DelBySymbol", "SSymbol,=", "", 1}}},
        {"tlx",
         "M_TLX",
         {{"F_Tlx", 1}},
         "T_note",
         1,
         {{"NPage", kInt, "", 1}, {"SText", kText, "", 0}, {"BInk", kDoubleBlob, "", 0}},
         {{"FindByPageUpTo", "NPage,<=", "NPage", 1}},
         {{"DelByPage", "NPage,=", "", 0}}},
    };
    return all;
}

/// `list` with every column name (the first piece of a condition, or every
/// piece of a sort list) replaced by the column's ID.
std::string withIDs(const std::string& list, const std::map<std::string, int>& ids, bool sortList)
{
    std::string out;
    for (const std::string& condition : StringHelper::splitString(list, sortList ? "" : "#")) {
        std::string text;
        const std::vector<std::string> pieces = StringHelper::splitString(condition, ",");
        for (size_t i = 0; i < pieces.size(); ++i) {
            const bool isColumn = sortList || i == 0;
            text += (i == 0 ? "" : ",") +
                    (isColumn ? std::to_string(ids.at(pieces[i])) : pieces[i]);
        }
        out += (out.empty() ? "" : "#") + text;
    }
    return out;
}

/// One case written out: the files and what compiling them takes.
struct Written {
    std::string label;
    std::string dir;                       ///< native folder of the files
    std::vector<std::string> files;        ///< file names, as the generator listed them
    std::vector<std::string> tableBases;   ///< folder class headers a table's files need first
    /// The same for each file of a folder's class.
    std::map<std::string, std::vector<std::string>> folderBases;
    std::string daoName;
    std::string mapperName;
};

class CodegenCompile : public vtrtest::ModelTreeTest {
protected:
    M_EntityModelDAO& model(const std::string& name)
    {
        std::unique_ptr<M_EntityModelDAO>& slot = _models[name];
        if (!slot) {
            slot = newModel(name);
        }
        return *slot;
    }

    /// The folder at the end of the chain, made where missing.
    M_FolderDAO& folder(M_EntityModelDAO& m, const std::vector<FolderSpec>& chain, size_t last)
    {
        std::string key = m._name;
        M_FolderDAO* parent = nullptr;
        for (size_t i = 0; i <= last; ++i) {
            key += "/" + std::string(chain[i].name);
            std::unique_ptr<M_FolderDAO>& slot = _folders[key];
            if (!slot) {
                if (parent == nullptr) {
                    slot = newFolder(m, chain[i].name);
                } else {
                    slot = std::make_unique<M_FolderDAO>();
                    slot->_name = chain[i].name;
                    EXPECT_EQ(parent->addM_SubFolderDAO(slot.get(), 0).rCode, RUN_SUCCESS);
                }
                slot->_isGenerateDAO = chain[i].generate;
                EXPECT_EQ(slot->save(0).rCode, RUN_SUCCESS);
            }
            parent = slot.get();
        }
        return *parent;
    }

    /// Builds the case's metadata and writes its files.
    Written write(const CaseSpec& spec)
    {
        Written w;
        w.label = spec.label;
        w.dir = dir.file("out/" + std::string(spec.label));
        M_EntityModelDAO& m = model(spec.model);
        M_FolderDAO& owner = folder(m, spec.folders, spec.folders.size() - 1);
        auto table = newTable(owner, spec.table);
        table->_countType = spec.countType;
        table->_whiteBoxType = "1:1,2:1,3:1,4:1,5:1,6:1,7:1,8:1";
        EXPECT_EQ(table->save(0).rCode, RUN_SUCCESS);

        std::map<std::string, int> ids;
        for (const ColumnSpec& c : spec.columns) {
            auto column = newColumn(*table, m, c.name, c.dataType);
            column->_defaultValue = c.defaultValue;
            column->_isFindKey = c.findKey;
            EXPECT_EQ(column->save(0).rCode, RUN_SUCCESS);
            ids[c.name] = column->_ID;
        }
        for (const FaceSpec& f : spec.finds) {
            M_FindByInterfaceDAO face;
            face._name = f.name;
            face._paraList = withIDs(f.paraList, ids, false);
            face._sortAttributeList = withIDs(f.sortList, ids, true);
            face._bExport = f.exported;
            EXPECT_EQ(table->addFindByInterfaceDAO(&face, 0).rCode, RUN_SUCCESS);
        }
        for (const FaceSpec& f : spec.dels) {
            M_DelByInterfaceDAO face;
            face._name = f.name;
            face._paraList = withIDs(f.paraList, ids, false);
            face._bExport = f.exported;
            EXPECT_EQ(table->addDelByInterfaceDAO(&face, 0).rCode, RUN_SUCCESS);
        }

        std::list<std::string> files;
        const std::string target = vtrtest::winPath(w.dir);
        ResultMsg rm = table->CreateCode(&m, target, files);
        EXPECT_EQ(rm.rCode, RUN_SUCCESS) << spec.label << ": " << rm.rMsg;
        // The classes of the folders on the way, root first; each needs the
        // headers of those above it first, and the table's files need all,
        // unless the model's reserved name gives the base instead.
        const std::string name = spec.model;
        const bool reserved = name == "M_ProjectManage" || name == "M_ProjectData" ||
                              name == "M_DataDictionary" || name == "M_TLX";
        std::vector<std::string> above;
        for (size_t i = 0; i < spec.folders.size(); ++i) {
            if (spec.folders[i].generate != 1) {
                continue;
            }
            M_FolderDAO& f = folder(m, spec.folders, i);
            rm = f.CreateCode(target, files);
            EXPECT_EQ(rm.rCode, RUN_SUCCESS) << spec.label << ": " << rm.rMsg;
            const std::string dao = M_EntityTableDAO::tableNameToDAOName(f._name);
            w.folderBases[dao + ".h"] = reserved ? std::vector<std::string>() : above;
            w.folderBases[dao + ".cpp"] = reserved ? std::vector<std::string>() : above;
            above.push_back(dao + ".h");
            writeStandIn(w.dir, CodeCreator().tableNameToMapperName(f._name));
        }
        w.tableBases = reserved ? std::vector<std::string>() : above;
        for (const std::string& path : files) {
            w.files.push_back(path.substr(path.rfind('\\') + 1));
        }
        w.daoName = M_EntityTableDAO::tableNameToDAOName(spec.table);
        w.mapperName = CodeCreator().tableNameToMapperName(spec.table);
        return w;
    }

    /// The Mapper header that the source of a folder's class includes and
    /// the generator never writes, as a host provides it.
    static void writeStandIn(const std::string& caseDir, const std::string& mapper)
    {
        fs::create_directories(vtrwin::fsPath(caseDir + "/standin"));
        vtrtest::writeText(caseDir + "/standin/" + mapper + ".h",
                           "// Stand-in: a folder's class has no table and no mapper of its own.\n"
                           "#pragma once\n#include \"Mapper.h\"\n");
    }

    std::map<std::string, std::unique_ptr<M_EntityModelDAO>> _models;
    std::map<std::string, std::unique_ptr<M_FolderDAO>> _folders;
};

/// The files of a case that the compiler checks: each generated source, and
/// a translation unit for each generated header and for each file that needs
/// a folder's header first (these lie beside the generated files).
std::vector<std::string> translationUnits(const Written& w)
{
    std::vector<std::string> units;
    for (const std::string& name : w.files) {
        const std::string ext = fs::path(name).extension().string();
        if (ext == ".txt") {
            continue;  // the registration lines: compiled by the linked case
        }
        std::vector<std::string> first;
        if (w.folderBases.count(name) != 0) {
            first = w.folderBases.at(name);
        } else if (name != w.mapperName + ".h") {
            first = w.tableBases;  // the table's DAO class and what includes it
        }
        if (ext == ".cpp" && first.empty()) {
            units.push_back(name);
            continue;
        }
        std::string text;
        for (const std::string& header : first) {
            text += "#include \"" + header + "\"\n";
        }
        text += "#include \"" + name + "\"\n";
        const std::string unit = "check_" + fs::path(name).stem().string() + ext.substr(1) + ".cpp";
        vtrtest::writeText(w.dir + "/" + unit, text);
        units.push_back(unit);
    }
    return units;
}

Outcome syntaxCheck(const Written& w, const std::vector<std::string>& units,
                    const std::vector<std::string>& headerFolders)
{
    std::string command = "cd " + shellWord(toolPath(w.dir)) + " && " +
                          compiler(w.dir, headerFolders) +
                          " -fsyntax-only";
    for (const std::string& unit : units) {
        command += " " + shellWord(unit);
    }
    return runCommand(command);
}

/// The registration file's lines split as a host pastes them: its
/// "#include" lines at the top of a source, the others into a function.
void splitRegistration(const Written& w)
{
    std::ifstream in(w.dir + "/RegisterDAO_Code_cleaned.txt");
    std::string includes;
    std::string calls;
    for (std::string line; std::getline(in, line);) {
        (line.rfind("#", 0) == 0 ? includes : calls) += line + "\n";
    }
    vtrtest::writeText(w.dir + "/registered_includes.inc", includes);
    vtrtest::writeText(w.dir + "/registered_calls.inc", calls);
}

/// Compiles the pair and the host (whose source is plain ASCII, so GBK as
/// well), links them with the library and runs the host in a working folder
/// of its own. The outcomes of the steps made.
std::vector<Outcome> linkAndRun(const Written& w, const std::vector<std::string>& headerFolders)
{
    std::vector<Outcome> steps;
    const std::string in = "cd " + shellWord(toolPath(w.dir)) + " && ";
    const std::string sanitize = VTR_HOST_SANITIZE_FLAGS;
    steps.push_back(runCommand(in + compiler(w.dir, headerFolders) + " " + sanitize + " -c " +
                               shellWord(w.daoName + ".cpp") + " " +
                               shellWord(w.mapperName + ".cpp")));
    if (steps.back().status != 0) {
        return steps;
    }
    std::string link = in + compiler(w.dir, headerFolders) + " " + sanitize + " " +
                       shellWord(VTR_HOST_MAIN_SOURCE) + " " + shellWord(w.daoName + ".o") + " " +
                       shellWord(w.mapperName + ".o") + " -o host";
    std::vector<std::string> folders;
    for (const std::string& library : listItems(VTR_HOST_LIBRARIES)) {
        link += " " + shellWord(library);
        const std::string folder = fs::path(library).parent_path().string();
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
            folders.push_back(folder);
            link += " -Wl,-rpath," + shellWord(folder);
        }
    }
    steps.push_back(runCommand(link));
    if (steps.back().status != 0) {
        return steps;
    }
    const std::string work = w.dir + "/work";
    fs::create_directories(vtrwin::fsPath(work));
#ifdef _WIN32
    // The host is a Windows program: it runs here, its libraries found
    // through PATH.
    std::vector<std::string> dllFolders;
    for (const std::string& folder : folders) {
        dllFolders.push_back(nativeOf(folder));
    }
    steps.push_back(runProgram(w.dir + "/host.exe", work, work, dllFolders));
#else
    steps.push_back(runCommand("cd " + shellWord(work) + " && " + shellWord(w.dir + "/host") +
                               " " + shellWord(work)));
#endif
    return steps;
}

TEST_F(CodegenCompile, EveryGeneratedFileCompilesAgainstThePlatformHeadersAndAPairRuns)
{
#ifdef _WIN32
    if (!buildMachineReachable()) {
        GTEST_SKIP() << "the compiler of this build is a program of the Linux build machine, "
                        "which only Wine can start from a Windows program";
    }
#endif
    std::vector<Written> written;
    for (const CaseSpec& spec : cases()) {
        written.push_back(write(spec));
    }
    ASSERT_FALSE(HasFailure());

    // What each case must hold: its table's five files, the registration
    // file, and the header and source of each folder class on the way.
    for (const Written& w : written) {
        SCOPED_TRACE(w.label);
        for (const std::string& name :
             {w.daoName + ".h", w.daoName + ".cpp", w.mapperName + ".h", w.mapperName + ".cpp",
              std::string("RegisterDAO_Code.txt")}) {
            EXPECT_NE(std::find(w.files.begin(), w.files.end(), name), w.files.end()) << name;
        }
        EXPECT_EQ(std::count_if(w.files.begin(), w.files.end(),
                                [](const std::string& n) { return n.rfind("Test_", 0) == 0; }),
                  1);
        EXPECT_EQ(w.files.size(), 6 + w.folderBases.size());
        const std::string registration =
            vtrtest::readTextMode(w.dir + "/RegisterDAO_Code_cleaned.txt");
        EXPECT_EQ(registration, "#include \"" + w.daoName + ".h\"\n_DAOTypeObjectMap[\"" +
                                    w.daoName + "\"] = " + w.daoName + "::createObject;\n");
    }

    std::vector<std::string> transcoded;
    const std::vector<std::string> headers = gbkHeaderFolders(dir.file("host-include"), transcoded);
    std::string note;
    for (const std::string& path : transcoded) {
        note += (note.empty() ? "" : ", ") + fs::path(path).filename().string();
    }
    std::cout << "[ NOTE     ] headers with non-ASCII text, transcoded to GBK: " << note << "\n";

    // All cases at once, each in one compiler call; the linked case beside.
    std::vector<std::future<Outcome>> checks;
    std::future<std::vector<Outcome>> linked;
    for (const Written& w : written) {
        const std::vector<std::string> units = translationUnits(w);
        checks.push_back(std::async(std::launch::async, syntaxCheck, w, units, headers));
        if (w.label == kLinkedCase) {
            splitRegistration(w);
            linked = std::async(std::launch::async, linkAndRun, w, headers);
        }
    }
    for (size_t i = 0; i < written.size(); ++i) {
        const Outcome outcome = checks[i].get();
        EXPECT_EQ(outcome.status, 0) << written[i].label << "\n" << describe(outcome);
    }
    ASSERT_TRUE(linked.valid());
    const std::vector<Outcome> steps = linked.get();
    const char* const names[] = {"compiling the pair", "linking the host", "running the host"};
    ASSERT_EQ(steps.size(), 3u) << names[steps.size() - 1] << " failed\n"
                                << describe(steps.back());
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].status, 0) << names[i] << "\n" << describe(steps[i]);
    }
    EXPECT_NE(steps[2].output.find("all checks held"), std::string::npos) << steps[2].output;
}

}  // namespace
