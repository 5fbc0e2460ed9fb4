#!/usr/bin/env bash
# Installs the build into a scratch prefix as `cmake --install --prefix` does and checks what
# lands there: exactly the files install_manifest.txt lists, all of them expected; the desktop
# entry, metadata, systemd units and man pages pass their validators; the icons have their
# sizes; the help page's contents link every section.
# Usage: install_test.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$1
work=$2
fail() {
  echo "install_test: $*" >&2
  exit 1
}
rm -rf "$work"
mkdir -p "$work"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log"

# Exactly the listed files, nothing written beside them.
sort "$build/install_manifest.txt" >"$work/listed"
find "$prefix" ! -type d | sort >"$work/present"
diff -u "$work/listed" "$work/present" || fail "installed files differ from install_manifest.txt"
expected=(
  bin/fennimore bin/fennimore-cli
  share/applications/fennimore.desktop
  share/metainfo/org.fennimore.Fennimore.metainfo.xml
  share/icons/hicolor/scalable/apps/fennimore.svg
  share/fennimore/pxguide.htm
  share/fennimore/de/pxguide.htm share/fennimore/fr/pxguide.htm
  share/man/man1/fennimore.1.gz share/man/man1/fennimore-cli.1.gz
  share/man/de/man1/fennimore.1.gz share/man/fr/man1/fennimore.1.gz
  share/man/de/man1/fennimore-cli.1.gz share/man/fr/man1/fennimore-cli.1.gz
  share/bash-completion/completions/fennimore-cli
  share/zsh/site-functions/_fennimore-cli
  share/fish/vendor_completions.d/fennimore-cli.fish
  share/systemd/user/fennimore-upcoming.service share/systemd/user/fennimore-upcoming.timer
  share/systemd/user/fennimore-publish.service share/systemd/user/fennimore-publish.timer
  share/doc/fennimore/copyright share/doc/fennimore/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/fennimore.png")
  got=$(identify -format '%wx%h' "$prefix/share/icons/hicolor/${size}x${size}/apps/fennimore.png")
  [[ $got == "${size}x${size}" ]] || fail "the ${size} px icon is $got"
done
printf "$prefix/%s\n" "${expected[@]}" | sort | diff -u - "$work/present" ||
  fail "the installed files are not the expected ones"

# Validators: any complaint fails, also the ones they only warn about.
out=$(desktop-file-validate "$prefix/share/applications/fennimore.desktop" 2>&1) || fail "$out"
[[ -z $out ]] || fail "desktop-file-validate: $out"
appstreamcli validate --no-net "$prefix/share/metainfo/org.fennimore.Fennimore.metainfo.xml" ||
  fail "appstreamcli validate failed"
units="$prefix/share/systemd/user"
grep -qx "ExecStart=$prefix/bin/fennimore-cli upcoming --notify" "$units/fennimore-upcoming.service" ||
  fail "the service does not start the installed companion"
grep -qx "ExecStart=$prefix/bin/fennimore-cli publish" "$units/fennimore-publish.service" ||
  fail "the publishing service does not start the installed companion"
mkdir -m 700 "$work/runtime"
out=$(XDG_RUNTIME_DIR="$work/runtime" systemd-analyze verify --user --man=no \
  "$units/fennimore-upcoming.service" "$units/fennimore-upcoming.timer" \
  "$units/fennimore-publish.service" "$units/fennimore-publish.timer" 2>&1) || fail "$out"
[[ -z $out ]] || fail "systemd-analyze verify: $out"
for page in "$prefix"/share/man/man1/*.1.gz "$prefix"/share/man/*/man1/*.1.gz; do
  out=$(zcat "$page" | groff -man -ww -z -K utf8 2>&1)
  [[ -z $out ]] || fail "$page: $out"
done
bash -n "$prefix/share/bash-completion/completions/fennimore-cli" || fail "bash completion"

# The help pages: each section is linked from the contents and each link has its section; a
# translation has the same sections as the English page, so that every anchor the program
# opens is there in every language.
english_sections=$(grep -o '<h[23] id="[^"]*"' "$prefix/share/fennimore/pxguide.htm" | sort)
for page in "$prefix"/share/fennimore/pxguide.htm "$prefix"/share/fennimore/*/pxguide.htm; do
  sections=$(grep -o '<h2 id="[^"]*"' "$page" | sed 's/.*id="//; s/"$//' | sort)
  links=$(grep -o 'href="#[^"]*"' "$page" | sed 's/.*#//; s/"$//' | sort -u)
  [[ $sections == "$links" ]] || fail "$page sections: $(echo $sections), linked: $(echo $links)"
  [[ $(grep -o '<h[23] id="[^"]*"' "$page" | sort) == "$english_sections" ]] ||
    fail "$page does not have the English page's sections"
done

# The installed programs answer without a display and without touching a store.
for program in fennimore fennimore-cli; do
  got=$(env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 \
    FENNIMORE_SETTINGS="$work/none/settings.sqlite3" "$prefix/bin/$program" --version)
  [[ $got =~ ^$program\ [0-9]+\.[0-9]+$ ]] || fail "$program --version: $got"
done
[[ ! -e $work/none ]] || fail "--version created a store"
echo "install_test: ${#expected[@]} files installed and checked"
