#pragma once

namespace gtr {

// Plugs the rule screens into their menu entries.
void registerRulesScreens();

} // namespace gtr
