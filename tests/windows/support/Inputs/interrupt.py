# Runs a command, waits until it has created the file READY, sends it the
# interrupt signal (which wine turns into Ctrl-C) and prints its status:
#   interrupt.py READY COMMAND ARGUMENT...
import os
import signal
import subprocess
import sys
import time

ready, command = sys.argv[1], sys.argv[2:]
child = subprocess.Popen(command)
for _ in range(200):
    if os.path.exists(ready) or child.poll() is not None:
        break
    time.sleep(0.05)
if child.poll() is None:
    child.send_signal(signal.SIGINT)
print("status %d" % child.wait())
