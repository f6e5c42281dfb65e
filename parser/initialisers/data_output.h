// Where data definitions go: the head of an object, its items in the order
// of its bytes, and its end. Initialisers and the lowering of function
// bodies (uninitialised local statics, local external references) write
// through this interface; the intermediate-code writer implements it.
#pragma once

#include <cstdint>
#include <string_view>

namespace parser {

struct ExprNode;
struct Symbol;

class DataOutput {
 public:
  virtual ~DataOutput() = default;

  // Announces the user space modifiers not announced yet.
  virtual void write_space_declarations() = 0;
  // A reference to an external name declared inside a function.
  virtual void write_external_reference(const Symbol& symbol) = 0;
  // The head of the symbol's data definition.
  virtual void write_data_head(const Symbol& symbol) = 0;
  // An integer of 1 to 4 bytes; the value is already cut to its type.
  virtual void write_int_item(unsigned size, std::int32_t value) = 0;
  virtual void write_float_item(unsigned size, double value) = 0;
  // The bytes of a string; a zero byte after them is implied.
  virtual void write_string_data(std::string_view bytes) = 0;
  virtual void write_zero_fill(std::uint32_t count) = 0;
  // An address constant (a named or literal leaf with its offset, or an
  // integer constant) in 1, 2 or 3 bytes.
  virtual void write_address_constant(const ExprNode& constant, unsigned size) = 0;
  // Defines a constant-pool label at the current place of the data.
  virtual void write_pool_label(std::uint32_t label) = 0;
  virtual void write_data_end() = 0;
};

// Data that nothing will read: an @inline body is parsed once when it is
// recorded, and what it defines then is defined again by each expansion.
class DiscardedData final : public DataOutput {
 public:
  void write_space_declarations() override {}
  void write_external_reference(const Symbol&) override {}
  void write_data_head(const Symbol&) override {}
  void write_int_item(unsigned, std::int32_t) override {}
  void write_float_item(unsigned, double) override {}
  void write_string_data(std::string_view) override {}
  void write_zero_fill(std::uint32_t) override {}
  void write_address_constant(const ExprNode&, unsigned) override {}
  void write_pool_label(std::uint32_t) override {}
  void write_data_end() override {}
};

}  // namespace parser
