// The Menu Builder's command icons: the icon size of its bars follows the
// screen, and each command shows the image of the Office version it runs in.
#include <array>

#include "builder/frmReport.h"
#include "core/HuntERR31.h"
#include "core/Process.h"
#include "core/mGraphics.h"
#include "menus/CBar.h"

namespace qy {
namespace {

// A command and its icon id on Outlook 2003, 2007, 2010 and 2013 and later.
struct CommandIcons {
  std::int32_t id;
  std::array<std::int32_t, 4> icon;
};

constexpr std::array<CommandIcons, 30> kIcons = {{
    {57664, {57664, 57664, 1223, 1224}},  {57604, {57604, 57604, 57604, 1222}}, {1142, {1142, 1142, 1142, 1221}},
    {1143, {1143, 1143, 1143, 1220}},     {1140, {1142, 1142, 1142, 1221}},     {1141, {1143, 1143, 1143, 1220}},
    {1039, {1039, 1039, 1039, 1217}},     {1030, {1030, 1098, 1182, 1190}},     {1029, {1029, 1099, 1183, 1191}},
    {1167, {1167, 1167, 1184, 1186}},     {1035, {1035, 1035, 1035, 1188}},     {1094, {1094, 1094, 1094, 1219}},
    {1037, {1037, 1037, 1037, 1189}},     {1095, {1095, 1095, 1095, 1218}},     {1033, {1033, 1033, 1033, 1201}},
    {1034, {1034, 1034, 1216, 1187}},     {57603, {57603, 57603, 57603, 1200}}, {1024, {1024, 1024, 1024, 1202}},
    {1025, {1025, 1025, 1025, 1203}},     {57635, {57635, 57635, 57635, 1204}}, {57634, {57634, 57634, 57634, 1205}},
    {57637, {57637, 57637, 57637, 1206}}, {1071, {57637, 57637, 57637, 1206}},  {1031, {1031, 1031, 1031, 1207}},
    {1089, {1089, 1089, 1089, 1208}},     {1041, {1041, 1041, 1041, 1209}},     {1042, {1042, 1042, 1042, 1210}},
    {1078, {1078, 1078, 1078, 1211}},     {1212, {1212, 1212, 1212, 1214}},     {1213, {1213, 1213, 1213, 1215}},
}};

// The column of the icon table for the running Outlook.
std::size_t VersionColumn(std::int32_t lVersion) {
  switch (lVersion) {
    case 11:
      return 0;
    case 12:
      return 1;
    case 14:
      return 2;
    default:
      return 3;
  }
}

}  // namespace

void frmReport::LoadIcons() {
  std::int32_t lIconSize = 0;
  PassOn({"frmReport.LoadIcons", {}, "lIconSize", [&] { return Values{lIconSize}; }}, [&] {
    lIconSize = mGraphics::FormIconSize() / 2;
    CBar::SetCommandBarsIconSize(CommandBars, lIconSize);
    const std::size_t lColumn = VersionColumn(G().glOutlookVersion);
    for (const CommandIcons& c : kIcons)
      if (const codejock::CommandBarActionPtr action = CommandBars.Action(c.id)) action->IconId(c.icon[lColumn]);
  });
}

}  // namespace qy
