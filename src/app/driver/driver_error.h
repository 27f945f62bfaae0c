#pragma once
// The automation driver's errors: a command it cannot carry out (bad JSON, a missing or
// mistyped field, a ref that names nothing), answered as {"ok":false,"error":what()} before it
// has changed anything; and a command the game could not complete (GameFailed). Either way the
// driver reads the next command.

#include <stdexcept>
#include <string>

namespace mh::app {

class DriverError : public std::runtime_error {
 public:
  explicit DriverError(const std::string& what) : std::runtime_error(what) {}
};

/// A well-formed command that the game could not carry out (a preference write that did not
/// reach the disk): answered with "code":"failed", and the error says what the game kept.
class GameFailed : public DriverError {
 public:
  using DriverError::DriverError;
};

/// A ref that is well formed and uses known names but names nothing at this moment (no such
/// instance yet, an empty reference, a slot or child that is not there): a wait can outlast it.
class NothingThereNow : public DriverError {
 public:
  using DriverError::DriverError;
};

}  // namespace mh::app
