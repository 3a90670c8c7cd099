// The error an outside service raises when a call fails.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Thrown by a service call that fails; callers catch it as the game's rules say.
class ServiceError : public std::runtime_error {
  public:
    explicit ServiceError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
