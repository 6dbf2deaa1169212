#pragma once

namespace gtr {

// Joins the e-mail screens to their menu entries.
void registerMailScreens();

} // namespace gtr
