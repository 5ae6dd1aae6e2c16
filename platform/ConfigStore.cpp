#include "platform/ConfigStore.h"

#include <charconv>
#include <cstring>
#include <vector>

#include "platform/Sqlite.h"

namespace qy::platform {
namespace {

using sqlite::Statement;
using sqlite::Transaction;

constexpr const char* kEnvPrefix = "env:";
constexpr const char* kMonitorPrefix = "monitor.";

std::string RectText(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// "left,top,right,bottom"; a malformed text leaves target as it was.
void ParseRect(const std::string& text, RECT& target) {
  std::int32_t v[4];
  const char* p = text.data();
  const char* const end = text.data() + text.size();
  for (int i = 0; i < 4; ++i) {
    const auto [next, ec] = std::from_chars(p, end, v[i]);
    if (ec != std::errc()) return;
    p = next;
    if (i < 3) {
      if (p == end || *p != ',') return;
      ++p;
    }
  }
  if (p != end) return;
  target = {v[0], v[1], v[2], v[3]};
}

using Rows = std::vector<std::pair<std::string, std::string>>;

Rows ToRows(const MachineConfig& c) {
  const auto n = [](auto v) { return std::to_string(v); };
  Rows rows = {
      {"computerName", c.computerName},
      {"version.major", n(c.version.majorVersion)},
      {"version.minor", n(c.version.minorVersion)},
      {"version.build", n(c.version.buildNumber)},
      {"version.platformId", n(c.version.platformId)},
      {"version.csd",
       std::string(c.version.szCSDVersion, strnlen(c.version.szCSDVersion, sizeof c.version.szCSDVersion))},
      {"uiLanguage", n(c.uiLanguage)},
      {"timeZone.bias", n(c.timeZone.bias)},
      {"timeZone.standardBias", n(c.timeZone.standardBias)},
      {"timeZone.daylightBias", n(c.timeZone.daylightBias)},
      {"timeZoneId", n(c.timeZoneId)},
      {"screenLogPixelsX", n(c.screenLogPixelsX)},
      {"screenLogPixelsY", n(c.screenLogPixelsY)},
      {"iconSize", n(c.iconSize)},
      {"regional.shortDate", c.regional.shortDate},
      {"regional.longTime", c.regional.longTime},
      {"regional.dateSeparator", c.regional.dateSeparator},
      {"regional.decimalSeparator", c.regional.decimalSeparator},
      {"regional.am", c.regional.am},
      {"regional.pm", c.regional.pm},
      {"regional.listSeparator", c.regional.listSeparator},
  };
  for (const auto& [name, value] : c.environment) rows.emplace_back(kEnvPrefix + name, value);
  for (std::size_t i = 0; i < c.monitors.size(); ++i) {
    const std::string prefix = kMonitorPrefix + std::to_string(i) + ".";
    rows.emplace_back(prefix + "rect", RectText(c.monitors[i].rect));
    rows.emplace_back(prefix + "workArea", RectText(c.monitors[i].workArea));
    rows.emplace_back(prefix + "primary", c.monitors[i].primary ? "1" : "0");
  }
  return rows;
}

template <class Int>
void ParseInto(const std::string& text, Int& target) {
  Int value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc() && end == text.data() + text.size()) target = value;
}

// "monitor.<index>.<field>": the saved list replaces the initial one (the
// caller clears it before the first such row).
void ApplyMonitor(const std::string& name, const std::string& value, MachineConfig& c) {
  const std::string rest = name.substr(std::strlen(kMonitorPrefix));
  const auto dot = rest.find('.');
  if (dot == std::string::npos) return;
  std::size_t index = 0;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + dot, index);
  if (ec != std::errc() || end != rest.data() + dot || index > 63) return;
  if (c.monitors.size() <= index) c.monitors.resize(index + 1);
  MonitorConfig& m = c.monitors[index];
  const std::string field = rest.substr(dot + 1);
  if (field == "rect") {
    ParseRect(value, m.rect);
  } else if (field == "workArea") {
    ParseRect(value, m.workArea);
  } else if (field == "primary") {
    m.primary = value == "1";
  }
}

void Apply(const std::string& name, const std::string& value, MachineConfig& c) {
  if (name.rfind(kMonitorPrefix, 0) == 0) {
    ApplyMonitor(name, value, c);
  } else if (name.rfind(kEnvPrefix, 0) == 0) {
    c.environment[name.substr(std::strlen(kEnvPrefix))] = value;
  } else if (name == "computerName") {
    c.computerName = value;
  } else if (name == "version.major") {
    ParseInto(value, c.version.majorVersion);
  } else if (name == "version.minor") {
    ParseInto(value, c.version.minorVersion);
  } else if (name == "version.build") {
    ParseInto(value, c.version.buildNumber);
  } else if (name == "version.platformId") {
    ParseInto(value, c.version.platformId);
  } else if (name == "version.csd") {
    std::memset(c.version.szCSDVersion, 0, sizeof c.version.szCSDVersion);
    value.copy(c.version.szCSDVersion, sizeof c.version.szCSDVersion - 1);
  } else if (name == "uiLanguage") {
    ParseInto(value, c.uiLanguage);
  } else if (name == "timeZone.bias") {
    ParseInto(value, c.timeZone.bias);
  } else if (name == "timeZone.standardBias") {
    ParseInto(value, c.timeZone.standardBias);
  } else if (name == "timeZone.daylightBias") {
    ParseInto(value, c.timeZone.daylightBias);
  } else if (name == "timeZoneId") {
    ParseInto(value, c.timeZoneId);
  } else if (name == "screenLogPixelsX") {
    ParseInto(value, c.screenLogPixelsX);
  } else if (name == "screenLogPixelsY") {
    ParseInto(value, c.screenLogPixelsY);
  } else if (name == "iconSize") {
    ParseInto(value, c.iconSize);
  } else if (name == "regional.shortDate") {
    c.regional.shortDate = value;
  } else if (name == "regional.longTime") {
    c.regional.longTime = value;
  } else if (name == "regional.dateSeparator") {
    c.regional.dateSeparator = value;
  } else if (name == "regional.decimalSeparator") {
    c.regional.decimalSeparator = value;
  } else if (name == "regional.am") {
    c.regional.am = value;
  } else if (name == "regional.pm") {
    c.regional.pm = value;
  } else if (name == "regional.listSeparator") {
    c.regional.listSeparator = value;
  }
}

void WriteRows(sqlite::Database& db, const MachineConfig& config) {
  db.Exec("DELETE FROM config");
  for (const auto& [name, value] : ToRows(config)) {
    Statement(db, "INSERT OR REPLACE INTO config(name, value) VALUES(?1, ?2)")
        .BindBlob(1, name)
        .BindBlob(2, value)
        .Run();
  }
}

}  // namespace

