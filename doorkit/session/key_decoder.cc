// Key decoding; see key_decoder.h. Decoding works on the front of the
// pending bytes: each step either finds one whole key (or a character to
// drop) and how many bytes it took, or finds that the key is not finished.
#include "doorkit/session/key_decoder.h"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "doorkit/cp437.h"
#include "doorkit/screen/ansi_facts.h"
#include "doorkit/utf8.h"

namespace doorkit {
namespace {

constexpr unsigned char kCarriageReturn = '\r';
constexpr unsigned char kLineFeed = '\n';
constexpr unsigned char kNul = 0x00;
constexpr unsigned char kBackspaceByte = 0x08;
constexpr unsigned char kDeleteByte = 0x7F;

// Terminals send sequences of a few bytes; a longer one is garbage, read as
// one unknown key and skipped to its end.
constexpr std::size_t kMaxSequenceBytes = 32;

struct Step {
  enum Kind { kKey, kDropped, kUnfinished } kind = kKey;
  std::size_t consumed = 0;
  std::string key;
  bool too_long = false;
};

Step KeyStep(std::string_view key, std::size_t consumed) { return {Step::kKey, consumed, std::string(key), false}; }
Step UnknownStep(std::size_t consumed) { return KeyStep(kUnknownKey, consumed); }
Step UnfinishedStep() { return {Step::kUnfinished, 0, {}, false}; }
Step TooLongStep(std::size_t consumed) { return {Step::kKey, consumed, std::string(kUnknownKey), true}; }

// What is pending ran out before the key was complete: wait for more, or, when
// nothing more is coming, take it all as one unknown key.
Step OutOfBytes(std::size_t pending_size, bool more_may_follow) {
  return more_may_follow ? UnfinishedStep() : UnknownStep(pending_size);
}

unsigned char ByteAt(std::string_view bytes, std::size_t i) { return static_cast<unsigned char>(bytes[i]); }

bool IsSequenceBody(unsigned char b) { return IsIntermediate(b) || IsParameter(b); }
bool IsDigit(unsigned char b) { return b >= '0' && b <= '9'; }

// Parameters "n;m" of a key sequence: the key number and the xterm modifier
// (1 + Shift 1 + Alt 2 + Ctrl 4; 1 or missing means none).
struct KeyParameters {
  bool valid = false;
  bool has_number = false;
  int number = 0;
  int modifier = 1;
};

KeyParameters ParseKeyParameters(std::string_view body) {
  KeyParameters result;
  std::vector<std::string_view> fields;
  std::size_t from = 0;
  while (true) {
    const std::size_t semicolon = body.find(';', from);
    fields.push_back(body.substr(from, semicolon == std::string_view::npos ? semicolon : semicolon - from));
    if (semicolon == std::string_view::npos) break;
    from = semicolon + 1;
  }
  if (fields.size() > 2) return result;
  int values[2] = {0, 1};
  for (std::size_t f = 0; f < fields.size(); ++f) {
    if (fields[f].size() > 4) return result;
    int value = 0;
    for (char c : fields[f]) {
      if (!IsDigit(static_cast<unsigned char>(c))) return result;
      value = value * 10 + (c - '0');
    }
    if (!fields[f].empty()) values[f] = value;
  }
  result.valid = true;
  result.has_number = !fields[0].empty();
  result.number = values[0];
  result.modifier = values[1];
  return result;
}

// Cursor and editing keys named by a final letter (CSI or SS3 form).
std::string_view LetterKey(unsigned char final_byte) {
  switch (final_byte) {
    case 'A': return kUpArrow;
    case 'B': return kDownArrow;
    case 'C': return kRightArrow;
    case 'D': return kLeftArrow;
    case 'H': return kHome;
    case 'F': return kEnd;
    case 'P': return kF1;
    case 'Q': return kF2;
    case 'R': return kF3;
    case 'S': return kF4;
    default: return {};
  }
}

// rxvt's modified arrows: Shift in the CSI form, Ctrl in the SS3 form.
std::string_view RxvtArrow(unsigned char final_byte) {
  switch (final_byte) {
    case 'a': return kUpArrow;
    case 'b': return kDownArrow;
    case 'c': return kRightArrow;
    case 'd': return kLeftArrow;
    default: return {};
  }
}

// Keys of the VT220 form CSI n ~ (rxvt adds 7 and 8 for Home and End).
std::string_view NumberedKey(int number) {
  switch (number) {
    case 1:
    case 7: return kHome;
    case 2: return kInsert;
    case 3: return kDelete;
    case 4:
    case 8: return kEnd;
    case 5: return kPageUp;
    case 6: return kPageDown;
    case 11: return kF1;
    case 12: return kF2;
    case 13: return kF3;
    case 14: return kF4;
    case 15: return kF5;
    case 17: return kF6;
    case 18: return kF7;
    case 19: return kF8;
    case 20: return kF9;
    case 21: return kF10;
    case 23: return kF11;
    case 24: return kF12;
    default: return {};
  }
}

// F8 is the sysop's key for ending the door at once; only the plain key may
// do that, so a modified F8 counts as an unknown key.
std::string_view Settle(std::string_view key, bool modified) {
  if (key.empty() || (modified && key == kF8)) return kUnknownKey;
  return key;
}

// A whole CSI sequence: body holds its parameter and intermediate bytes.
std::string_view ControlSequenceKey(std::string_view body, unsigned char final_byte) {
  const KeyParameters params = ParseKeyParameters(body);
  if (!params.valid) return kUnknownKey;  // private markers, intermediates, odd counts
  const bool modified = params.modifier > 1;
  switch (final_byte) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'H':
    case 'F':
      if (params.has_number && params.number != 1) return kUnknownKey;
      return Settle(LetterKey(final_byte), modified);
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      // Only xterm's modified F1-F4 (CSI 1;m P); a bare CSI P is a console's Pause.
      if (params.number != 1 || body.find(';') == std::string_view::npos) return kUnknownKey;
      return Settle(LetterKey(final_byte), modified);
    case 'a':
    case 'b':
    case 'c':
    case 'd':
      if (!body.empty()) return kUnknownKey;
      return RxvtArrow(final_byte);
    case '~':
    case '^':
    case '$':
    case '@':  // rxvt marks Ctrl, Shift, Ctrl+Shift here
      if (!params.has_number) return kUnknownKey;
      return Settle(NumberedKey(params.number), modified || final_byte != '~');
    default: return kUnknownKey;
  }
}

// A whole SS3 sequence; old xterms put the modifier alone before the final.
std::string_view ShiftThreeKey(std::string_view body, unsigned char final_byte) {
  const KeyParameters params = ParseKeyParameters(body);
  if (!params.valid) return kUnknownKey;
  const bool modified =
      params.modifier > 1 || (body.find(';') == std::string_view::npos && params.has_number && params.number > 1);
  const std::string_view rxvt = RxvtArrow(final_byte);
  if (!rxvt.empty()) return rxvt;
  return Settle(LetterKey(final_byte), modified);
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!IsDigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// ESC [ ...
Step DecodeControlSequence(std::string_view pending, bool more_may_follow) {
  if (pending.size() < 3) return OutOfBytes(pending.size(), more_may_follow);
  if (pending[2] == '[') {  // Linux console F1-F5: ESC [ [ A to ESC [ [ E
    if (pending.size() < 4) return OutOfBytes(pending.size(), more_may_follow);
    const unsigned char key = ByteAt(pending, 3);
    if (key >= 'A' && key <= 'E') {
      static constexpr std::string_view kConsoleKeys[] = {kF1, kF2, kF3, kF4, kF5};
      return KeyStep(kConsoleKeys[key - 'A'], 4);
    }
    return UnknownStep(key >= 0x20 && key <= 0x7E ? 4 : 3);
  }
  for (std::size_t i = 2; i < pending.size(); ++i) {
    if (i >= kMaxSequenceBytes) return TooLongStep(i);
    const unsigned char b = ByteAt(pending, i);
    const std::string_view body = pending.substr(2, i - 2);
    // rxvt ends a Shift-modified key with '$', which is otherwise an intermediate.
    const bool rxvt_final = b == '$' && AllDigits(body);
    if (IsControlFinal(b) || rxvt_final) return KeyStep(ControlSequenceKey(body, b), i + 1);
    if (!IsSequenceBody(b)) return UnknownStep(i);  // cut short; b is a key of its own
  }
  return OutOfBytes(pending.size(), more_may_follow);
}

// ESC O ...
Step DecodeShiftThree(std::string_view pending, bool more_may_follow) {
  for (std::size_t i = 2; i < pending.size(); ++i) {
    if (i >= kMaxSequenceBytes) return TooLongStep(i);
    const unsigned char b = ByteAt(pending, i);
    if (IsControlFinal(b)) return KeyStep(ShiftThreeKey(pending.substr(2, i - 2), b), i + 1);
    if (!IsParameter(b)) return UnknownStep(i);
  }
  return OutOfBytes(pending.size(), more_may_follow);
}

Step DecodeEscape(std::string_view pending, bool more_may_follow) {
  if (pending.size() == 1) {
    return more_may_follow ? UnfinishedStep() : KeyStep(kEscape, 1);
  }
  const unsigned char b = ByteAt(pending, 1);
  if (b == '[') return DecodeControlSequence(pending, more_may_follow);
  if (b == 'O') return DecodeShiftThree(pending, more_may_follow);
  // ESC before a control or a non-ASCII byte is the Escape key by itself.
  if (!IsIntermediate(b) && !IsEscapeFinal(b)) return KeyStep(kEscape, 1);
  // Other escapes: ESC, intermediates, one final byte (Alt+letter looks so).
  for (std::size_t i = 1; i < pending.size(); ++i) {
    if (i >= kMaxSequenceBytes) return TooLongStep(i);
    const unsigned char c = ByteAt(pending, i);
    if (IsEscapeFinal(c)) return UnknownStep(i + 1);
    if (!IsIntermediate(c)) return UnknownStep(i);
  }
  return OutOfBytes(pending.size(), more_may_follow);
}

// One UTF-8 character from a local terminal, as its CP437 byte. A lead
// byte that starts no character, or one whose character turns out to be no
// UTF-8, is taken as the byte it is.
Step DecodeUtf8(std::string_view pending, bool more_may_follow) {
  const Step as_is = KeyStep(pending.substr(0, 1), 1);
  const std::size_t length = Utf8LengthFromLead(ByteAt(pending, 0));
  if (length < 2) return as_is;
  for (std::size_t k = 1; k < length; ++k) {
    if (k >= pending.size()) return more_may_follow ? UnfinishedStep() : as_is;
    if (!IsUtf8Continuation(ByteAt(pending, k))) return as_is;
  }
  const std::optional<char32_t> decoded = DecodeUtf8Character(pending.substr(0, length));
  if (!decoded) return as_is;
  const std::size_t continuations = length - 1;
  const char32_t code_point = *decoded;
  const int byte = Cp437FromUnicode(code_point);
  // The picture glyphs of the control range map back to control bytes; typed
  // as text they must not act as Enter, Backspace or Escape.
  if (byte < 0x20 || byte == kDeleteByte) return {Step::kDropped, continuations + 1, {}, false};
  return KeyStep(std::string(1, static_cast<char>(byte)), continuations + 1);
}

}  // namespace

KeyDecoder::KeyDecoder(bool utf8_input) : utf8_input_(utf8_input) {}

void KeyDecoder::Feed(std::string_view bytes) { pending_.append(bytes); }

std::optional<std::string> KeyDecoder::Next(bool more_may_follow) {
  while (!pending_.empty()) {
    const unsigned char b = ByteAt(pending_, 0);
    if (after_carriage_return_) {
      after_carriage_return_ = false;
      if (b == kLineFeed || b == kNul) {
        pending_.erase(0, 1);
        continue;
      }
    }
    if (skipping_long_sequence_) {
      if (IsSequenceBody(b)) {
        pending_.erase(0, 1);
        continue;
      }
      skipping_long_sequence_ = false;
      if (IsControlFinal(b)) {
        pending_.erase(0, 1);
        continue;
      }
    }

    Step step;
    if (b == kEsc) {
      step = DecodeEscape(pending_, more_may_follow);
    } else if (b == kCarriageReturn || b == kLineFeed) {
      step = KeyStep(kEnter, 1);
    } else if (b == kBackspaceByte || b == kDeleteByte) {
      step = KeyStep(kBackspace, 1);
    } else if (utf8_input_ && b >= 0x80) {
      step = DecodeUtf8(pending_, more_may_follow);
    } else {
      step = KeyStep(std::string_view(pending_).substr(0, 1), 1);
    }

    if (step.kind == Step::kUnfinished) return std::nullopt;
    pending_.erase(0, step.consumed);
    skipping_long_sequence_ = step.too_long;
    after_carriage_return_ = b == kCarriageReturn;
    if (step.kind == Step::kDropped) continue;
    return std::move(step.key);
  }
  return std::nullopt;
}

bool KeyDecoder::HasPartial() const {
  KeyDecoder rest = *this;
  while (rest.Next(true)) {
  }
  return !rest.pending_.empty();
}

}  // namespace doorkit
