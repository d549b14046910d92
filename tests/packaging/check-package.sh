#!/usr/bin/env bash
# Checks what the desktop and Debian get from the project, with the distribution's
# own tools. Exit 77 (a skip for CTest) when the tool of a check is not installed.
#   check-package.sh desktop FILE.desktop
#   check-package.sh metainfo FILE.metainfo.xml
#   check-package.sh deb BUILD_DIR WORK_DIR
set -euo pipefail

need() {
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed"
      exit 77
    fi
  done
}

fail() {
  echo "FAIL: $*"
  exit 1
}

case "$1" in
desktop)
  need desktop-file-validate
  desktop-file-validate "$2"
  grep -qx 'Categories=Office;Finance;' "$2" || fail "categories are not Office;Finance"
  ;;
metainfo)
  need appstreamcli
  appstreamcli validate --no-net "$2"
  grep -q '<screenshot type="default">' "$2" || fail "no screenshot"
  ;;
deb)
  need cpack dpkg-deb dpkg-shlibdeps
  build="$2"
  work="$3"
  rm -rf "$work"
  mkdir -p "$work"
  (cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log") || {
    cat "$work/cpack.log"
    fail "cpack -G DEB"
  }
  deb=$(ls "$work"/vodiri2_*.deb)
  contents=$(dpkg-deb --contents "$deb")
  for path in ./usr/bin/VODIri2 ./usr/bin/vodiri2-menu \
    ./usr/share/applications/br.com.vodiri.vodiri2.desktop \
    ./usr/share/metainfo/br.com.vodiri.vodiri2.metainfo.xml \
    ./usr/share/icons/hicolor/48x48/apps/br.com.vodiri.vodiri2.png \
    ./usr/share/icons/hicolor/64x64/apps/br.com.vodiri.vodiri2.png; do
    grep -q " $path\( \|$\)" <<<"$contents" || fail "$path missing from the package"
  done
  # Dependencies come from the binary, plus what Qt loads at run time.
  depends=$(dpkg-deb -f "$deb" Depends)
  for lib in libqt6widgets6 libqt6sql6-sqlite qt6-qpa-plugins libsqlite3-0; do
    grep -q "$lib" <<<"$depends" || fail "$lib is not a dependency: $depends"
  done

  root="$work/root"
  dpkg-deb -x "$deb" "$root"
  # The menu entry starts the launcher, which runs the program in ~/VODIri, made
  # when missing. A stand-in program records where it was started.
  exec_line=$(grep '^Exec=' "$root/usr/share/applications/br.com.vodiri.vodiri2.desktop")
  [ "$exec_line" = "Exec=vodiri2-menu" ] || fail "menu entry runs $exec_line"
  fake="$work/fakebin"
  mkdir -p "$fake" "$work/home"
  cp "$root/usr/bin/vodiri2-menu" "$fake/"
  printf '#!/bin/sh\npwd > "%s/started-in"\n' "$work" >"$fake/VODIri2"
  chmod +x "$fake/VODIri2"
  (cd / && HOME="$work/home" PATH="$fake:$PATH" vodiri2-menu)
  [ "$(cat "$work/started-in")" = "$work/home/VODIri" ] ||
    fail "started in $(cat "$work/started-in"), not in ~/VODIri"
  # A second start finds the folder there.
  (cd / && HOME="$work/home" PATH="$fake:$PATH" vodiri2-menu)

  if command -v appstreamcli >/dev/null; then
    appstreamcli validate-tree --no-net "$root"
  else
    echo "appstreamcli not installed: the installed tree is not checked"
  fi
  if command -v lintian >/dev/null; then
    lintian --fail-on error,warning "$deb"
  else
    echo "lintian not installed: the package is not checked by it"
  fi
  ;;
*)
  fail "unknown check $1"
  ;;
esac
echo "OK: $1"
