#include "rexx_boundary/rexx_boundary.h"

#include <cstring>

void SetResultText(RXSTRING *result, const char *text, std::size_t length) {
  std::memcpy(result->strptr, text, length);
  result->strptr[length] = '\0';
  result->strlength = length;
}

bool IsWholeCText(const RXSTRING &arg) {
  if (arg.strptr == nullptr) return false;
  if (std::memchr(arg.strptr, '\0', arg.strlength) != nullptr) return false;
  return arg.strptr[arg.strlength] == '\0';
}
