#!/usr/bin/env bash
# The Debian package that `cpack -G DEB` makes from the build: its contents
# and control fields, what lintian says of it, then installed with dpkg into
# a scratch root, where it must work, and purged, after which nothing of it
# is left; and the same for an upgrade from the previous version's package.
# No user file is changed by any of it.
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
[[ "$(field Version)" == "$(project_version)-1" ]] || fail "Version: $(field Version), not $(project_version)-1"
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

# lintian: no error and no warning. Its notes (--info) are listed in the
# README with their reasons.
if command -v lintian >/dev/null; then
    out="$(lintian --pedantic --tag-display-limit 0 "$deb" 2>&1 | grep -v '^running with root privileges')"
    grep -E '^[EW]: ' <<<"$out" && fail "lintian has errors or warnings"
    grep -q '^E: tomelens: bogus-mail-host' <<<"$out" && fail "the maintainer's address is no address"
else
    fail "lintian is not installed (Debian's lintian)"
fi

# A user's own files in the root, which no step below may change.
make_user_files() {
    local root="$1"
    mkdir -p "$root/home/user/.config/tomelens" "$root/home/user/guides" "$root/home/user/.local/share/applications"
    printf 'a profile' >"$root/home/user/.config/tomelens/MOSS.INI"
    printf 'marked text\r\n' >"$root/home/user/guides/Tomelens.tmp"
    printf '[Default Applications]\napplication/x-tomelens-guide=tomelens.desktop\n' \
        >"$root/home/user/.config/mimeapps.list"
}
user_files() { (cd "$1" && find home -type f -exec sha256sum {} + | sort); }

# Nothing but dpkg's database and the user's files.
check_nothing_left() {
    local root="$1" what="$2" left
    left="$(cd "$root" && find . -mindepth 1 -not -path './var/lib/dpkg*' -not -path ./var/lib -not -path ./var \
            -not -path './home*' -printf '%P\n')"
    [[ -z "$left" ]] || fail "$what left behind: $left"
}

# Installed by dpkg into a root of its own, with a database of its own.
root="$scratch/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status"
make_user_files "$root"
users="$(user_files "$root")"
dpkg_root=(dpkg --root="$root" --force-not-root --force-depends --force-script-chrootless)
out="$("${dpkg_root[@]}" --install "$deb" 2>&1)" || { fail "dpkg --install: $out"; finish; }
# The file-type caches are the triggers' work on a real system, no files of
# the package: they are made from a copy, which leaves the root as dpkg left it.
mkdir -p "$scratch/share"
cp -r "$root/usr/share/mime" "$root/usr/share/applications" "$scratch/share/"
check_installed "$root" "$scratch" "$scratch/share" "$close_window"

out="$("${dpkg_root[@]}" --purge tomelens 2>&1)" || fail "dpkg --purge: $out"
check_nothing_left "$root" "removing the package"
[[ "$(user_files "$root")" == "$users" ]] || fail "installing and removing changed a user's file"

# The previous version's package, as it was laid out (the desktop entry and
# icon named tomelens, no AppStream entry, no copyright file or changelog),
# made from this package's files with the version before: installed, then
# upgraded to this one and purged.
previous="$scratch/previous"
dpkg-deb -R "$deb" "$previous"
(
    cd "$previous/usr/share" || exit 1
    for png in icons/hicolor/*/apps/org.tomelens.tomelens.*; do mv "$png" "${png/org.tomelens.tomelens/tomelens}"; done
    mv applications/org.tomelens.tomelens.desktop applications/tomelens.desktop
    sed -i 's/^Icon=.*/Icon=tomelens/' applications/tomelens.desktop
    rm -r metainfo doc/tomelens/copyright doc/tomelens/changelog.Debian.gz
    cd "$previous" && find usr -type f -exec md5sum {} + >DEBIAN/md5sums
)
sed -i 's/^Version: .*/Version: 0.1.0-1/' "$previous/DEBIAN/control"
out="$(dpkg-deb --root-owner-group --build "$previous" "$scratch/previous.deb" 2>&1)" || fail "dpkg-deb --build: $out"
root="$scratch/upgraded"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status"
dpkg_root=(dpkg --root="$root" --force-not-root --force-depends --force-script-chrootless)
make_user_files "$root"
users="$(user_files "$root")"
out="$("${dpkg_root[@]}" --install "$scratch/previous.deb" 2>&1)" || fail "dpkg --install of 0.1.0-1: $out"
[[ -f "$root/usr/share/applications/tomelens.desktop" && -f "$root/usr/share/icons/hicolor/48x48/apps/tomelens.png" ]] ||
    fail "the previous package did not install its own layout"
out="$("${dpkg_root[@]}" --install "$deb" 2>&1)" || fail "dpkg --install over 0.1.0-1: $out"
[[ "$("${dpkg_root[@]}" -s tomelens 2>/dev/null | sed -n 's/^Version: //p')" == "$(field Version)" ]] ||
    fail "the upgrade did not leave version $(field Version) installed"
# Exactly this version's files: the old icon names went, the old entry
# stayed as this version has it.
check_file_list "$(cd "$root" && find usr -type f -printf '%P\n' | sed 's|^|usr/|' | sort)"
out="$("${dpkg_root[@]}" --verify tomelens 2>&1)"
[[ -z "$out" ]] || fail "dpkg --verify after the upgrade: $out"
check_desktop_entry "$root"
check_appstream "$root" "$scratch"
out="$("${dpkg_root[@]}" --purge tomelens 2>&1)" || fail "dpkg --purge after the upgrade: $out"
check_nothing_left "$root" "purging the upgraded package"
[[ "$(user_files "$root")" == "$users" ]] || fail "upgrading and purging changed a user's file"
finish
