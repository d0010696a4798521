#!/usr/bin/env bash
# Checks the Debian packages of a native build with lintian, Debian's own
# package checker: no error and no warning in either package.
#   debian_lintian.sh CPACK BUILD_DIR WORK_DIR
# Exits 77 (skipped) when lintian is not installed.
set -euo pipefail
cpack=$1 build=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/consumer_support.sh"

if ! command -v lintian >/dev/null 2>&1; then
  echo "lintian is not installed (scripts/install-deps.sh installs it): skipped"
  exit 77
fi
rm -rf "$work"
mkdir -p "$work"
"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/packages" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack could not build the packages"; }
for package in "$work"/packages/kivo_*.deb "$work"/packages/kivo-dev_*.deb; do
  [ -f "$package" ] || fail "expected kivo and kivo-dev packages in $work/packages"
  echo "== lintian $(basename "$package")"
  # Information tags are shown too, but only errors and warnings fail.
  lintian --display-info --tag-display-limit 0 --fail-on error,warning "$package" ||
    fail "lintian found errors or warnings in $(basename "$package")"
done
echo "ok: lintian reports no error and no warning"
