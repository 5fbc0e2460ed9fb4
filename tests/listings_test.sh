#!/usr/bin/env bash
# "fennimore-cli list", "list --by-name" and the JSON listing on every store fixture, on several dates and in
# two date orders, compared line for line with the listings kept in fixtures/listings/. Those
# were written by the program before its loading and sorting were made faster; any change in
# a line or in the order of entries that tie is a fault.
#
# usage: tests/listings_test.sh FENNIMORE_CLI [--write]
#   --write  writes the listings instead of comparing (only to record a deliberate change)
set -euo pipefail
cli=$1
write=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
fixtures=$here/fixtures
expected=$fixtures/listings

work=$(mktemp -d /tmp/fen-listings-XXXXXX)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config
unset FENNIMORE_CONTACTS
# faketime preloads itself, so a sanitizer runtime cannot come first.
export ASAN_OPTIONS=${ASAN_OPTIONS:-}:verify_asan_link_order=0
export FAKETIME_DONT_FAKE_MONOTONIC=1
libfaketime=$(dpkg -L libfaketime | grep '/libfaketime\.so\.1$' | head -n 1)

# Runs a command at noon of the given date. The library is preloaded directly: the faketime
# wrapper's semaphores clash with those other tests leave behind.
at() {
  local date=$1
  shift
  env LD_PRELOAD="$libfaketime" FAKETIME="@$date 12:00:00" "$@"
}

# name and how its store is filled: a registry text file, or contacts read from a vCard path.
stores=(
  "main_window_store reg:main_window_store.reg"
  "listing_ties reg:listing_ties.reg"
  "vcards_all vcf:vcards"
  "vcards_apple vcf:vcards/apple-3.0.vcf"
  "vcards_outlook vcf:vcards/outlook-2.1.vcf"
  "vcards_windows_utf16 vcf:vcards/windows-utf16.vcf"
  "vcards_google vcf:vcards/google/contacts-4.0.vcf"
)
dates=("2005-03-01" "2024-02-29" "2026-12-31")
locales=("en_GB.UTF-8" "en_US.UTF-8")

failed=0
for row in "${stores[@]}"; do
  name=${row%% *}
  source=${row#* }
  export FENNIMORE_SETTINGS=$work/$name.sqlite3
  case $source in
    reg:*) "$cli" import "$fixtures/${source#reg:}" >/dev/null ;;
    # Imported on a fixed date, so that the store is the same on every run.
    vcf:*) at 2020-06-15 "$cli" import-contacts "$fixtures/${source#vcf:}" >/dev/null ;;
  esac
  listing=$work/$name.txt
  : > "$listing"
  for date in "${dates[@]}"; do
    for locale in "${locales[@]}"; do
      for order in "" "--by-name"; do
        echo "## $date $locale ${order:-by-priority}" >> "$listing"
        at "$date" env LC_ALL="$locale" LANG="$locale" "$cli" list $order >> "$listing"
      done
    done
  done
  # The JSON form reads the same fields another way.
  echo "## ${dates[0]} json" >> "$listing"
  at "${dates[0]}" env LC_ALL=en_GB.UTF-8 LANG=en_GB.UTF-8 "$cli" list --format=json >> "$listing"
  if [ "$write" = "--write" ]; then
    cp "$listing" "$expected/$name.txt"
  elif ! diff -u "$expected/$name.txt" "$listing"; then
    echo "FAIL: the listing of $name differs" >&2
    failed=1
  fi
done
exit $failed
