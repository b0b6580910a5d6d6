// What the parts of the example host share: printing the system's GBK text
// in the terminal's character set, reporting a failed step, and owning what
// a finder hands out.
#pragma once

#include <list>
#include <string>

#include "DAO.h"
#include "ResultReturnCode.h"

namespace VantorSpace {
class DAO;
class M_ProjectDAO;
}  // namespace VantorSpace

namespace host {

/// The objects of a finder's list, freed when it goes.
template <class T>
struct Owned {
    Owned() = default;
    ~Owned() { VantorSpace::T_deletePtrList(items); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

    std::list<T*> items;
};

/// Learns the terminal's character set from the user's locale (LANG,
/// LC_ALL, LC_CTYPE). Call once at the start, before any forTerminal.
void setUpTerminalText();

/// The character set forTerminal converts to, as iconv names it; "" when
/// GBK text is printed as it is.
const std::string& terminalCharset();

/// `gbk`, text that the system gave back (messages, stored names, deletion
/// records), in the terminal's character set. Text that cannot be
/// converted comes back unchanged.
std::string forTerminal(const std::string& gbk);

/// Reports a failed step on standard error, also to the run log, and gives
/// the exit code for it. `step` is the host's own text, printed as it is;
/// the result's message is the system's and goes through forTerminal.
int fail(const std::string& step, const VantorSpace::ResultMsg& result);
int fail(const std::string& step);

/// "#12 Person": key and name of a stored object, the name in the
/// terminal's character set.
std::string named(const VantorSpace::DAO& object);

/// Stores `project` as a new project `name` of type 1 by the host, created
/// and updated now, and makes it the current project (every store of a
/// metadata object stamps the current project's update time). 0, or the
/// exit code of the failure, which is reported.
int storeCurrentProject(VantorSpace::M_ProjectDAO& project, const std::string& name);

}  // namespace host
