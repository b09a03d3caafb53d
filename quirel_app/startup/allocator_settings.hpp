#pragma once

namespace quirel_app::startup {

// Sets the C library's allocator for a program whose render threads take and give back tile-sized
// buffers all the time; called once at launch, before the render threads start.
void tune_allocator();

}  // namespace quirel_app::startup