ConfigStore::ConfigStore(const std::string& dbPath) : db_(std::make_unique<sqlite::Database>(dbPath)) {
  db_->Exec("CREATE TABLE IF NOT EXISTS config(name BLOB PRIMARY KEY, value BLOB NOT NULL) WITHOUT ROWID");
}

ConfigStore::~ConfigStore() = default;

MachineConfig ConfigStore::LoadOrCreate(const MachineConfig& initial) {
  Transaction txn(*db_, Transaction::Kind::Write);
  MachineConfig config = initial;
  bool any = false;
  {
    bool anyMonitor = false;
    Statement rows(*db_, "SELECT name, value FROM config");
    while (rows.Step()) {
      if (!any) config.environment.clear();  // the saved environment replaces the initial one
      any = true;
      const std::string name = rows.Bytes(0);
      if (!anyMonitor && name.rfind(kMonitorPrefix, 0) == 0) {
        config.monitors.clear();  // so do the saved monitors (a store without them keeps the initial ones)
        anyMonitor = true;
      }
      Apply(name, rows.Bytes(1), config);
    }
  }
  if (!any) WriteRows(*db_, config);
  txn.Commit();
  return config;
}

void ConfigStore::Save(const MachineConfig& config) {
  Transaction txn(*db_, Transaction::Kind::Write);
  WriteRows(*db_, config);
  txn.Commit();
}

}  // namespace qy::platform
