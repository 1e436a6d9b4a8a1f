#!/usr/bin/env bash
# `cmake --install` into a scratch root (DESTDIR, prefix /usr): every file a
# user needs is there and nothing else, and what is installed works.
#   install_test.sh BUILD_DIR X_CLOSE_WINDOW
set -uo pipefail
build="$1"
close_window="$(realpath "$2")"
source "$(dirname "$0")/installed_checks.sh"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
root="$scratch/root"

out="$(DESTDIR="$root" cmake --install "$build" --prefix /usr 2>&1)" || { fail "cmake --install: $out"; finish; }
check_file_list "$(cd "$root" && find . -type f -printf '%P\n' | sort)"
check_installed "$root" "$scratch" "$root/usr/share" "$close_window"
finish
