#pragma once

namespace gtr {

// Plugs the calculation screens into their menu entries: "mnuMovGtrRatD" opens frmMovGtrRatD
// and "mnuMovGtrRatR" opens frmMovGtrRatR. Called once, before the main window starts.
void registerAllocationScreens();

} // namespace gtr
