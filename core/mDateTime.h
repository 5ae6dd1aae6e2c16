// mDateTime: the fixed date text "mm/dd/yyyy" and the conversion of local
// time to UTC.
#pragma once
#include <string>

#include "core/OleDate.h"

namespace qy::mDateTime {

std::string StrFromDate(OleDate dDate);
OleDate DateFromStr(const std::string& sDate);
OleDate UTC(OleDate dDate);

}  // namespace qy::mDateTime
