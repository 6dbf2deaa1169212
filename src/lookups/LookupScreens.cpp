#include "LookupScreens.h"

#include "frmGridAll.h"
#include "frmGridConFun.h"

namespace gtr {

void registerLookupScreens()
{
    frmGridConFun::setLookupOpener([](QWidget *caller) { frmGridAll::open(caller); });
}

} // namespace gtr
