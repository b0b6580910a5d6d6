// Common tools: static folder helpers — tests, creation, listings, copy and
// deletion of folder trees, folder-path normalisation.
#pragma once

#include <string>
#include <vector>

#include "VtrExport.h"

namespace VantorSpace {

/// Static helpers only; the class holds no data. Paths are Windows paths in
/// the ANSI code page ("\" as separator). A symbolic link inside a tree is
/// one entry to the recursive members: it is never followed, a deletion
/// removes only the link and a copy makes a link of the same target.
class ZUM FolderHelper {
public:

    /// Whether `path` is an existing folder; false for a path that, trimmed
    /// of blanks, is shorter than 3 characters. One trailing "\" is ignored.
    static bool FolderExists(std::string path);

    /// Creates the one folder `path` (its parent must exist): 1 it existed,
    /// 0 created, -1 failed.
    static int createDirFolder(std::string path);

    /// Creates every missing folder of `path`, parents first; whether the
    /// folder exists afterwards.
    static bool createDirs(std::string path);

    /// Names of the entries of `folder` that are not folders, in listing
    /// order; empty when it cannot be listed.
    static std::vector<std::string> FilesInFolder(std::string folder);

    /// Names of the sub-folders of `folder` ("." and ".." left out), in
    /// listing order; empty when it cannot be listed or the path is empty.
    static std::vector<std::string> SubFolderNames(std::string folder);

    /// Appends folder + "\" + name of every folder below `folder`, depth
    /// first, each before the folders inside it. A linked folder is
    /// appended but not entered.
    static void SubFolderPathsR(std::string folder, std::vector<std::string>& paths);

    /// Deletes `folder` with everything in it, writing a line per deleted
    /// file and folder. 0 when everything was deleted; each entry not
    /// removed counts -1, each folder that cannot be listed 1.
    static int DelDir(std::string& folder);

    /// Copies the tree `source` into `target`. 0 done; 11 the target is the
    /// source or lies inside it (nothing done); 3 the source cannot be
    /// listed; 1 a file could not be copied; 2 a sub-folder could not be.
    /// What was copied before a failure stays.
    static int copyDir(std::string source, std::string target);

    /// "/" becomes "\", one "\" is appended, doubled "\" are collapsed.
    static void folderPathStrNormalize(std::string& path);

    /// The folder part, with its trailing "\", of a file path; "" for a bare
    /// file name. A path that already ends in "\" comes back as it is.
    static std::string folderPathFromFileFullPathStr(std::string path);

    /// `path` itself for an existing folder, its folder part for an existing
    /// file, else "".
    static std::string folderPathFromFullPath(std::string path);
};

}  // namespace VantorSpace
