// The file form of the add-in's XML data files: strict reading.
//
// Reading takes a file only when a conforming XML 1.0 parser takes it: well
// formed, in the encoding it declares (UTF-8 or UTF-16, with or without
// byte-order mark; without one UTF-8). Document types are read past: no
// entity of one is ever expanded and nothing outside the file is read.
#pragma once
#include <string>
#include <string_view>

#include "core/Process.h"

namespace qy::xmlfile {

// Reads the bytes of a file into doc. Answers why they were not taken, ""
// when they were (doc is then the file's document).
std::string Read(XmlDoc& doc, std::string_view bytes);

}  // namespace qy::xmlfile
