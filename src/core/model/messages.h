// A message the user must see: the engine returns it, the window shows it.
#pragma once

#include <string>

namespace tavolin {

enum class MessageIcon { Information, Exclamation, Critical, Question };

struct UserMessage {
    std::string Text;
    std::string Title;
    MessageIcon Icon = MessageIcon::Information;
};

}  // namespace tavolin
