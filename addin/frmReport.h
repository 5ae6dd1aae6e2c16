// frmReport: the Menu Builder window (loaded while gbReportLoaded is True).
// The Menu Builder is not built yet: its tree grid never edits in place and
// refreshing its icons records that it is not there.
#pragma once

namespace qy {

class frmReport {
public:
  static frmReport& Instance();
  // Whether an in-place edit is active in the tree grid (frmReport.Report).
  bool ReportEditing() const { return false; }
  // Re-assigns the icons of every tree row.
  void RefreshIcons();
};

}  // namespace qy
