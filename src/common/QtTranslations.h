#pragma once

namespace gtr {

// Loads Qt's own Brazilian Portuguese texts (standard buttons, file and print dialogs, the
// command line parser) into the running application. Call after the application object exists;
// false when the translation files are not installed, and Qt then keeps its English texts.
bool installQtTranslations();

} // namespace gtr
