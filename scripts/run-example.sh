#!/usr/bin/env bash
# Builds the module and runs the example REXX program under regina.
# Arguments go to the program: [file [day month year hour minute second]].
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" --target zylutil -j "$(nproc)" >/dev/null
LD_LIBRARY_PATH="$root/build${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
  regina "$root/examples/stamp_file.rexx" "$@"
