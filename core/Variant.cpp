#include "core/Variant.h"

#include <type_traits>

#include "core/HuntERR31.h"
#include "core/Vb.h"

namespace qy {

bool Variant::IsNumeric() const {
  return is<std::uint8_t>() || is<std::int16_t>() || is<std::int32_t>() || is<std::int64_t>() || is<double>();
}

std::string Variant::Text() const {
  return std::visit(
      [](const auto& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, VEmpty> || std::is_same_v<T, VMissing>)
          return {};
        else if constexpr (std::is_same_v<T, bool>)
          return x ? "True" : "False";
        else if constexpr (std::is_same_v<T, double>)
          return vb::CStr(x);
        else if constexpr (std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int16_t> ||
                           std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>)
          return std::to_string(x);
        else if constexpr (std::is_same_v<T, OleDate>)
          return vb::GeneralDate(x);
        else if constexpr (std::is_same_v<T, std::string>)
          return x;
        else
          Raise(VBERR_TYPE_MISMATCH, "Type mismatch");
      },
      v_);
}

}  // namespace qy
