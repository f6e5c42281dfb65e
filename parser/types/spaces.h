// The STM8's memory spaces as the source gives them: "@" modifiers on
// declarations and pointers, the default spaces that -m and "#pragma
// space" set per declaration class, and the pragmas that place things:
// "#pragma space" (defaults), "#pragma section" (the current code, data or
// constant section) and "#pragma attribute" (attributes for a declaration
// that follows later).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "parser/preprocessor.h"
#include "parser/records/records.h"

namespace parser {

struct Parser;

// What a section pragma asks of the intermediate-code writer, in this
// order: the user space modifiers not yet announced, the objects declared
// but not yet written (before an uninitialised-data section), the pending
// constant pool (before a constant section), and the section record.
class SectionOutput {
 public:
  virtual ~SectionOutput() = default;
  virtual void announce_space_modifiers() = 0;
  virtual void write_pending_objects() = 0;
  virtual void flush_constant_pool() = 0;
  virtual void write_section_record(std::uint16_t word, std::string_view name) = 0;
};

// The entries of a default-space table, by declaration class.
enum class DefaultClass : std::uint8_t {
  external,  // file-scope objects and functions without class, extern, any other class
  static_,
  local,    // auto, register, parameters, register parameters
  pointee,  // what a pointer points to
};
DefaultClass default_class_of(StorageClass storage);

using DefaultSpaceTable = std::array<std::uint16_t, 4>;

class SpaceModel final : public PlacementPragmas {
 public:
  // A user modifier takes the next lower bit: at most eight per unit.
  static constexpr int MAX_USER_MODIFIERS = 8;

  explicit SpaceModel(Parser& parser) : parser_(parser) {}
  SpaceModel(const SpaceModel&) = delete;
  SpaceModel& operator=(const SpaceModel&) = delete;

  // Makes the six built-in modifiers and turns the predefined double into
  // float. Once per run, before the first declaration.
  void init_space_modifiers();
  // After "@": reads one modifier and ORs its bits into the word.
  void parse_space_modifier(std::uint16_t& word);
  // The -m value: data defaults in its high byte, function defaults in its
  // low byte, each as the high byte of a space word.
  void apply_model_option(unsigned value);
  // The word completed with the defaults of the class and the type kind.
  std::uint16_t apply_default_space(std::uint16_t word, StorageClass storage, TypeKind kind) const;

  bool pragma_space(TokenList& operands) override;
  bool pragma_section(TokenList& operands) override;
  bool pragma_attribute(TokenList& operands) override;
  bool inside_function_body() const override { return in_function_body; }

  // For each new file-scope declaration: the entry of its name, if any.
  void apply_pragma_attribute(Symbol& declaration);
  // How a declaration's type fits an attribute entry's. The pointee spaces
  // of the entry are added to the declaration's on the way.
  enum class AttributeFit { fits, pointer_space, missing_prototype, arguments, type };
  AttributeFit check_attribute_type(const Type* attribute, Type* declaration);

  const DefaultSpaceTable& data_table() const { return data_table_; }
  const DefaultSpaceTable& function_table() const { return function_table_; }
  const DefaultSpaceTable& const_table() const;

  // The modifiers, the newest first: the built-in ones carry mark::DECLARED,
  // the user ones get it once announced in the intermediate code.
  Symbol* space_modifier_list = nullptr;
  // The "#pragma attribute" entries.
  Symbol* attribute_list = nullptr;
  // The space word of the function being defined.
  std::uint16_t current_function_space = 0;
  bool in_function_body = false;
  // Null until the intermediate-code writer exists: a section pragma then
  // ends the run with a message.
  SectionOutput* section_output = nullptr;

 private:
  enum class ConstTable { data, function, separate };

  // After the class and brackets of "#pragma space": the new word.
  std::uint16_t read_space_word();

  Parser& parser_;
  DefaultSpaceTable data_table_{};
  DefaultSpaceTable function_table_{};
  DefaultSpaceTable separate_const_table_{};
  // Const objects go where code goes until "#pragma space const" says
  // otherwise.
  ConstTable const_table_ = ConstTable::function;
  // The constant sections named so far; 0 is the default one.
  std::map<std::string, std::uint32_t, std::less<>> const_sections_;
};

}  // namespace parser
