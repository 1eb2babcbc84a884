// Every drop-file reader through the one entry point: any bytes read, a time
// left is within 0 and the kit's "unlimited", a name read from text holds no
// line end, a format without a known layout yields nothing, and a format's
// own name leads back to it.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "doorkit/drop_file.h"
#include "fuzz/fuzz_check.h"

namespace {

using doorkit::DropFormat;

constexpr DropFormat kFormats[] = {
    DropFormat::kPcboardSys,  DropFormat::kUsersSys,  DropFormat::kAuntieSys,   DropFormat::kDorinfoDef,
    DropFormat::kCallinfoBbs, DropFormat::kDoorSys,   DropFormat::kChainTxt,    DropFormat::kUbbsSys,
    DropFormat::kSfdoorsDat,  DropFormat::kTribbsSys, DropFormat::kStandardSys, DropFormat::kDoor32Sys,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const DropFormat format = kFormats[input.ConsumeIntegralInRange<size_t>(0, std::size(kFormats) - 1)];
  const std::string bytes = input.ConsumeRemainingBytesAsString();

  const doorkit::DropFileInfo info = doorkit::ReadDropFile(format, bytes);
  if (!doorkit::HasKnownLayout(format)) FUZZ_CHECK(info == doorkit::DropFileInfo{});
  if (info.seconds_left) {
    FUZZ_CHECK(*info.seconds_left >= 0);
    FUZZ_CHECK(*info.seconds_left <= doorkit::kMaxSecondsLeft);
  }
  // Text formats end lines at LF; the binary PCBOARD.SYS name is any bytes.
  const bool binary = format == DropFormat::kPcboardSys || format == DropFormat::kUsersSys;
  if (!binary) FUZZ_CHECK(info.caller_name.find('\n') == std::string::npos);
  FUZZ_CHECK(info.line.port >= 0);
  FUZZ_CHECK(info.line.speed >= 0);
  if (info.line.kind != doorkit::DropLineKind::kSocket) FUZZ_CHECK(info.line.handle == -1);
  FUZZ_CHECK(doorkit::ReadDropFile(format, bytes) == info);

  // The file name lookup takes any path; a format's own name finds it again
  // (DORINFOx.DEF through any of its numbered names).
  (void)doorkit::DropFormatForName(bytes);
  std::string name(doorkit::DropFormatName(format));
  if (format == DropFormat::kDorinfoDef) name = "DORINFO1.DEF";
  FUZZ_CHECK(doorkit::DropFormatForName("/bbs/node1/" + name) == format);
  return 0;
}
