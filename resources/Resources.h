// The add-in's embedded resources (the menus and localization templates, the
// Dialog program, pictures): files of the resources folder built into the
// library, found by file name, and the ribbon's PNG icons and the toolbar
// buttons' bitmap faces drawn at build time (icons/MakeIcons.cpp), found by
// their names ("15016_CAT100", "Undo2007Mask").
#pragma once
#include <optional>
#include <string_view>

namespace qy::resources {

// The bytes of the resource with this file name ("LOCALIZATIONS.XML");
// names compare without regard to (ASCII) case. Empty when there is none.
// The bytes live for the whole run of the program.
std::optional<std::string_view> Find(std::string_view name);

}  // namespace qy::resources
