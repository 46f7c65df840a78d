#include "tests/win32_files.h"

#include <windows.h>

#include <cstdio>

std::string MakeScratchDirectory() {
  char base[MAX_PATH + 1];
  const DWORD length = GetTempPathA(sizeof base, base);
  // When the buffer is too small, GetTempPathA returns the size it needs, so a length above
  // MAX_PATH means base holds no path.
  if (length == 0 || length > MAX_PATH) return "";
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::string dir = std::string(base) + "zylutil-" + std::to_string(GetCurrentProcessId()) +
                            "-" + std::to_string(GetTickCount() + attempt);
    // Creation fails if the name exists, so success means the directory is new and this call's
    // own; otherwise the next attempt changes the number.
    if (CreateDirectoryA(dir.c_str(), nullptr)) return dir + "\\";
  }
  return "";
}


namespace {

// The wide form of a name in the ANSI code page, as the C runtime's and the
// ...A functions take it, for the calls that take paths of any length.
std::wstring Wide(const std::string &name) {
  std::wstring wide(name.size() + 1, L'\0');
  const int length = MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, wide.data(),
                                         static_cast<int>(wide.size()));
  // Given -1 as source length, the count includes the NUL: a five-letter name yields 6 and is cut
  // to 5. A failed conversion yields 0 and an empty string.
  wide.resize(length > 0 ? static_cast<std::size_t>(length - 1) : 0);
  return wide;
}

}  // namespace

// Removes a tree through the \\?\ prefix, which reaches paths of any
// length (std::filesystem's remove_all does not, under mingw); read-only
// files too.
void RemoveTree(const std::wstring &path) {
  WIN32_FIND_DATAW entry;
  const HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = entry.cFileName;
      // Following these two would recurse into the same directory without end or climb out of the
      // tree.
      if (name == L"." || name == L"..") continue;
      const std::wstring child = path + L"\\" + name;
      if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        RemoveTree(child);
      } else {
        // DeleteFileW refuses a file that is marked read-only.
        SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(child.c_str());
      }
    } while (FindNextFileW(search, &entry));
    FindClose(search);
  }
  // Comes last because only an empty directory can be removed, and after FindClose because an open
  // search holds on to it.
  RemoveDirectoryW(path.c_str());
}

void RemoveScratchDirectory(const std::string &dir) {
  // The prefix switches off path normalisation, so dir must be absolute and use backslashes.
  std::wstring root = L"\\\\?\\" + Wide(dir);
  while (!root.empty() && root.back() == L'\\') root.pop_back();
  RemoveTree(root);
}

bool MakeFile(const std::string &name, const std::string &contents) {
  std::FILE *file = _wfopen(Wide(name).c_str(), L"wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
  // fclose stands first so that it runs even after a short write; it also flushes, so its failure
  // counts as a failed write.
  return std::fclose(file) == 0 && written;
}

bool MakeFileNamedInUnicode(const std::string &dir, const std::wstring &leaf) {
  std::FILE *file = _wfopen((Wide(dir) + leaf).c_str(), L"wb");
  return file != nullptr && std::fclose(file) == 0;
}

bool MakeSparseFile(const std::string &name, std::uint64_t size) {
  const HANDLE file = CreateFileW(Wide(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD returned;
  DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(size);
  const bool made = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  return CloseHandle(file) && made;
}

bool MakeDirectory(const std::string &name) {
  return CreateDirectoryW(Wide(name).c_str(), nullptr);
}

bool ReadContents(const std::string &name, std::string *contents) {
  std::FILE *file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) return false;
  contents->clear();
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) contents->append(buffer, got);
  std::fclose(file);
  return true;
}

bool MakeReadOnly(const std::string &name) {
  return SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_READONLY);
}

unsigned AnsiCodePage() { return GetACP(); }

bool UnderWine() {
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  // Wine's ntdll exports this function and the one in Windows does not.
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Finds out by trying: on success the file's last write time has been overwritten, while creation
// and access times are left alone.
bool ReadOnlyTimesSettable(const std::string &name) {
  const HANDLE file = CreateFileW(Wide(name).c_str(), FILE_WRITE_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  FILETIME time{0x12345678, 0x01C00000};
  const bool set = SetFileTime(file, nullptr, nullptr, &time);
  CloseHandle(file);
  return set;
}

// Times are 64-bit FILETIME counts of 100 nanoseconds since 1601. Neither output is written if the
// file cannot be opened.
bool ReadTimes(const std::string &name, std::uint64_t *access, std::uint64_t *write) {
  const HANDLE file = CreateFileW(Wide(name).c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  FILETIME times[2];
  const bool read = GetFileTime(file, nullptr, &times[0], &times[1]);
  CloseHandle(file);
  *access = static_cast<std::uint64_t>(times[0].dwHighDateTime) << 32 | times[0].dwLowDateTime;
  *write = static_cast<std::uint64_t>(times[1].dwHighDateTime) << 32 | times[1].dwLowDateTime;
  return read;
}

FileHolder::FileHolder(const std::string &name, bool share_write, bool deletes) {
  const DWORD share = deletes       ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE
                      : share_write ? FILE_SHARE_READ | FILE_SHARE_WRITE
                                    : 0;
  const HANDLE file = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE | (deletes ? DELETE : 0),
                                  share, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file != INVALID_HANDLE_VALUE) handle_ = file;
}

FileHolder::~FileHolder() {
  if (handle_ != nullptr) CloseHandle(handle_);
}
