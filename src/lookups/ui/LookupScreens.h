#pragma once

namespace gtr {

// Hands the generic look-up to the screens below this layer that offer it on F2 (the
// functions consult's search field).
void registerLookupScreens();

} // namespace gtr
