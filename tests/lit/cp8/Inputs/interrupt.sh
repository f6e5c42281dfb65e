#!/bin/bash
# Runs "cp8 ARGS..." in the current directory with wait.h as a FIFO, sends
# it an interrupt while it waits on that FIFO, and prints its exit status.
#
# cp8 sets up its interrupt handling first of all. With WAIT_FOR set, the
# script waits until that file exists, and cp8 then waits in opening wait.h,
# which nobody writes. Without it, the script opens wait.h for writing,
# which waits until cp8 opens it, and cp8 then waits for a line.
rm -f wait.h && mkfifo wait.h
cp8 "$@" > /dev/null 2>&1 &
pid=$!
if [ -n "$WAIT_FOR" ]; then
  for _ in $(seq 1 1200); do
    [ -e "$WAIT_FOR" ] && break
    sleep 0.05
  done
else
  exec 3> wait.h
fi
kill -INT $pid
# A cp8 that ignores the interrupt must not hang the test.
for _ in $(seq 1 200); do
  kill -0 $pid 2> /dev/null || break
  sleep 0.05
done
if kill -0 $pid 2> /dev/null; then
  kill -KILL $pid
  echo "cp8 ignored the interrupt"
fi
wait $pid
echo "status $?"
