#pragma once
// Where a tool window's widgets send the program events they raise.

#include <functional>

#include "core/events.h"

namespace owlet {

using EventSink = std::function<void(const Event&)>;

}  // namespace owlet
