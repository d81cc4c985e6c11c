#pragma once
// The host's one failure kind. The host sits below the framework and cannot use its exception
// classes; the framework turns a HostError into its own kinds where it calls the host.

#include <stdexcept>
#include <string>

namespace host {

class HostError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// "what: strerror(err)", for failures of system calls.
std::string SystemErrorText(const std::string& what, int err);

}  // namespace host
