#!/usr/bin/env bash
# Installs a build into a fresh prefix, as a user would:
#   install_tree.sh CMAKE BUILD_DIR PREFIX
set -euo pipefail
cmake=$1 build=$2 prefix=$3
rm -rf "$prefix"
"$cmake" --install "$build" --prefix "$prefix"
