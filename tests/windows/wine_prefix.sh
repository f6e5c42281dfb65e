#!/bin/sh
# wine_prefix.sh WINE WINESERVER: makes the tests' wine prefix ($WINEPREFIX)
# with a server of its own that stays until it has been idle for a
# minute, so that the many short wine runs of the tests never race to
# start a new server. (When a server runs already, the second one just
# gives up.) Wine's helper processes live as long as the server: none may
# hold the standard streams of the test.
wine=$1
server=$2
log=$WINEPREFIX.log
mkdir -p "$WINEPREFIX" || exit 1
"$server" -p60 </dev/null >/dev/null 2>&1
if ! "$wine" cmd.exe /c exit </dev/null >"$log" 2>&1; then
  cat "$log"
  echo "wine cannot run in $WINEPREFIX"
  exit 1
fi
