#!/usr/bin/env bash
# The Debian package that `cpack -G DEB` makes from the build: its contents
# and control fields, then installed with dpkg into a scratch root, where it
# must work, and removed, after which nothing of it is left.
#   package_test.sh BUILD_DIR X_CLOSE_WINDOW
set -uo pipefail
build="$1"
close_window="$(realpath "$2")"
source "$(dirname "$0")/installed_checks.sh"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

out="$(cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" 2>&1)" ||
    { fail "cpack -G DEB: $out"; finish; }
debs=("$scratch"/package/tomelens_*.deb)
[[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || { fail "cpack made no one tomelens_*.deb: $out"; finish; }
deb="${debs[0]}"

# The files under /usr, the same as an install holds.
check_file_list "$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort)"

field() { dpkg-deb --field "$deb" "$1"; }
[[ "$(field Package)" == tomelens ]] || fail "Package: $(field Package)"
depends="$(field Depends)"
for needed in libqt6core6 libqt6gui6 libqt6widgets6 fonts-dejavu-core qt6-wayland; do
    grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends names no $needed: $depends"
done
# No maintainer scripts: the caches are the triggers' work, and nothing is
# made at install time that dpkg does not own.
control="$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v '^$' | sort | tr '\n' ' ')"
[[ "$control" == "control md5sums " ]] || fail "the control archive holds more than control and md5sums: $control"
grep -q '^ Description: viewer for guide files' <<<"$(dpkg-deb --info "$deb")" || fail "no description in dpkg-deb --info"
# Every package it depends on is one that apt knows here.
out="$(apt-get --simulate install "$deb" 2>&1)" || fail "apt-get --simulate install: $out"

# Installed by dpkg into a root of its own, with a database of its own.
root="$scratch/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status"
dpkg_root=(dpkg --root="$root" --force-not-root --force-depends --force-script-chrootless)
out="$("${dpkg_root[@]}" --install "$deb" 2>&1)" || { fail "dpkg --install: $out"; finish; }
# The file-type caches are the triggers' work on a real system, no files of
# the package: they are made from a copy, which leaves the root as dpkg left it.
mkdir -p "$scratch/share"
cp -r "$root/usr/share/mime" "$root/usr/share/applications" "$scratch/share/"
check_installed "$root" "$scratch" "$scratch/share" "$close_window"

out="$("${dpkg_root[@]}" --purge tomelens 2>&1)" || fail "dpkg --purge: $out"
left="$(cd "$root" && find . -mindepth 1 -not -path './var/lib/dpkg*' -not -path ./var/lib -not -path ./var -printf '%P\n')"
[[ -z "$left" ]] || fail "removing the package left behind: $left"
finish
