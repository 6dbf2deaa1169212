#pragma once

namespace gtr {

// Plugs the calculation screens into their menu entries: "mnuMovGtrRatD" opens the expense
// calculation (frmMovGtrRatD) and "mnuMovGtrRatR" the revenue one (frmMovGtrRatR). Called once,
// before the main window starts.
void registerAllocationScreens();

} // namespace gtr
