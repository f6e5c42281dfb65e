# status.sh COMMAND...: runs the command, then prints its exit status.
"$@"
echo "status $?"
