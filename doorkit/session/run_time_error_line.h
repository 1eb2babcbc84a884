// The error file's line for a run-time error (exit code 20): "Error 20 - ",
// the message quoted as outside text is (made visible, cut where long), a
// full stop, the date and time. The run's end and the end hook's failure
// both write it.
#ifndef DOORKIT_SESSION_RUN_TIME_ERROR_LINE_H_
#define DOORKIT_SESSION_RUN_TIME_ERROR_LINE_H_

#include <ctime>
#include <string>
#include <string_view>

namespace doorkit {

std::string RunTimeErrorLine(std::string_view message, const std::tm& when);

}  // namespace doorkit

#endif  // DOORKIT_SESSION_RUN_TIME_ERROR_LINE_H_
