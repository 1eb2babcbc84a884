// PCBOARD.SYS, a binary record of fixed-width fields. Current boards write
// the v14/v15 layout (128 bytes or more); the older v12 layout has the
// caller's time as BASIC single-precision numbers and no port. The two are
// told apart by their graphics and speed fields, and a file that looks like
// neither gives unknowns.
#include <cstdint>
#include <cstring>

#include "doorkit/cp437.h"
#include "doorkit/drop/drop_readers.h"
#include "doorkit/drop/drop_text.h"

namespace doorkit {
namespace {

// v14/v15 offsets.
constexpr size_t kGraphicsMode = 11;  // 'Y' ANSI, 'N' none, '7' 7E1 caller
constexpr size_t kDteSpeed = 13;      // 5 characters
constexpr size_t kConnectSpeed = 18;  // 5 characters: a number, "Local", "Telne", ...
constexpr size_t kFirstName = 25;     // 15 characters
constexpr size_t kFullName = 84;      // 25 characters
constexpr size_t kMinutesLeft = 109;  // int16
constexpr size_t kComPort = 125;      // an ASCII digit, '0' none
constexpr size_t kUseAnsi = 128;      // byte 1 (or character '1') for yes

// v12 offsets.
constexpr size_t kV12Speed = 10;     // 4 characters, "Loca" when local
constexpr size_t kV12FullName = 14;  // 25 characters
constexpr size_t kV12Graphics = 56;  // "-1" on, " 0" off
constexpr size_t kV12LogonSeconds = 72;
constexpr size_t kV12AllowedSeconds = 76;
constexpr size_t kV12DoorSeconds = 80;
constexpr size_t kV12Length = 128;
constexpr size_t kV12UserRecord = 70;  // MKI$, a 16-bit number
constexpr size_t kUserRecord = 23;     // v14: int16, the record in USERS

constexpr int64_t kSecondsPerDay = 86400;

// The field at `offset`, cut where the file ends.
std::string_view Field(std::string_view bytes, size_t offset, size_t length) {
  if (offset >= bytes.size()) return {};
  return bytes.substr(offset, length);
}

bool Fits(std::string_view bytes, size_t offset, size_t length) { return offset + length <= bytes.size(); }

int16_t Int16At(std::string_view bytes, size_t offset) {
  const auto low = static_cast<uint8_t>(bytes[offset]);
  const auto high = static_cast<uint8_t>(bytes[offset + 1]);
  return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
}

// A Microsoft BASIC single: exponent in the last byte (0 means zero, bias
// 129 with the leading 1 implied), sign in the top bit of the third, then 23
// bits of mantissa.
double MbfSingleAt(std::string_view bytes, size_t offset) {
  const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + i])); };
  const uint32_t exponent = byte(3);
  if (exponent == 0) return 0.0;
  const uint32_t mantissa = ((byte(2) & 0x7F) << 16) | (byte(1) << 8) | byte(0);
  double value = 1.0 + static_cast<double>(mantissa) / 8388608.0;
  for (int e = static_cast<int>(exponent) - 129; e > 0; --e) value *= 2.0;
  for (int e = static_cast<int>(exponent) - 129; e < 0; ++e) value /= 2.0;
  return (byte(2) & 0x80) ? -value : value;
}

bool IsDigitOrBlank(char c) { return (c >= '0' && c <= '9') || c == ' '; }

bool LooksLikeV14(std::string_view bytes) {
  if (!Fits(bytes, kGraphicsMode, 1)) return false;
  const char graphics = bytes[kGraphicsMode];
  return graphics == 'Y' || graphics == 'N' || graphics == '7';
}

bool LooksLikeV12(std::string_view bytes) {
  if (bytes.size() != kV12Length) return false;
  const std::string_view speed = Field(bytes, kV12Speed, 4);
  const std::string_view graphics = Field(bytes, kV12Graphics, 2);
  bool speed_ok = speed == "Loca";
  if (!speed_ok) {
    speed_ok = TrimField(speed).size() > 0;
    for (char c : speed) speed_ok = speed_ok && IsDigitOrBlank(c);
  }
  return speed_ok && (graphics == "-1" || graphics == " 0");
}

