// What the library tells the program while it works, and how the program can
// take part in a wait for a record lock.
//
// The notice sink. The library has things to say that are not failures: a
// lock wait that ran out (it went on without the lock), a file system that
// cannot lock at all (it goes on without locks, and says so once per file).
// It cannot know the program's error file, so the program installs a sink;
// without one, notices go nowhere. A notice is one line without line end,
// for example
//   Lock wait ran out: /bbs/MWORK/USERS.DAT record 2 (bytes 1024 to 2047)
//   was locked by another process for 3.0 seconds; went on without the lock
// (one line in the sink). The sink must not call back into the library.
//
// The lock-wait hook. While another process holds the record, the library
// retries the lock kLockWaitSteps times, kLockWaitStepMilliseconds apart.
// Without a hook it sleeps between tries. With one, it calls the hook
// instead of sleeping: the hook spends about step_milliseconds itself (a
// door watches the caller's line meanwhile) and answers whether to wait on.
// kAbandon gives the wait up: the library closes the unit's file, reads and
// writes nothing, and throws LockWaitAbandoned. A hook may also end the
// program itself (a door's carrier-loss exit); nothing has been written then
// either.
#ifndef BOARDDATA_LOCK_WAIT_H_
#define BOARDDATA_LOCK_WAIT_H_

#include <stdexcept>
#include <string>
#include <string_view>

namespace boarddata {

// Steps of the bounded wait for a record lock: 300 tries 10 ms apart.
inline constexpr int kLockWaitSteps = 300;
inline constexpr int kLockWaitStepMilliseconds = 10;

using NoticeSink = void (*)(std::string_view notice);

// Installs the sink (nullptr: notices go nowhere).
void SetNoticeSink(NoticeSink sink);

struct LockWaitStep {
  std::string_view path;    // the file being locked
  std::string_view record;  // "record 2", "entry of user 3, column 4", "the record"
  int step;                 // 1 for the first wait
  int waited_milliseconds;  // before this step
  int step_milliseconds;    // how long this step should last
};

enum class LockWaitAnswer { kWaitOn, kAbandon };

using LockWaitHook = LockWaitAnswer (*)(const LockWaitStep& step);

// Installs the hook (nullptr: the library sleeps between tries).
void SetLockWaitHook(LockWaitHook hook);

// Thrown when the hook abandons a lock wait; what() names the file and record.
class LockWaitAbandoned : public std::runtime_error {
 public:
  explicit LockWaitAbandoned(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace boarddata

#endif  // BOARDDATA_LOCK_WAIT_H_
