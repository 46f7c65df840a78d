// Files for the Windows layer's tests, made as a Windows program would make
// them, in a scratch directory of the test's own under the Windows temporary
// directory.  <windows.h> stays in win32_files.cpp: its names clash with the
// OS/2 ones the tests read.
#ifndef ZYLUTIL_TESTS_WIN32_FILES_H
#define ZYLUTIL_TESTS_WIN32_FILES_H

#include <cstdint>
#include <string>

// A new directory of its own under the Windows temporary directory, as a
// name in the ANSI code page ending in a backslash; empty on failure.
std::string MakeScratchDirectory();
// Removes it and everything in it.
void RemoveScratchDirectory(const std::string &dir);
// A file made by the C runtime's fopen, as a host's own file functions make
// it, from a name in the ANSI code page.
bool MakeFile(const std::string &name, const std::string &contents);
bool MakeDirectory(const std::string &name);
// A file in DIR whose name's last part is LEAF, given in UTF-16: one that no
// name in the ANSI code page can name.
bool MakeFileNamedInUnicode(const std::string &dir, const std::wstring &leaf);
// A file of SIZE bytes that takes next to no space.
bool MakeSparseFile(const std::string &name, std::uint64_t size);
bool ReadContents(const std::string &name, std::string *contents);
// Sets the read-only attribute.
bool MakeReadOnly(const std::string &name);

// The ANSI code page in force (GetACP), which the host's names are in.
unsigned AnsiCodePage();

// Whether this runs under Wine rather than Windows (ntdll names Wine's
// version).
bool UnderWine();
// Whether a program can set the times of NAME, a read-only file, with a
// handle for its attributes: Windows lets it; Wine, run by a user who is not
// root, maps the attribute to mode 0444 and refuses.
bool ReadOnlyTimesSettable(const std::string &name);

// The last-access and last-write times, in FILETIME's ticks, read with
// GetFileTime on a handle of its own.
bool ReadTimes(const std::string &name, std::uint64_t *access, std::uint64_t *write);

// Another process's hold on a file, as an open handle of this one: one that
// lets others write (FILE_SHARE_WRITE) or one that lets nobody else in; or,
// with `deletes`, one that may delete the file, and lets others do all.
class FileHolder {
 public:
  FileHolder(const std::string &name, bool share_write, bool deletes = false);
  ~FileHolder();
  FileHolder(const FileHolder &) = delete;
  FileHolder &operator=(const FileHolder &) = delete;
  bool holds() const { return handle_ != nullptr; }

 private:
  void *handle_ = nullptr;
};

#endif  // ZYLUTIL_TESTS_WIN32_FILES_H
