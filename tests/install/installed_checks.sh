# What a user gets from an installation under ROOT/usr, checked as the user
# meets it. Sourced by the install and package tests; each check says what
# is wrong and the test fails at its end when any did.

failures=0
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
guide_type=application/x-tomelens-guide
programs=(tomelens tomelens-dump tomelens-grep tomelens-html tomelens-make)

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

finish() {
    if [[ $failures -ne 0 ]]; then
        echo "$failures check(s) failed"
        exit 1
    fi
    echo "all checks passed"
}

# Every file of installed_files.txt and nothing else.
check_file_list() {
    local listed="$1" expected
    expected="$(grep -v '^#' "$here/installed_files.txt" | sort)"
    if [[ "$listed" != "$expected" ]]; then
        fail "the installed files differ from installed_files.txt (< expected, > installed):"
        diff <(echo "$expected") <(echo "$listed") | grep '^[<>]'
    fi
}

# Each PNG of the icon theme is as large as the folder it is in says.
check_icons() {
    local root="$1" size png
    for size in 16 32 48 64 128 256; do
        png="$root/usr/share/icons/hicolor/${size}x${size}/apps/tomelens.png"
        grep -q "^PNG image data, $size x $size," <<<"$(file -b "$png")" ||
            fail "$png is not a $size x $size PNG: $(file -b "$png")"
    done
    grep -q SVG <<<"$(file -b "$root/usr/share/icons/hicolor/scalable/apps/tomelens.svg")" ||
        fail "the scalable icon is no SVG"
}

# The programs run from where they are installed and agree with the
# installed sample guide: tomelens-make builds it again from its source.
check_programs() {
    local root="$1" scratch="$2" bin="$1/usr/bin" examples="$1/usr/share/doc/tomelens/examples" p out
    local version
    version="$(sed -n 's/^project(Tomelens VERSION \([0-9.]*\).*/\1/p' "$here/../../CMakeLists.txt")"
    for p in "${programs[@]}"; do
        out="$(timeout 20 "$bin/$p" --version 2>&1)"
        [[ "$out" == "$p $version" ]] || fail "$p --version says '$out', not '$p $version'"
    done
    out="$("$bin/tomelens-dump" info "$examples/tomelens-tour.ng" 2>&1)" ||
        fail "tomelens-dump info on the installed sample guide: $out"
    grep -q '^magic: NG' <<<"$out" || fail "tomelens-dump info shows no magic NG: $out"
    out="$("$bin/tomelens-make" "$examples/tomelens-tour.ngs" -o "$scratch/tour.ng" 2>&1)" ||
        fail "tomelens-make on the installed sample source: $out"
    cmp -s "$scratch/tour.ng" "$examples/tomelens-tour.ng" ||
        fail "the installed sample guide is not the one its installed source builds"
    out="$("$bin/tomelens-html" "$examples/tomelens-tour.ng" -o "$scratch/site" 2>&1)" ||
        fail "tomelens-html on the installed sample guide: $out"
    [[ -s "$scratch/site/tomelens-tour/index.html" && -s "$scratch/site/tomelens-mono.woff" ]] ||
        fail "tomelens-html wrote no site of the installed sample guide"
}

# Each manual page reads without a complaint of man or groff, and says what
# its program's --help says.
check_manual_pages() {
    local root="$1" scratch="$2" p page text help
    for p in "${programs[@]}"; do
        page="$root/usr/share/man/man1/$p.1.gz"
        text="$(env -u MAN_KEEP_FORMATTING -u MANOPT MANWIDTH=80 man --warnings -l "$page" 2>"$scratch/man.err")"
        [[ -s "$scratch/man.err" ]] && fail "man -l $p.1.gz complains: $(cat "$scratch/man.err")"
        grep -q "^NAME" <<<"$text" || fail "man -l $p.1.gz shows no NAME section"
        help="$(timeout 20 "$root/usr/bin/$p" --help 2>&1)"
        # Both are the same page at 80 columns; spaces may differ.
        [[ "$(tr -s ' \n' <<<"$text")" == "$(tr -s ' \n' <<<"$help")" ]] ||
            fail "man $p and $p --help differ:$(diff <(tr -s ' ' <<<"$help") <(tr -s ' ' <<<"$text") | head -20)"
    done
}

check_desktop_entry() {
    local root="$1" out
    out="$(desktop-file-validate "$root/usr/share/applications/tomelens.desktop" 2>&1)" ||
        fail "desktop-file-validate: $out"
    [[ -z "$out" ]] && return
    fail "desktop-file-validate has something to say: $out"
}

