// The Category Editor form lives in editor/; this name stays for the units
// that still include it here.
#pragma once
#include "editor/frmCategories.h"
