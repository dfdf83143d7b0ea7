// File names and the file system. The compiler's own names are Linux paths:
// the work directory, the input and the directories of the command line are
// used as given, and a `\` in them is part of a name. Only a path read from
// the settings, the registry or a device file may be written the Windows
// way, with `\`; SettingsPath maps it. Every file-system call goes through
// NativePath, which finds the file a name means when its letter case or an
// .exe ending differs from the disk.
#pragma once
#include <string>
#include <vector>

// What the compiler puts between a directory and a name.
constexpr char PathDelimiter = '/';

// A path as the settings, the registry or a device file write it: each `\`
// becomes `/`.
std::string SettingsPath(std::string path);

// The exact name if it exists, else a name in the same directory that
// differs only in letter case, else (for a name ending in .exe/.EXE) the
// name without that extension. A name that matches nothing is returned as
// it is.
std::string NativePath(const std::string& path);

bool FileExists(const std::string& path);  // a regular file, or a link to one
bool DeleteFile(const std::string& path);
// Moves a file onto `to`, replacing a file (never a directory) of that
// name; a link at `to` is replaced, not followed. Across file systems the
// file is copied beside `to` under a new name first. False with errno set
// when it fails.
bool RenameFile(const std::string& from, const std::string& to);
void MakeWritable(const std::string& path);

// Creates a file for writing beside `target` (in the same directory) under
// a name that no other file has: made exclusively, never through a link,
// so that neither a planted link nor another compile writing the same
// target can meet it. Returns its descriptor and sets `temporary`, or -1
// with errno set.
int CreateFileBeside(const std::string& target, std::string& temporary);

// The name with its extension (from the last `.` after the last separator)
// replaced by `ext`, which includes the dot; appended when there is none.
std::string ChangeFileExt(const std::string& path, const std::string& ext);
// The directory part without a trailing separator ("" for a bare name).
std::string ExtractFileDir(const std::string& path);
std::string ExtractFileName(const std::string& path);

// The running program's own path.
std::string ProgramPath();

// A new private directory under $TMPDIR, or under /tmp when $TMPDIR is
// unset, missing or not writable: never a directory that this process did
// not make. "" when neither works; `problem` then says why.
std::string MakeWorkDirectory(std::string* problem = nullptr);
// Removes a directory made by MakeWorkDirectory with everything in it.
void RemoveWorkDirectory(const std::string& dir);

// Removes each file by its name as given, taking no memory: for the names
// of results that must not outlive a compile that failed for want of it.
void DeleteFilesAsNamed(const std::vector<std::string>& paths) noexcept;

// What a path is when it is there but no regular file ("a directory", "a
// FIFO", "a character device", ...); "" for a regular file or none.
std::string NonRegularKind(const std::string& path);

// Why a file cannot be read ("it is a directory", the errno text of a
// failed open); "" when it can.
std::string UnreadableReason(const std::string& path);

// 0 when a new file can be made beside `beside` (in its directory), else
// the errno of the attempt. The probe file is removed at once.
int CheckWritableFolder(const std::string& beside);
