#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Options go to CTest: ./test.sh -R play/
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
source "$root/scripts/setup.sh"

install_missing_packages
build release
run_tests release "$@"
