// The keyword table: directives, mnemonics and macros, looked up without
// regard to case (names are stored in lower case).
//
// A macro may redefine a directive or a mnemonic: the macro then comes
// first and keeps the earlier keyword behind it (shadowed), so that the
// earlier one can still be reached and comes back when macros are dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace assembler {

struct Assembler;
struct MacroDefinition;  // the macro facility's recorded body

namespace keyword_flag {
inline constexpr std::uint8_t DIRECTIVE = 0x01;
inline constexpr std::uint8_t NEEDS_LABEL = 0x02;      // the label is the directive's operand
inline constexpr std::uint8_t INSTRUCTION = 0x04;      // first_row names the opcode rows
inline constexpr std::uint8_t MACRO = 0x08;            // macro holds the body
inline constexpr std::uint8_t ENDS_BODY = 0x10;        // endm, endr
inline constexpr std::uint8_t NOT_LISTED = 0x20;       // the line is not listed
inline constexpr std::uint8_t IN_SKIPPED_CODE = 0x40;  // runs inside skipped conditional code
inline constexpr std::uint8_t DEBUG = 0x80;            // debug directive
}  // namespace keyword_flag

// The handler of a directive. Names that share a handler tell themselves
// apart by the keyword's value.
enum class Directive : std::uint8_t {
  None,
  Define,       // equ, set, #define
  If,           // if family; value: the test
  Else,
  Endif,
  Fail,
  Messg,
  Include,
  Align,        // value 1 align, 0 even
  Base,
  Dc,           // value: item size
  Dcb,          // value: item size
  Ds,           // value: log2 of the item size
  Org,
  Offset,
  SaveRestore,  // value 0 save, 1 restore
  Local,
  Lit,
  Xref,         // xdef, xref and variants; value: the kind of name
  End,
  EndBody,      // endm, endr outside a body
  Tabs,
  Info,
  Funa,
  Section,
  Switch,       // value 0 switch, 1 bsct
  Macro,
  Mexit,
  Repeat,       // value 0 repeat, 1 repeatl and irp
  Rexit,
  Source,
  Sfile,
  List,         // value 0 list, 1 nol/nolist
  ListingSwitch,  // value 0 clist, 1 dlist, 2 mlist
  Title,        // title, ttl
  Subtitle,
  Page,         // page, nopage
  Plen,
  Spc,
  Debug,        // value: the debug record type
  Scross,       // the target's directives
  Scheck,
};

struct KeywordEntry {
  std::string name;                        // lower case
  Directive directive = Directive::None;   // with DIRECTIVE
  std::uint16_t first_row = 0;             // with INSTRUCTION
  std::shared_ptr<MacroDefinition> macro;  // with MACRO
  std::uint8_t value = 0;                  // 1 for a macro that redefines a keyword
  std::uint8_t flags = 0;                  // keyword_flag
  std::unique_ptr<KeywordEntry> shadowed;  // the keyword that this one redefines

  bool has(std::uint8_t flag) const { return (flags & flag) != 0; }
};

class KeywordTable {
 public:
  // Puts a new entry in front of any entry of the same name, which it then
  // shadows. A macro that shadows a keyword gets the value 1.
  KeywordEntry& add(std::string_view name, std::uint8_t value, std::uint8_t flags);
  // The first entry of the name (any case), or none.
  KeywordEntry* find(std::string_view name) const;
  // Removes every macro; what a macro shadowed is found again.
  void drop_macros();
  std::size_t size() const { return entries_.size(); }

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, std::unique_ptr<KeywordEntry>, NameHash, std::equal_to<>> entries_;
};

std::string lower_case(std::string_view text);

KeywordEntry& add_keyword(Assembler& assembler, std::string_view name, std::uint8_t value, std::uint8_t flags);
KeywordEntry* find_keyword(const Assembler& assembler, std::string_view name);
// Adds the directive table. The target adds its own keywords and mnemonics
// afterwards.
void install_keywords(Assembler& assembler);

}  // namespace assembler
