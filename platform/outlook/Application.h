// Outlook's object model as the add-in sees it: the application object and
// what hangs from it. Members that can fail throw platform::ComError.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace qy::outlook {

// One entry of Application.COMAddIns.
class COMAddIn {
public:
  virtual ~COMAddIn() = default;
  virtual std::string Description() = 0;
  virtual std::string ProgId() = 0;
  virtual bool Connect() = 0;
};

class Application {
public:
  virtual ~Application() = default;
  // Application.Version, e.g. "15.0.0.4420".
  virtual std::string Version() = 0;
  // Application.LanguageSettings.LanguageID(id); 2 is msoLanguageIDUI.
  virtual std::int32_t LanguageID(std::int32_t msoAppLanguageID) = 0;
  // Application.COMAddIns: Count and Item(1-based index).
  virtual std::int32_t COMAddInsCount() = 0;
  virtual std::shared_ptr<COMAddIn> COMAddInsItem(std::int32_t index) = 0;
};

inline constexpr std::int32_t msoLanguageIDUI = 2;

}  // namespace qy::outlook
