#pragma once

namespace gtr {

// Plugs the rule maintenance screens into their menu entries.
void registerRulesScreens();

} // namespace gtr
