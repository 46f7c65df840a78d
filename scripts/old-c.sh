# Sourced by the scripts that build a REXX host from its source tarball.
# That C was written before GCC 14 (Debian 13's, native and mingw-w64) made
# incompatible pointer types, int conversions, implicit declarations and
# implicit int errors; these flags let it build as it did with GCC 12, and
# older compilers take them too.  Our own code builds with no such leave.
# Usage: . scripts/old-c.sh   (then "${zyl_old_c_flags[@]}")
[ "${BASH_SOURCE[0]}" != "$0" ] || { . "$(dirname "$0")/usage.sh"; zyl_sourced "$0" "${1-}"; }
zyl_old_c_flags=(-Wno-error=incompatible-pointer-types -Wno-error=int-conversion
                 -Wno-error=implicit-function-declaration -Wno-error=implicit-int)
