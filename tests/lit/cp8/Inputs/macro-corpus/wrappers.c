/* Wrapper macros of the kind embedded code is written with: registers and
   bits, min and max, logging, names and strings made from arguments. */
#define REG8(addr) (*(volatile unsigned char *)(addr))
#define PORTA_ODR REG8(0x5000)
#define PORTA_DDR REG8(0x5002)
#define BIT(n) (1 << (n))
#define SET_BIT(reg, n) ((reg) |= BIT(n))
#define CLEAR_BIT(reg, n) ((reg) &= ~BIT(n))
/* The chosen argument is evaluated twice, so arguments must have no side effects; CLAMP nests MAX
   in it and repeats x further. */
#define MIN(a, b) ((a) < (b) ? (a) : (b))
#define MAX(a, b) ((a) > (b) ? (a) : (b))
#define CLAMP(x, lo, hi) MIN(MAX(x, lo), hi)
#define ABS(x) ((x) < 0 ? -(x) : (x))
#define ARRAY_SIZE(a) (sizeof(a) / sizeof((a)[0]))
#define CAT(a, b) a ## b
#define XCAT(a, b) CAT(a, b)
#define STR(x) #x
/* Expands the argument before STR quotes it: XSTR(VERSION) is "4", STR(VERSION) is "VERSION". */
#define XSTR(x) STR(x)
#define VERSION 4
#define LOG(level, msg) log_write(level, __LINE__, msg)
/* The prefix joins msg as adjacent string literals, so msg must be a literal. */
#define LOG_ERROR(msg) LOG(3, "error: " msg)
#define UNUSED(x) (void)(x)
#define DECLARE_COUNTER(name) static int CAT(name, _count) = 0
/* args brings its own parentheses, and the call forms only on rescanning: CALL(TWICE, (INC, 3))
   becomes TWICE (INC, 3), then INC(INC(3)), which is 5. */
#define CALL(f, args) f args
#define APPLY(f, x) f(x)
#define TWICE(f, x) f(f(x))
#define INC(x) ((x) + 1)

CASE_registers
SET_BIT(PORTA_ODR, 3); CLEAR_BIT(PORTA_DDR, 7);
CASE_min_max
v[0] = CLAMP(v[1], 0, 100) + ABS(-v[2]) + MAX(MIN(1, 2), MIN(3, 4));
v[1] = ARRAY_SIZE(v);
CASE_logging
LOG_ERROR("bad state"); LOG(1, XSTR(VERSION));
CASE_names
UNUSED(v);
DECLARE_COUNTER(frames);
CALL(printf, ("%d\n", XCAT(VERSION, 0)));
puts(XSTR(VERSION) STR(VERSION));
CASE_apply
v[2] = TWICE(INC, 1) + APPLY(INC, APPLY(INC, 2)) + CALL(TWICE, (INC, 3));
