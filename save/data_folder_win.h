// The program's data folder: save file, log, crash note and cached manifest live there.
#pragma once

#include <string>

namespace bw {

// The roaming application-data folder followed by "\Brinewick", or ".\save" when the
// known folder cannot be found. The folder is created on every call (an existing folder is
// fine), so a folder deleted while the program runs comes back at the next save.
std::u16string DataFolderPath();

// The same rule for a given roaming folder (null: the known folder was not found).
std::u16string DataFolderIn(const wchar_t* roamingFolder);

}  // namespace bw
