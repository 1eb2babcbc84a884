// Test support: error-file text with its dates and times masked, so a
// test can hold a whole report exactly while the clock it ran at varies.
#ifndef DOORKIT_TESTING_LOG_TEXT_H_
#define DOORKIT_TESTING_LOG_TEXT_H_

#include <regex>
#include <string>

namespace doorkit::testing {

// Every "MM-DD-YYYY HH:MM:SS" in the text becomes the placeholder kStamp.
inline constexpr char kStamp[] = "MM-DD-YYYY HH:MM:SS";

inline std::string MaskStamps(const std::string& text) {
  static const std::regex kDateTime("[0-9]{2}-[0-9]{2}-[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}");
  return std::regex_replace(text, kDateTime, kStamp);
}

}  // namespace doorkit::testing

#endif  // DOORKIT_TESTING_LOG_TEXT_H_
