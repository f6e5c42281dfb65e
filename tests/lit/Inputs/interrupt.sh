#!/bin/bash
# interrupt.sh FIFO PROGRAM ARGS...
# Runs PROGRAM ARGS in the current directory with FIFO as a named pipe, sends
# it an interrupt while it waits on that pipe, and prints its exit status.
# The interrupt is SIGINT, or the signal named by SIGNAL (TERM, HUP).
#
# With WAIT_FOR set, the script waits until that file exists (the program
# then waits in opening FIFO, which nobody writes). Without it, the script
# opens FIFO for writing, which returns once the program has opened it; the
# program then waits for its text.
fifo=$1
program=$2
shift 2
rm -f "$fifo" && mkfifo "$fifo"
"$program" "$@" > /dev/null 2>&1 &
pid=$!
if [ -n "$WAIT_FOR" ]; then
  for _ in $(seq 1 1200); do
    [ -e "$WAIT_FOR" ] && break
    sleep 0.05
  done
else
  exec 3> "$fifo"
fi
kill -"${SIGNAL:-INT}" $pid
# A program that ignores the interrupt must not hang the test.
for _ in $(seq 1 200); do
  kill -0 $pid 2> /dev/null || break
  sleep 0.05
done
if kill -0 $pid 2> /dev/null; then
  kill -KILL $pid
  echo "$program ignored the interrupt"
fi
wait $pid
echo "status $?"
