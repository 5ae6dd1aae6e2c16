// A value as procedures hand it to the error report and to the few
// interfaces that take "any value" (registry defaults and reads, settings
// defaults): empty, null, a missing optional argument, numbers of each
// width, flags, dates, text, byte arrays, other arrays and object references.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/OleDate.h"

namespace qy {

struct VEmpty {
  bool operator==(const VEmpty&) const = default;
};
struct VNull {
  bool operator==(const VNull&) const = default;
};
struct VMissing {
  bool operator==(const VMissing&) const = default;
};
// An object reference as the report names it: its type name, or Nothing.
struct VObject {
  std::string typeName;
  bool isSet = true;
  bool operator==(const VObject&) const = default;
};
using ByteArray = std::vector<std::uint8_t>;
class Variant;
using VariantArray = std::vector<Variant>;

class Variant {
public:
  using Storage = std::variant<VEmpty, VNull, VMissing, bool, std::uint8_t, std::int16_t, std::int32_t, std::int64_t,
                               double, OleDate, std::string, ByteArray, VariantArray, VObject>;

  Variant() = default;
  Variant(VEmpty) {}
  Variant(VNull v) : v_(v) {}
  Variant(VMissing v) : v_(v) {}
  Variant(bool b) : v_(b) {}
  Variant(std::uint8_t b) : v_(b) {}
  Variant(std::int16_t i) : v_(i) {}
  Variant(int i) : v_(static_cast<std::int32_t>(i)) {}
  Variant(long i) : v_(static_cast<std::int64_t>(i)) {}
  Variant(long long i) : v_(static_cast<std::int64_t>(i)) {}
  Variant(unsigned i) : v_(static_cast<std::int64_t>(i)) {}
  Variant(unsigned long i) : v_(static_cast<std::int64_t>(i)) {}
  Variant(double d) : v_(d) {}
  Variant(OleDate d) : v_(d) {}
  Variant(std::string s) : v_(std::move(s)) {}
  Variant(std::string_view s) : v_(std::string(s)) {}
  Variant(const char* s) : v_(std::string(s)) {}
  Variant(ByteArray b) : v_(std::move(b)) {}
  Variant(VariantArray a) : v_(std::move(a)) {}
  Variant(VObject o) : v_(std::move(o)) {}

  // An object reference of the given type; isSet false renders as {Nothing}.
  static Variant Object(std::string typeName, bool isSet = true) {
    return Variant(VObject{std::move(typeName), isSet});
  }

  const Storage& storage() const { return v_; }
  template <class T>
  bool is() const {
    return std::holds_alternative<T>(v_);
  }
  template <class T>
  const T& as() const {
    return std::get<T>(v_);
  }
  bool IsEmpty() const { return is<VEmpty>(); }
  bool IsText() const { return is<std::string>(); }
  bool IsNumeric() const;  // any integer width, byte or double (not a flag)

  // The value's text as the system's default conversion gives it (CStr):
  // numbers in decimal, flags "True"/"False", dates in the general date
  // format, empty as "". Arrays and objects have no text form: Unconvertible.
  std::string Text() const;
  bool operator==(const Variant&) const = default;

private:
  Storage v_;
};

// The values of a procedure's arguments or variables, in the order of the names.
using Values = std::vector<Variant>;

}  // namespace qy
