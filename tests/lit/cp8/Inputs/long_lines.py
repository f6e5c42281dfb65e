# Writes a source with an overlong physical line (line 2) and a logical
# line of more than 16384 characters made of lines 4 and 5.
import sys

sys.stdout.write("int a;\n" + "x" * 30000 + "\nint b;\n" + "y" * 9000 + "\\\n" + "z" * 8000 + "\nint c;\n")
