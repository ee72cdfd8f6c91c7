#!/bin/sh
# Installs what a fresh Debian machine lacks to build and test Ledgerly.
need=""
command -v cmake >/dev/null 2>&1 || need="$need cmake"
command -v g++ >/dev/null 2>&1 || need="$need g++"
command -v make >/dev/null 2>&1 || need="$need make"
command -v tmux >/dev/null 2>&1 || need="$need tmux"
[ -f /usr/include/ncursesw/curses.h ] || [ -f /usr/include/ncurses.h ] || need="$need libncurses-dev"
[ -f /usr/include/gtest/gtest.h ] || need="$need libgtest-dev"
# The printouts' PDFs are written with libharu, a maintained PDF writer.
[ -f /usr/include/hpdf.h ] || need="$need libhpdf-dev"
[ -f /usr/include/zlib.h ] || need="$need zlib1g-dev"
# Bank statements in OFX and QFX are read with libofx (found through pkg-config).
command -v pkg-config >/dev/null 2>&1 || need="$need pkg-config"
[ -f /usr/include/libofx/libofx.h ] || need="$need libofx-dev"
# `make test` alone: the journal export's tests read the journal back with both plain-text
# accounting tools, and the clock test crosses midnight under faketime.
if [ "$1" = test ]; then
  command -v hledger >/dev/null 2>&1 || need="$need hledger"
  command -v ledger >/dev/null 2>&1 || need="$need ledger"
  command -v faketime >/dev/null 2>&1 || need="$need faketime"
  # The install tests render the man page and complete words with bash-completion.
  command -v man >/dev/null 2>&1 || need="$need man-db"
  [ -f /usr/share/bash-completion/bash_completion ] || need="$need bash-completion"
  # The printing tests read the PDFs back (pdfinfo, pdftotext) and print through a private spooler
  # with a PDF queue (cupsd lives outside a user's PATH; the PDF backend is readable by root alone).
  command -v pdftotext >/dev/null 2>&1 || need="$need poppler-utils"
  [ -e /usr/sbin/cupsd ] || need="$need cups"
  [ -e /usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd ] || need="$need cups-filters"
  [ -e /usr/lib/cups/backend/cups-pdf ] || need="$need printer-driver-cups-pdf"
fi
# CI also builds with clang and checks the Debian package, its man page and its completion.
if [ "$1" = ci ]; then
  command -v clang++ >/dev/null 2>&1 || need="$need clang"
fi
if [ "$1" = ci ] || [ "$1" = deb ]; then
  command -v dpkg-shlibdeps >/dev/null 2>&1 || need="$need dpkg-dev"
fi
# `make fuzz` alone needs clang and its libFuzzer runtime.
if [ "$1" = fuzz ]; then
  command -v clang++ >/dev/null 2>&1 || need="$need clang"
  [ -n "$(find /usr/lib/llvm-* -name "libclang_rt.fuzzer*.a" 2>/dev/null | head -n 1)" ] || need="$need libclang-rt-dev"
fi
[ -z "$need" ] && exit 0
if [ "$(id -u)" = 0 ]; then SUDO=""; elif command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else SUDO="none"; fi
if [ "$SUDO" = none ] || ! command -v apt-get >/dev/null 2>&1; then
  echo "Ledgerly needs:$need"
  echo "Install them with: sudo apt-get install -y$need"
  exit 1
fi
echo "Installing:$need"
$SUDO apt-get update -qq && $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $need
