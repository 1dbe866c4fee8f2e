#include "masks/windows/Maskenbereich.h"
#include "platform/grid/windows/TDBGrid.h"
