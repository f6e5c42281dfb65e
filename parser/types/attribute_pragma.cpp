// "#pragma attribute": attributes recorded for a name, applied to its
// file-scope declaration when it comes.
#include "parser/parser.h"
#include "parser/types/spaces.h"

namespace parser {

// Walks both types down their base chains in step and stops at the first level that differs. It is
// more than a test: pointer levels that agree take over the attribute's pointee bits in the
// declaration's own type records, so the order of the arguments matters.
SpaceModel::AttributeFit SpaceModel::check_attribute_type(const Type* attribute, Type* declaration) {
  while (attribute != nullptr && declaration != nullptr) {
    const bool attribute_array = attribute->is(TypeKind::array);
    const bool declaration_array = declaration->is(TypeKind::array);
    if (attribute_array || declaration_array) {
      // Only the array kind has to match at this level; element counts are not compared.
      if (!(attribute_array && declaration_array)) return AttributeFit::type;
    } else if (attribute->is(TypeKind::pointer) || declaration->is(TypeKind::pointer)) {
      if (!(attribute->is(TypeKind::pointer) && declaration->is(TypeKind::pointer))) return AttributeFit::type;
      const std::uint16_t given = attribute->pointee_space & space::MEMORY;
      const std::uint16_t declared = declaration->pointee_space & space::MEMORY;
      // No memory bits on one side means nothing was asked for there, so only two different
      // nonzero values conflict.
      if (given != 0 && declared != 0 && given != declared) return AttributeFit::pointer_space;
      // The whole word is merged, not just the memory bits compared above.
      declaration->pointee_space |= attribute->pointee_space;
    } else if (attribute->is(TypeKind::function) && declaration->is(TypeKind::function)) {
      if (TypeRules::has_prototype(attribute) && !TypeRules::has_prototype(declaration))
        return AttributeFit::missing_prototype;
      // An attribute without a prototype skips the parameters, and only the return types are
      // compared further.
      if (TypeRules::has_prototype(attribute)) {
        const Symbol* given = attribute->parameters;
        const Symbol* declared = declaration->parameters;
        for (;; given = given->next, declared = declared->next) {
          if (given == nullptr || declared == nullptr) {
            // Both lists must end together: two parameters against three give an argument
            // mismatch.
            if (given != declared) return AttributeFit::arguments;
            break;
          }
          if (declared->type->is(TypeKind::void_)) {
            if (!given->type->is(TypeKind::void_)) return AttributeFit::arguments;
            break;
          }
          // A parameter's result is passed on unchanged, so a pointer space conflict inside a
          // parameter is reported as that, not as an argument mismatch.
          const AttributeFit fit = check_attribute_type(given->type, declared->type);
          if (fit != AttributeFit::fits) return fit;
        }
      }
    } else if (attribute->is(TypeKind::function) || declaration->is(TypeKind::function)) {
      return AttributeFit::type;
    } else {
      // The kinds of the innermost types are not compared: int against char fits.
      return AttributeFit::fits;
    }
    attribute = attribute->base;
    declaration = declaration->base;
  }
  return AttributeFit::fits;
}

void SpaceModel::apply_pragma_attribute(Symbol& declaration) {
  // Names are compared by address, which works because they are interned. The entry stays in the
  // list after use.
  Symbol* entry = attribute_list;
  while (entry != nullptr && entry->name != declaration.name) entry = entry->next;
  if (entry == nullptr) return;
  Diagnostics& diagnostics = parser_.diagnostics;
  // For a static declaration a mismatch is silent, but the attribute's space is still not applied.
  const bool quiet = declaration.storage == StorageClass::static_;
  const std::string& name = declaration.name->text;
  const int length = static_cast<int>(name.size());
  const std::uint16_t given = entry->space & space::MEMORY;
  const std::uint16_t declared = declaration.space & space::MEMORY;
  if (given != 0 && declared != 0 && given != declared) {
    if (!quiet) diagnostics.report("space conflict with #pragma attribute for %.*s", length, name.c_str());
    return;
  }
  // This call may already change pointee spaces in the declaration's type; the object's own space
  // follows only on a fit.
  switch (check_attribute_type(entry->type, declaration.type)) {
    case AttributeFit::fits:
      declaration.space |= entry->space;
      return;
    case AttributeFit::pointer_space:
      if (!quiet) diagnostics.report("pointer space conflict with #pragma attribute for %.*s", length, name.c_str());
      return;
    case AttributeFit::missing_prototype:
      if (!quiet) diagnostics.report("missing prototype for #pragma attribute usage");
      return;
    case AttributeFit::arguments:
      if (!quiet) diagnostics.report("argument mismatch in #pragma attribute for %.*s", length, name.c_str());
      return;
    case AttributeFit::type:
      if (!quiet) diagnostics.report("type mismatch with #pragma attribute for %.*s", length, name.c_str());
      return;
  }
}


}  // namespace parser