DropFileInfo ReadV14(std::string_view bytes) {
  DropFileInfo info;
  info.caller_name = TrimField(Field(bytes, kFullName, 25));
  if (info.caller_name.empty()) info.caller_name = TrimField(Field(bytes, kFirstName, 15));

  const char graphics = bytes[kGraphicsMode];
  const bool ansi_byte = Fits(bytes, kUseAnsi, 1) && (bytes[kUseAnsi] == 1 || bytes[kUseAnsi] == '1');
  info.ansi = graphics == 'Y' || ansi_byte;

  if (Fits(bytes, kMinutesLeft, 2)) info.seconds_left = MinutesField(Int16At(bytes, kMinutesLeft));

  const std::string connect = UpperCaseCp437(TrimField(Field(bytes, kConnectSpeed, 5)));
  const char port = Fits(bytes, kComPort, 1) ? bytes[kComPort] : '\0';
  if (connect == "LOCAL") {
    info.line.kind = DropLineKind::kLocal;
  } else if (port == '0') {
    info.line.kind = DropLineKind::kLocal;
  } else if (port >= '1' && port <= '9') {
    info.line.kind = DropLineKind::kRemote;
    info.line.port = port - '0';
  }
  if (info.line.kind == DropLineKind::kRemote) {
    // The DTE rate is what the port is opened at; the connect field may hold
    // the connection's type instead of a rate ("Telne").
    std::optional<int64_t> speed = LeadingNumber(Field(bytes, kDteSpeed, 5));
    if (!speed || *speed <= 0) speed = LeadingNumber(connect);
    if (speed && *speed > 0) info.line.speed = static_cast<long>(*speed);
  }
  return info;
}

// The v12 seconds between logon and the door's start. Times are seconds
// after midnight; a call across midnight opened the door "before" it logged
// on.
double V12SecondsUsed(std::string_view bytes) {
  const double logon = MbfSingleAt(bytes, kV12LogonSeconds);
  double door = MbfSingleAt(bytes, kV12DoorSeconds);
  if (door < logon) door += kSecondsPerDay;
  return door - logon;
}

DropFileInfo ReadV12(std::string_view bytes) {
  DropFileInfo info;
  info.caller_name = TrimField(Field(bytes, kV12FullName, 25));
  info.ansi = Field(bytes, kV12Graphics, 2) == "-1";

  const double left = MbfSingleAt(bytes, kV12AllowedSeconds) - V12SecondsUsed(bytes);
  if (left >= 0 && left < 1e12) info.seconds_left = SecondsField(static_cast<int64_t>(left));

  if (Field(bytes, kV12Speed, 4) == "Loca") {
    info.line.kind = DropLineKind::kLocal;
  } else {
    info.line.kind = DropLineKind::kRemote;
    if (std::optional<int64_t> speed = LeadingNumber(Field(bytes, kV12Speed, 4)); speed && *speed > 0) {
      info.line.speed = static_cast<long>(*speed);
    }
  }
  return info;
}

}  // namespace

DropFileInfo ReadPcboardSys(std::string_view bytes) {
  // The v12 test is the narrower one: a v14 file never has "-1" or " 0" in
  // its logon-time field, nor digits or blanks around its graphics letter.
  if (LooksLikeV12(bytes)) return ReadV12(bytes);
  if (LooksLikeV14(bytes)) return ReadV14(bytes);
  return {};
}

DropFileFacts ReadPcboardFacts(std::string_view bytes) {
  DropFileFacts facts;
  const bool v12 = LooksLikeV12(bytes);
  if (!v12 && !LooksLikeV14(bytes)) return facts;
  const size_t record = v12 ? kV12UserRecord : kUserRecord;
  if (Fits(bytes, record, 2)) {
    if (const int16_t number = Int16At(bytes, record); number > 0) facts.user_number = number;
  }
  if (v12) {
    // Reckoned as the time left is.
    const double used = V12SecondsUsed(bytes);
    if (used >= 0 && used < kSecondsPerDay) facts.seconds_used = static_cast<int64_t>(used);
  }
  return facts;
}

}  // namespace doorkit
