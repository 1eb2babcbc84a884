// The board's upper-casing of code page 437 text.
#include "base/letter_case.h"

namespace base {
namespace {

unsigned char UpperCaseByte(unsigned char b) {
  switch (b) {
    case 0x84: return 0x8E;  // a umlaut
    case 0x94: return 0x99;  // o umlaut
    case 0x81: return 0x9A;  // u umlaut
    case 0x82: return 0x90;  // e acute
    case 0xA4: return 0xA5;  // n tilde
    case 0x86: return 0x8F;  // a ring
    case 0x87: return 0x80;  // c cedilla
    default: return b >= 'a' && b <= 'z' ? static_cast<unsigned char>(b - 'a' + 'A') : b;
  }
}

}  // namespace

std::string UpperCaseCp437(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(UpperCaseByte(static_cast<unsigned char>(c)));
  return out;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (UpperCaseByte(static_cast<unsigned char>(a[i])) != UpperCaseByte(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace base
