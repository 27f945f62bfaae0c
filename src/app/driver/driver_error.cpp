#include "app/driver/driver_error.h"

namespace mh::app {

const char* codeName(ErrorCode code) noexcept {
  switch (code) {
    case ErrorCode::parseError:
      return "parse_error";
    case ErrorCode::unknownOp:
      return "unknown_op";
    case ErrorCode::badField:
      return "bad_field";
    case ErrorCode::noSuchRef:
      return "no_such_ref";
    case ErrorCode::ambiguousRef:
      return "ambiguous_ref";
    case ErrorCode::fault:
      return "fault";
    case ErrorCode::failed:
      return "failed";
    case ErrorCode::limit:
      return "limit";
  }
  return "failed";
}

}  // namespace mh::app
