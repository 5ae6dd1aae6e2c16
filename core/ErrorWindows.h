// What the error windows (frmShowError, frmError, frmMessage, frmLoadError)
// share: the font they adopt, the theme test, their icon pictures and the
// system sounds they play.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Types.h"

namespace qy::errorwindows {

// frmHidden.WindowsFont through the add-in's hook; without it the message
// font of the machine's Windows version.
forms::Font WindowsFont();
// The Codejock suite controls report the Aero theme (theme value 5).
bool AeroTheme();

// The designed frame of the windows with a title band (frmError,
// frmLoadError): the caption, a single border with the close box only, the
// place set by code, Tahoma 8.25 and the client size in twips.
void DesignFrame(forms::Form& form, const std::string& sCaption, double width, double height);
// The look of their title band, whose parts each window places: the band in
// the window background colour without a border, the title in Tahoma 14.25
// and "in Quillory for Outlook" in Tahoma 12.75 below it, both transparent.
void StyleTitleBand(forms::PictureBox& band, forms::Label& title, const std::string& sTitle, forms::Label& software);
// The bold font of their row titles.
forms::Font BoldFont();

// An icon picture of the given square size in pixels, named for what it
// shows ("Warning", "Browse for File", ...).
forms::PicturePtr IconPicture(const std::string& sName, std::int32_t lSize);
// Adds icon lId in the sizes the windows ask for (16 to 80 pixels).
void AddIconSizes(forms::ImageManager& images, std::int32_t lId, const std::string& sName);
// The width of a window's warning icon: the icon size x 40 / 32, rounded.
std::int32_t WarningIconWidth(std::int32_t lIconSize);

// The system sound of a message type (MessageBeep: 16 error, 48 warning,
// 64 information). The emulated machine has no speaker; the sounds played
// are kept in the process state and can be read back.
void MessageBeep(std::uint32_t uType);
const std::vector<std::uint32_t>& SoundsPlayed();

}  // namespace qy::errorwindows
