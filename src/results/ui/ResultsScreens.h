#pragma once

namespace gtr {

// Joins the results screens to their menu entries.
void registerResultsScreens();

} // namespace gtr
