#!/bin/bash
# Runs "ca8 ARGS..." in the current directory while wait.inc is a FIFO:
# once ca8 has opened it (the script's own open for writing returns then),
# ca8 waits for its text, and the script interrupts it there and prints its
# exit status.
rm -f wait.inc && mkfifo wait.inc
ca8 "$@" > /dev/null 2>&1 &
pid=$!
exec 3> wait.inc
kill -INT $pid
# A ca8 that ignores the interrupt must not hang the test.
for _ in $(seq 1 200); do
  kill -0 $pid 2> /dev/null || break
  sleep 0.05
done
if kill -0 $pid 2> /dev/null; then
  kill -KILL $pid
  echo "ca8 ignored the interrupt"
fi
wait $pid
echo "status $?"
