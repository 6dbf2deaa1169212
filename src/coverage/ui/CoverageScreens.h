#pragma once

namespace gtr {

// Registers the coverage screen with the main window's menu entry.
void registerCoverageScreens();

} // namespace gtr
