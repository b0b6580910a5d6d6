// Common tools: static file helpers — existence, size, copy with file dates,
// deletion, reading and writing whole files, file names from paths.
#pragma once

#include <string>

#include "VtrExport.h"

namespace VantorSpace {

/// Static helpers only; the class holds no data. Paths are Windows paths in
/// the ANSI code page ("\" as separator). Failures come back as plain
/// values; copyFile and fileSizeByte also write to standard output.
class ZUM FileHelper {
public:

    /// Copies the content of `source` over `target` (created or emptied),
    /// then the source's DOS date and time onto the target. 0 done;
    /// 1 the source cannot be opened or read ("Error 1: Fail to open the
    /// source file."); 2 the target cannot be created or written, or is the
    /// source itself under any spelling ("Error 2: Fail to create the new
    /// file."; the source is left as it was).
    static int copyFile(std::string source, std::string target);

    /// The source's DOS date and time set on the target: 0 done, 1 failed.
    static int copyFileDate(std::string source, std::string target);

    /// The last-write time of `path` in local DOS date (high 16 bits) and
    /// time (low 16 bits): 1 found, 0 not found or the time lies outside
    /// the DOS range (1980 to 2107); `value` is changed only on 1.
    static int getFileDosTime(char* path, long* value);

    /// Sets creation, last-access and last-write time of the file or folder
    /// `path` to the local DOS date and time `value`: 1 set, 0 the path
    /// cannot be opened or `value` is no valid DOS date and time.
    static int Directory_SetDosTime(char* path, unsigned int value);

    /// Removes the file (or link) `path`: 0 removed, -1 not (a folder is
    /// never removed).
    static int delFile(std::string path);

    /// The last name of the path ("/" counts as "\"); "" when there is none.
    static std::string fileNameFromFullPath(std::string path);

    /// The length of the file in bytes, also written as a line to standard
    /// output; 0, with nothing written, when it cannot be opened (missing,
    /// locked, a folder). -1 for a file of 2 GiB or more.
    static int fileSizeByte(std::string path);

    /// Whether the runtime's status call succeeds: files and folders exist.
    static bool isFileExists(std::string path);

    /// Reads the whole file into a new array of exactly its length (no
    /// terminating zero; free it with delete[]). 0 done; 1 when the file
    /// cannot be opened or read whole, with `data` null and `length` 0.
    static int readFile(const char* path, char*& data, int& length);

    /// Creates or empties the file and writes `length` bytes of `data`.
    /// Always 0: a file that cannot be created is not reported.
    static int writeFile(const char* path, char* data, int length);
};

}  // namespace VantorSpace
