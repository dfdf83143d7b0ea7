// File names and the file system. The compiler writes paths the way its
// design does (with `\` separators, names whose letter case may differ from
// the disk, program names ending in .exe); every file-system call goes
// through NativePath, which maps such a name onto the Linux file it means.
#pragma once
#include <string>

// `\` becomes `/`; then the exact name if it exists, else a name in the same
// directory that differs only in letter case, else (for a name ending in
// .exe/.EXE) the name without that extension. A name that matches nothing
// is returned with its separators converted.
std::string NativePath(const std::string& path);

bool FileExists(const std::string& path);
bool DeleteFile(const std::string& path);
bool RenameFile(const std::string& from, const std::string& to);
void MakeWritable(const std::string& path);

// The name with its extension (from the last `.` after the last separator)
// replaced by `ext`, which includes the dot; appended when there is none.
std::string ChangeFileExt(const std::string& path, const std::string& ext);
// The directory part without a trailing separator ("" for a bare name).
std::string ExtractFileDir(const std::string& path);
std::string ExtractFileName(const std::string& path);

// The running program's own path.
std::string ProgramPath();

// A new private directory under $TMPDIR (default /tmp); "" on failure.
std::string MakeWorkDirectory();
// Removes a directory made by MakeWorkDirectory with everything in it.
void RemoveWorkDirectory(const std::string& dir);
