#include "parser/float_constants.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "parser/diagnostics.h"

// Every step must round to double alone: no wider intermediate results
// and no fused multiply-add (the build turns contraction off for this
// file), or hosts would disagree in the last bit.
static_assert(std::numeric_limits<double>::is_iec559, "floating constants need IEEE doubles");
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD != 0
#error "floating constants need double arithmetic without excess precision"
#endif

namespace parser {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Exponent digits beyond this magnitude change nothing but the message.
constexpr int EXPONENT_CAP = 100000;

}  // namespace

double scale_by_power_of_ten(double value, int n) {
  if (value == 0) return value;
  const bool divide = n < 0;
  const unsigned magnitude = divide ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
  auto apply = [&](double power) { value = divide ? value / power : value * power; };
  for (unsigned bit = 0; bit < 8; ++bit)
    if ((magnitude >> bit) & 1) apply(POWER_OF_TEN_TABLE[bit]);
  for (unsigned rest = magnitude >> 8; rest > 0; --rest) apply(POWER_OF_TEN_TABLE[8]);
  return value;
}

double convert_floating_constant(std::string_view text, Diagnostics& diagnostics) {
  std::size_t pos = 0;
  double value = 0;
  bool overflow_reported = false;
  for (; pos < text.size() && is_digit(text[pos]); ++pos) {
    value = value * 10;
    value = value + (text[pos] - '0');
  }

  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    double fraction = 0;
    double divisor = 1;
    for (; pos < text.size() && is_digit(text[pos]); ++pos) {
      // Once the divisor would leave the doubles, later digits are below
      // anything a double holds; taking them would make the quotient
      // infinity over infinity.
      if (divisor * 10 > DBL_MAX) continue;
      fraction = fraction * 10;
      fraction = fraction + (text[pos] - '0');
      divisor = divisor * 10;
    }
    value = value + fraction / divisor;
  }

  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    int exponent = 0;
    const std::size_t digits = pos;
    for (; pos < text.size() && is_digit(text[pos]); ++pos)
      exponent = std::min(exponent * 10 + (text[pos] - '0'), EXPONENT_CAP);
    if (pos == digits) {
      diagnostics.report("missing exponent in real");
    } else if (exponent > EXPONENT_LIMIT) {
      diagnostics.report("exponent overflow in real");
      overflow_reported = true;
    } else {
      value = scale_by_power_of_ten(value, negative ? -exponent : exponent);
    }
  }
  // A value beyond the largest double (very many digits, or an exponent
  // that leaves the range) is reported too, and the largest double stands
  // for it, so that no infinity reaches the folding of constants.
  if (!std::isfinite(value)) {
    if (!overflow_reported) diagnostics.report("exponent overflow in real");
    value = DBL_MAX;
  }

  if (pos < text.size() && (text[pos] == 'f' || text[pos] == 'F' || text[pos] == 'l' || text[pos] == 'L')) ++pos;
  if (pos < text.size()) diagnostics.report("bad real constant %.*s", static_cast<int>(text.size()), text.data());
  return value;
}

}  // namespace parser
