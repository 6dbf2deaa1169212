#pragma once

namespace gtr {

// Points unixODBC at the driver list shipped beside the executable unless the caller chose
// one; must run before the first connection.
void configureOdbcEnvironment();

} // namespace gtr
