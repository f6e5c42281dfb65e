// A test-only receiver of data definitions: each record as a short text.
#pragma once

#include <cstdio>
#include <string>

#include "parser/initialisers/data_output.h"
#include "parser/records/records.h"
#include "parser/literal_pool.h"
#include "parser/names.h"

namespace parser_test {

// Each override appends one entry closed by ";" to the shared log, so the order of calls is the
// order of the text and a test can compare a whole definition as one string. Nothing here empties
// the log, so entries of successive definitions run together until the user of the recorder clears
// it.
class DataRecorder : public parser::DataOutput {
 public:
  void write_space_declarations() override { log += "space;"; }
  void write_external_reference(const parser::Symbol& symbol) override { log += "xref " + name(symbol) + ";"; }
  void write_data_head(const parser::Symbol& symbol) override { log += "head " + name(symbol) + ";"; }
  // The item size joins the word and the value follows a blank: size 2 with value 5 gives "int2
  // 5;".
  void write_int_item(unsigned size, std::int32_t value) override {
    log += "int" + std::to_string(size) + " " + std::to_string(value) + ";";
  }
  void write_float_item(unsigned size, double value) override {
    // %g keeps six significant digits, so the longest text, such as "-1.23457e+308" with its
    // prefix, fits in the 40 bytes.
    char text[40];
    std::snprintf(text, sizeof text, "float%u %g;", size, value);
    log += text;
  }
  // The bytes are copied by length, so a zero byte stays in the log; quotes inside are not
  // escaped.
  void write_string_data(std::string_view bytes) override { log += "string \"" + std::string(bytes) + "\";"; }
  void write_zero_fill(std::uint32_t count) override { log += "fill " + std::to_string(count) + ";"; }
  void write_address_constant(const parser::ExprNode& constant, unsigned size) override {
    log += "addr" + std::to_string(size) + " ";
    if (constant.has_leaf(parser::leaf::NAMED))
      log += "&" + name(*constant.symbol);
    else if (constant.has_leaf(parser::leaf::LITERAL))
      log += "literal";
    // A zero offset is dropped only after a name or literal: plain x gives "&x", x with offset 4
    // gives "&x+4", and a bare number 0 still shows as "+0".
    if (constant.value != 0 || !constant.has_leaf(parser::leaf::NAMED | parser::leaf::LITERAL))
      log += "+" + std::to_string(constant.value);
    log += ";";
  }
  void write_pool_label(std::uint32_t label) override { log += "pool " + std::to_string(label) + ";"; }
  void write_data_end() override { log += "end;"; }

  std::string log;

 private:
  // A symbol without a name gives empty text, so its entry reads "head ;".
  static std::string name(const parser::Symbol& symbol) {
    return symbol.name != nullptr ? symbol.name->text : std::string();
  }
};

}  // namespace parser_test
