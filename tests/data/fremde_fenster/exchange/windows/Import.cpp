#include "masks/windows/Maskenbereich.h"
