/* Execution tests of compiled C: EXPECT(want, got) records the first case
   whose value differs: its line and both values, which the runner reads
   back (_bad_line, _bad_want, _bad_got); main returns the line. */
int bad_line;
long bad_want, bad_got;
void expect(long want, long got, int line)
{
	if (want != got && bad_line == 0) {
		bad_line = line;
		bad_want = want;
		bad_got = got;
	}
}
#define EXPECT(want, got) expect(want, got, __LINE__)
