// A failure reported by an emulated object model (Outlook, Office, controls):
// the HRESULT or run-time error number and its description, as a COM call
// returns them. The add-in's error recording turns it into its pending error.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

namespace qy::platform {

class ComError : public std::runtime_error {
public:
  ComError(std::int32_t number, const std::string& description, std::string source = {})
      : std::runtime_error(description), number_(number), source_(std::move(source)) {}
  std::int32_t number() const { return number_; }
  const std::string& source() const { return source_; }

private:
  std::int32_t number_;
  std::string source_;
};

}  // namespace qy::platform
