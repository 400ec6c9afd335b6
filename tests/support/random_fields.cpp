// Pseudo-random stored numbers for the readers' tests.
#include "support/random_fields.h"

namespace vorn::testing {

std::string NumberShapedField(RandomDraws& random, std::size_t width, std::string_view changes,
                              std::size_t wholeDigits, std::size_t fractionDigits) {
  std::string field(random.Next() % 4, random.Next() % 5 == 0 ? '\0' : ' ');
  if (random.Next() % 3 == 0) field += '-';
  for (std::size_t digits = random.Next() % wholeDigits; digits > 0; --digits)
    field += "00123456789"[random.Next() % 11];
  if (random.Next() % 2 == 0) field += '.';
  for (std::size_t digits = random.Next() % fractionDigits; digits > 0; --digits)
    field += "0000123456789"[random.Next() % 13];
  field.resize(width, random.Next() % 4 == 0 ? '\0' : ' ');
  if (width > 0 && random.Next() % 2 == 0) field[random.Next() % width] = changes[random.Next() % changes.size()];
  return field;
}

}  // namespace vorn::testing
