#pragma once
// File-type filters: the program writes them as "label|patterns|label|patterns"
// with patterns separated by ";"; Qt's dialog takes "label (patterns)" joined
// by ";;" with patterns separated by blanks.

#include <string>

namespace owlet {

std::string QtFileFilter(const std::string& filter);

}  // namespace owlet
