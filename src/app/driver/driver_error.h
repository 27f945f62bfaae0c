#pragma once
// The automation driver's errors: a command it cannot carry out (bad JSON, a missing or
// mistyped field, a ref that names nothing), answered as
// {"ok":false,"code":code(),"error":message()} before it has changed anything; and a command
// the game could not complete (GameFailed). Either way the driver reads the next command.
// The message is kept whole (what() would end at a NUL the command put in it).

#include <stdexcept>
#include <string>

namespace mh::app {

/// What kind of error a reply reports, so that a client can branch on it.
enum class ErrorCode {
  parseError,    ///< not JSON, a line over 1 MiB, nesting too deep, a number out of range
  unknownOp,     ///< an op the driver does not know
  badField,      ///< a field missing, mistyped, unknown or out of range
  noSuchRef,     ///< a ref that names nothing now
  ambiguousRef,  ///< a ref that names several things
  fault,         ///< a handler hit a scene-data fault
  failed,        ///< the game could not do it (a scene that does not load, a write not on disk)
  limit,         ///< more than the driver runs in one command
};

/// The code as replies spell it: "parse_error", "bad_field", ...
[[nodiscard]] const char* codeName(ErrorCode code) noexcept;

class DriverError : public std::runtime_error {
 public:
  explicit DriverError(const std::string& message, ErrorCode code = ErrorCode::badField)
      : std::runtime_error(message), message_(message), code_(code) {}

  [[nodiscard]] const std::string& message() const noexcept { return message_; }
  [[nodiscard]] ErrorCode code() const noexcept { return code_; }

 private:
  std::string message_;  // what() up to its first NUL, and the rest
  ErrorCode code_;       // the reply's code
};

/// A well-formed command that the game could not carry out (a preference write that did not
/// reach the disk, a button that is not interactable): answered with "code":"failed".
class GameFailed : public DriverError {
 public:
  explicit GameFailed(const std::string& message) : DriverError(message, ErrorCode::failed) {}
};

/// A ref that is well formed and uses known names but names nothing at this moment (no such
/// instance yet, an empty reference, a slot or child that is not there), or names several
/// (code ambiguousRef): a wait can outlast it.
class NothingThereNow : public DriverError {
 public:
  explicit NothingThereNow(const std::string& message, ErrorCode code = ErrorCode::noSuchRef)
      : DriverError(message, code) {}
};

}  // namespace mh::app
