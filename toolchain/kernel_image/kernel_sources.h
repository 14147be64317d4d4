#pragma once
// The debug kernel's sources (kernel/), built into the program as they are
// in the project, so that an image builder uses exactly the kernel a user
// puts into a program by hand.

#include <string_view>

namespace owlet::image {

// kernel/owlet_kernel.spin: the monitor and its start method.
std::string_view KernelObjectSource();
// kernel/owlet_stub.spin: the twelve longs the debugged cog begins with.
std::string_view KernelStubSource();

}  // namespace owlet::image