# The file type of guides, as a file manager tells it: by content when the
# name has no extension, by extension otherwise; and Tomelens opens it.
# SHARE holds the installed mime/ and applications/, whose caches are made
# here as the triggers of shared-mime-info and desktop-file-utils make them.
check_file_type() {
    local root="$1" scratch="$2" share="$3" sample="$1/usr/share/doc/tomelens/examples/tomelens-tour.ng"
    local name expected got out
    mkdir -p "$scratch/files" "$scratch/home" "$scratch/data"
    # Only the installed database and the system's; no desktop's own tool.
    local env=(env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID
               HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/home/.config"
               XDG_DATA_DIRS="$share:/usr/share")
    out="$("${env[@]}" update-mime-database "$share/mime" 2>&1)" || fail "update-mime-database: $out"
    [[ -z "$out" ]] || fail "update-mime-database has something to say: $out"
    out="$("${env[@]}" update-desktop-database "$share/applications" 2>&1)" || fail "update-desktop-database: $out"

    cp "$sample" "$scratch/files/guide"
    cp "$sample" "$scratch/files/SAMPLE.NG"
    { printf 'EH'; tail -c +3 "$sample"; } >"$scratch/files/older"
    printf 'Notes, not a guide\n' >"$scratch/files/notes"
    local cases=(
        "guide:$guide_type"        # no extension: the magic "NG"
        "older:$guide_type"        # the magic "EH"
        "SAMPLE.NG:$guide_type"    # the extension in capitals
        "notes:text/plain"         # text is not taken for a guide
    )
    local c
    for c in "${cases[@]}"; do
        name="${c%%:*}"
        expected="${c#*:}"
        got="$("${env[@]}" xdg-mime query filetype "$scratch/files/$name" 2>&1)"
        [[ "$got" == "$expected" ]] || fail "xdg-mime query filetype $name: '$got', not $expected"
        got="$("${env[@]}" gio info -a standard::content-type "$scratch/files/$name" 2>&1 |
               sed -n 's/^ *standard::content-type: //p')"
        [[ "$got" == "$expected" ]] || fail "gio info $name: content type '$got', not $expected"
    done
    got="$("${env[@]}" xdg-mime query default "$guide_type" 2>&1)"
    [[ "$got" == "tomelens.desktop" ]] || fail "xdg-mime query default $guide_type: '$got', not tomelens.desktop"
    # A tomelens: link in a browser or an editor opens the viewer too.
    got="$("${env[@]}" xdg-mime query default x-scheme-handler/tomelens 2>&1)"
    [[ "$got" == "tomelens.desktop" ]] || fail "xdg-mime query default x-scheme-handler/tomelens: '$got', not tomelens.desktop"
}

# The installed viewer as a user starts it on a display, from a directory
# of his own with no help library in it and no HELP to point to one: F1
# finds the installed help library, and Ctrl+V saves the options in the
# user's configuration directory. Nothing is written beside the program.
check_viewer() {
    local root="$1" scratch="$2" close_window="$3" bin="$1/usr/bin" before out
    local sample="$1/usr/share/doc/tomelens/examples/tomelens-tour.ng" title="Tomelens: a guided tour"
    local profile="$scratch/user/home/.config/tomelens/MOSS.INI"
    mkdir -p "$scratch/user/home" "$scratch/user/cwd"
    before="$(ls -A "$bin")"
    local script="cd '$scratch/user/cwd' || exit 1; closed=0
        timeout 60 '$bin/tomelens' '$sample' & pid=\$!
        timeout 30 xdotool search --sync --onlyvisible --name '^$title\$' >/dev/null; sleep 1
        xdotool key F1
        '$close_window' 'Tomelens Help Window' 30000 || closed=1
        xdotool key ctrl+v
        for i in \$(seq 100); do [ -f '$profile' ] && break; sleep 0.1; done
        '$close_window' '$title' 30000 || closed=1
        [ \$closed -eq 0 ] || kill \$pid; wait \$pid; echo \"closed=\$closed exit=\$?\""
    out="$(env -u HELP -u DPATH HOME="$scratch/user/home" XDG_CONFIG_HOME="$scratch/user/home/.config" \
           QT_QPA_PLATFORM=xcb ASAN_OPTIONS="${ASAN_OPTIONS:-}:strict_string_checks=0" \
           xvfb-run -a -s '-screen 0 1024x768x24' sh -c "$script" 2>&1)"
    [[ "$out" == *"closed=0 exit=0" ]] ||
        fail "the installed viewer did not show its help window on F1 and close: $out"
    [[ -f "$profile" ]] || fail "Ctrl+V saved no profile in the configuration directory: $out"
    [[ "$(ls -A "$bin")" == "$before" ]] || fail "the viewer wrote beside itself: $(ls -A "$bin")"
    [[ -z "$(ls -A "$scratch/user/cwd")" ]] || fail "the viewer wrote into the current directory: $(ls -A "$scratch/user/cwd")"
}

#   check_installed ROOT SCRATCH SHARE CLOSE_WINDOW
check_installed() {
    local root="$1" scratch="$2" share="$3" close_window="$4"
    check_icons "$root"
    check_programs "$root" "$scratch"
    check_manual_pages "$root" "$scratch"
    check_desktop_entry "$root"
    check_file_type "$root" "$scratch" "$share"
    check_viewer "$root" "$scratch" "$close_window"
}
